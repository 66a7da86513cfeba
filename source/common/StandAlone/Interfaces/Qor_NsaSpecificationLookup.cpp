#include "Qor_NsaSpecificationLookup.h"

#include <new>

#include "Qor_Object.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationLookup.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplate.h"

namespace {

template <typename M>
Qor_NsaSpecification* make() {
    return new (std::nothrow) Qor_NsaSpecificationTemplate<M>();
}

// The NSA questions of a computed model made for the lookup alone: it owns what it wraps.
class OwningNsaSpecificationForCsa : public Qor_NsaSpecificationForCsa {
public:
    explicit OwningNsaSpecificationForCsa(const Qor_CsaSpecification* wrapped)
        : Qor_NsaSpecificationForCsa(wrapped) {}
    ~OwningNsaSpecificationForCsa() override { delete getWrapped(); }
};

bool isComputed(int id) {
    switch (id) {
        case 18:
        case 21:
        case 23:
        case 35:
        case 37:
        case 39:
        case 45:
        case 46:
        case 49:
        case 51:
        case 53:
        case 55:
        case 57:
            return true;
        default:
            return false;
    }
}

bool isSampled(int id) {
    return id == 12 || id == 14 || id == 29 || id == 31 || id == 33 || id == 41;
}

}  // namespace

Qor_NsaSpecification* Qor_GetNsaSpecificationsForDevice(Qor_DeviceTypeId device,
                                                        Qor_ProductCode productCode) {
    switch (static_cast<int>(device)) {
        case Qor_DeviceType_Varn1A:
            return make<Qor_Varn1A>();
        case Qor_DeviceType_Parvo11A:
            return make<Qor_Parvo11A>();
        case Qor_DeviceType_Parvo11B:
            return make<Qor_Parvo11B>();
        case Qor_DeviceType_Parvo11D:
            return make<Qor_Parvo11D>();
        case Qor_DeviceType_Varn2A:
            return make<Qor_Varn2A>();
        default:
            break;
    }
    if (isComputed(static_cast<int>(device))) {
        const Qor_CsaSpecification* csa =
            Qor_GetComputedStandAloneSpecificationsForDevice(device, productCode);
        if (!csa) return nullptr;
        auto* nsa = new (std::nothrow) OwningNsaSpecificationForCsa(csa);
        if (!nsa) delete csa;
        return nsa;
    }
    // The sampled generation has no specification yet.
    if (isSampled(static_cast<int>(device))) QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return nullptr;
}
