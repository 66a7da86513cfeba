#include "Qor_NsaSpecificationLookup.h"

#include <new>

#include "Qor_Object.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplate.h"

namespace {

template <typename M>
Qor_NsaSpecification* make() {
    return new (std::nothrow) Qor_NsaSpecificationTemplate<M>();
}

bool isOlderGeneration(int id) {
    switch (id) {
        case 12:
        case 14:
        case 29:
        case 31:
        case 33:
        case 41:  // SSA
        case 18:
        case 21:
        case 23:
        case 35:
        case 37:
        case 39:
        case 45:
        case 46:  // CSA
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

}  // namespace

Qor_NsaSpecification* Qor_GetNsaSpecificationsForDevice(Qor_DeviceTypeId device, Qor_ProductCode) {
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
    if (isOlderGeneration(static_cast<int>(device))) QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return nullptr;
}
