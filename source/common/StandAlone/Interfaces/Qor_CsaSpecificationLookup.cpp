#include "StandAlone/Interfaces/Qor_CsaSpecificationLookup.h"

#include <new>

#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationLookup.h"

namespace {

template <typename M>
Qor_CsaSpecification* byCode(Qor_ProductCode code) {
    return new (std::nothrow) Qor_CsaSpecificationTemplateProductCode<M>(code);
}

template <typename M>
Qor_CsaSpecification* plain() {
    return new (std::nothrow) Qor_CsaSpecificationTemplate<M>();
}

// An NSA specification answers the computed questions too.
template <typename M>
Qor_CsaSpecification* nsa() {
    return new (std::nothrow) Qor_NsaSpecificationTemplate<M>();
}

}  // namespace

Qor_CsaSpecification* Qor_GetComputedStandAloneSpecificationsForDevice(Qor_DeviceTypeId device,
                                                                       Qor_ProductCode code) {
    switch (static_cast<int>(device)) {
        case 3:
            return byCode<Qor_Ek1>(code);
        case 18:
            return byCode<Qor_Parvo8A>(code);
        case 21:
            return byCode<Qor_Parvo9A>(code);
        case 23:
            return byCode<Qor_Parvo9B>(code);
        case 35:
            return byCode<Qor_Drune2A>(code);
        case 37:
            return byCode<Qor_Drune2B>(code);
        case 39:
            return byCode<Qor_Drune2C>(code);
        case 45:
            return byCode<Qor_Belvo1ATransition>(code);
        case 49:
            return byCode<Qor_Drune4A>(code);
        case 55:
            return byCode<Qor_Drune5A>(code);
        case 46:
            return plain<Qor_Belvo1A>();
        case 51:
            return plain<Qor_Parvo9S>();
        case 53:
            return plain<Qor_Parvo9M>();
        case 57:
            return plain<Qor_Parvo10A>();
        case 12:
        case 14:
        case 29:
        case 31:
        case 33:
        case 41:
            // A sampled specification answers the computed questions too.
            return Qor_GetSampledStandAloneSpecificationsForDevice(device, code);
        case 59:
            return nsa<Qor_Varn1A>();
        case 61:
            return nsa<Qor_Parvo11A>();
        case 63:
            return nsa<Qor_Parvo11B>();
        case 65:
            return nsa<Qor_Parvo11D>();
        case 69:
            return nsa<Qor_Varn2A>();
        default:
            return nullptr;
    }
}
