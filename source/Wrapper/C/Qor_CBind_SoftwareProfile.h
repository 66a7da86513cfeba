#pragma once

#include "Qor_StandardSoftwareProfile.h"
#include "Wrapper/C/Qor_C_wrapper.h"

// A software profile answered by a caller's C record; a null field answers as
// the standard profile.
class Qor_CBind_SoftwareProfile : public Qor_StandardSoftwareProfile {
public:
    Qor_CBind_SoftwareProfile(const Qor_C_SoftwareProfile& record, void* user)
        : _record(record), _user(user) {}

    bool enumerateUsedDevice() const override;
    bool enumerateCloseAllDevices() const override;
    bool getBusSupport(Qor_BusType busType) const override;
    bool shouldBeDeletedByQor() const override;
    bool updateDeviceListOnManualChange(Qor_BusType busType) const override;
    bool isInInternetOfflineMode() const override;

private:
    const Qor_C_SoftwareProfile _record;
    void* const _user;
};
