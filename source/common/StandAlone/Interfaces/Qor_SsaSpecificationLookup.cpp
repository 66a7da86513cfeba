/*
 * Turns a numeric device type id into a new specification of the matching model, built from a
 * product code with no device attached.
 */
#include "StandAlone/Interfaces/Qor_SsaSpecificationLookup.h"

#include <new>

#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"

namespace {

template <typename M>
Qor_SsaSpecification* make(Qor_ProductCode code) {
    // An allocation failure gives null instead of an exception, so a caller sees the same result
    // as for an unknown id.
    return new (std::nothrow) Qor_SsaSpecificationTemplate<M>(code);
}

}  // namespace

Qor_SsaSpecification* Qor_GetSampledStandAloneSpecificationsForDevice(Qor_DeviceTypeId device,
                                                                      Qor_ProductCode code) {
    switch (static_cast<int>(device)) {
        case 12:
            return make<Qor_Parvo7A>(code);
        case 14:
            return make<Qor_Parvo7B>(code);
        case 29:
            return make<Qor_Drune1A1K>(code);
        case 31:
            return make<Qor_Drune1A>(code);
        case 33:
            return make<Qor_Drune1B>(code);
        case 41:
            return make<Qor_Drune3A>(code);
        default:
            return nullptr;
    }
}
