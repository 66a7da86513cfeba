#include "ObjectModel/Qor_StandardSoftwareProfile.h"

bool Qor_StandardSoftwareProfile::enumerateUsedDevice() const { return false; }

bool Qor_StandardSoftwareProfile::enumerateCloseAllDevices() const { return false; }

bool Qor_StandardSoftwareProfile::getBusSupport(Qor_BusType busType) const {
    return busType == Qor_BusType_OrbUsb || busType == Qor_BusType_OrbNet;
}

bool Qor_StandardSoftwareProfile::shouldBeDeletedByQor() const { return true; }

bool Qor_StandardSoftwareProfile::updateDeviceListOnManualChange(Qor_BusType) const {
    return false;
}

bool Qor_StandardSoftwareProfile::isInInternetOfflineMode() const { return false; }

const Qor_StandardSoftwareProfile& Qor_StandardSoftwareProfile::fallback() {
    static const Qor_StandardSoftwareProfile profile;
    return profile;
}
