#include "Qorvane/Qor_SoftwareProfile.h"

namespace Qorvane {
namespace {

Qor_SoftwareProfile* profile(void* user) { return static_cast<Qor_SoftwareProfile*>(user); }

uint8_t answer(bool yes) { return yes ? 1 : 0; }

}  // namespace

Qor_SoftwareProfile::Qor_SoftwareProfile() {
    _cSoftwareProfile.enumerateUsedDevice = [](void* user) -> uint8_t {
        return user && answer(profile(user)->enumerateUsedDevice());
    };
    _cSoftwareProfile.enumerateCloseAllDevices = [](void* user) -> uint8_t {
        return user && answer(profile(user)->enumerateCloseAllDevices());
    };
    _cSoftwareProfile.getBusSupport = [](void* user, int32_t busType) -> uint8_t {
        return user && answer(profile(user)->getBusSupport(enumFromRaw<Qor_BusType>(busType)));
    };
    _cSoftwareProfile.shouldBeDeletedByQor = [](void* user) -> uint8_t {
        return user && answer(profile(user)->shouldBeDeletedByQor());
    };
    _cSoftwareProfile.updateDeviceListOnManualChange = [](void* user, int32_t busType) -> uint8_t {
        return user && answer(profile(user)->updateDeviceListOnManualChange(
                           enumFromRaw<Qor_BusType>(busType)));
    };
    _cSoftwareProfile.isInInternetOfflineMode = [](void* user) -> uint8_t {
        return user && answer(profile(user)->isInInternetOfflineMode());
    };
}

}  // namespace Qorvane
