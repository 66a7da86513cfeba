#include "Wrapper/C/Qor_CBind_SoftwareProfile.h"

bool Qor_CBind_SoftwareProfile::enumerateUsedDevice() const {
    if (!_record.enumerateUsedDevice) return Qor_StandardSoftwareProfile::enumerateUsedDevice();
    return _record.enumerateUsedDevice(_user) != 0;
}

bool Qor_CBind_SoftwareProfile::enumerateCloseAllDevices() const {
    if (!_record.enumerateCloseAllDevices)
        return Qor_StandardSoftwareProfile::enumerateCloseAllDevices();
    return _record.enumerateCloseAllDevices(_user) != 0;
}

bool Qor_CBind_SoftwareProfile::getBusSupport(Qor_BusType busType) const {
    if (!_record.getBusSupport) return Qor_StandardSoftwareProfile::getBusSupport(busType);
    return _record.getBusSupport(_user, busType) != 0;
}

// The bridge is this module's own object, which nobody else could free: the library deletes it
// at its end whatever the caller answers for its own record.
bool Qor_CBind_SoftwareProfile::shouldBeDeletedByQor() const { return true; }

bool Qor_CBind_SoftwareProfile::updateDeviceListOnManualChange(Qor_BusType busType) const {
    if (!_record.updateDeviceListOnManualChange)
        return Qor_StandardSoftwareProfile::updateDeviceListOnManualChange(busType);
    return _record.updateDeviceListOnManualChange(_user, busType) != 0;
}

bool Qor_CBind_SoftwareProfile::isInInternetOfflineMode() const {
    if (!_record.isInInternetOfflineMode)
        return Qor_StandardSoftwareProfile::isInInternetOfflineMode();
    return _record.isInInternetOfflineMode(_user) != 0;
}
