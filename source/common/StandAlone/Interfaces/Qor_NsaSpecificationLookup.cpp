/*
 * Builds the NSA specification that fits a device type id. Five models get a template instance
 * that reads their constants; the ids listed in isComputed and isSampled first get a specification
 * of their older kind, which is then wrapped. The result owns whatever it wraps, so the caller has
 * one object to delete. The product code matters only to the wrapped kinds.
 */
#include "Qor_NsaSpecificationLookup.h"

#include <new>

#include "StandAlone/Interfaces/Qor_CsaSpecificationLookup.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForSsa.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationLookup.h"

namespace {

template <typename M>
Qor_NsaSpecification* make() {
    // A failed allocation gives null, which the caller sees just like an unknown id.
    return new (std::nothrow) Qor_NsaSpecificationTemplate<M>();
}

// The NSA questions of an older model made for the lookup alone: it owns what it wraps.
template <typename Wrapper, typename Older>
class Owning : public Wrapper {
public:
    explicit Owning(const Older* wrapped) : Wrapper(wrapped) {}
    // The wrapper's own part is still alive while this body runs, so getWrapped() is valid here.
    ~Owning() override { delete this->getWrapped(); }
};

// Takes ownership of older in every outcome: it passes to the new wrapper, or is deleted if the
// wrapper cannot be allocated.
template <typename Wrapper, typename Older>
Qor_NsaSpecification* wrap(const Older* older) {
    if (!older) return nullptr;
    auto* nsa = new (std::nothrow) Owning<Wrapper, Older>(older);
    if (!nsa) delete older;
    return nsa;
}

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
    // Reached only by ids the switch did not take. Id 18 goes to the computed lookup and id 12 to
    // the sampled one; an id in neither list gives null.
    if (isComputed(static_cast<int>(device)))
        return wrap<Qor_NsaSpecificationForCsa>(
            Qor_GetComputedStandAloneSpecificationsForDevice(device, productCode));
    if (isSampled(static_cast<int>(device)))
        return wrap<Qor_NsaSpecificationForSsa>(
            Qor_GetSampledStandAloneSpecificationsForDevice(device, productCode));
    return nullptr;
}
