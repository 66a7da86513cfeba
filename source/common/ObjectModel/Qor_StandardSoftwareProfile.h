#pragma once

#include "ObjectModel/Qor_SoftwareProfile.h"

// The default policy: OrbUsb and OrbNet, nothing dropped eagerly, owned by the library.
class Qor_StandardSoftwareProfile : public Qor_SoftwareProfile {
public:
    bool enumerateUsedDevice() const override;
    bool enumerateCloseAllDevices() const override;
    bool getBusSupport(Qor_BusType busType) const override;
    bool shouldBeDeletedByQor() const override;
    bool updateDeviceListOnManualChange(Qor_BusType busType) const override;
    bool isInInternetOfflineMode() const override;

    // One process-wide standard profile, for consumers that find no profile set yet.
    static const Qor_StandardSoftwareProfile& fallback();
};
