#pragma once

#include "ObjectModel/Qor_BusType.h"

// An application's policy: the library and its buses ask it whenever a decision
// depends on the kind of application. Answers may be asked from any library thread.
class Qor_SoftwareProfile {
public:
    virtual ~Qor_SoftwareProfile() = default;

    // Devices another program already uses are listed by enumeration.
    virtual bool enumerateUsedDevice() const = 0;
    // Close and drop every device of a bus before enumerating it (false: only closed ones).
    virtual bool enumerateCloseAllDevices() const = 0;
    // Enable this bus type when the software is set.
    virtual bool getBusSupport(Qor_BusType busType) const = 0;
    // The library owns the profile and deletes it with the library object.
    virtual bool shouldBeDeletedByQor() const = 0;
    // A bus updates its list (and its listeners) at once when a device is added or
    // removed by hand.
    virtual bool updateDeviceListOnManualChange(Qor_BusType busType) const = 0;
    // Only local network communication is allowed.
    virtual bool isInInternetOfflineMode() const = 0;
};
