#pragma once

#include "Qorvane/Qor_Types.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

// The answers the library asks of the client while it runs. Every answer is false here; a
// client derives and overrides what it needs. Questions arrive on library threads, so the
// overrides must be safe from any thread. Qor keeps a registered profile for the rest of the
// process.
class Qor_SoftwareProfile {
public:
    Qor_SoftwareProfile();
    virtual ~Qor_SoftwareProfile() = default;
    Qor_SoftwareProfile(const Qor_SoftwareProfile&) = delete;
    Qor_SoftwareProfile& operator=(const Qor_SoftwareProfile&) = delete;

    virtual bool enumerateUsedDevice() { return false; }
    virtual bool enumerateCloseAllDevices() { return false; }
    virtual bool getBusSupport(Qor_BusType) { return false; }
    virtual bool shouldBeDeletedByQor() { return false; }
    virtual bool updateDeviceListOnManualChange(Qor_BusType) { return false; }
    virtual bool isInInternetOfflineMode() { return false; }

    // The record the library asks through, with this object as its user pointer.
    Qor_C_SoftwareProfile cSoftwareProfile() const { return _cSoftwareProfile; }
    void setCSoftwareProfile(const Qor_C_SoftwareProfile& record) { _cSoftwareProfile = record; }

private:
    Qor_C_SoftwareProfile _cSoftwareProfile{};
};

}  // namespace Qorvane
