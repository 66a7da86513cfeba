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

bool Qor_CBind_SoftwareProfile::shouldBeDeletedByQor() const {
    if (!_record.shouldBeDeletedByQor) return Qor_StandardSoftwareProfile::shouldBeDeletedByQor();
    return _record.shouldBeDeletedByQor(_user) != 0;
}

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
