#pragma once

#include <cstdint>
#include <string>

#include "ObjectModel/Qor_DeviceState.h"

class Qor_InterCom;

// The library object's announcer to the other library instances of the machine, as the
// object model sees it. The component that talks to them stands above the object model: it
// makes the announcer through the factory it gives Qor_Qorstack as the library loads.
class Qor_InstanceAnnouncer {
public:
    Qor_InstanceAnnouncer() = default;
    Qor_InstanceAnnouncer(const Qor_InstanceAnnouncer&) = delete;
    Qor_InstanceAnnouncer& operator=(const Qor_InstanceAnnouncer&) = delete;
    // Deletes the announcer it stands for.
    virtual ~Qor_InstanceAnnouncer() = default;

    // The announcer's own object, for the callers that use the rest of its operations.
    virtual Qor_InterCom* interCom() = 0;
    virtual bool open() = 0;
    virtual bool enumerate() = 0;
    virtual bool close() = 0;
    virtual bool sendNewDeviceStatus(Qor_DeviceState state, const std::string& uid) = 0;
    // Empty for an instance that is not known.
    virtual std::string getOtherInstanceSoftwareName(uint64_t instanceId) = 0;
    virtual bool askCloseDeviceInOtherInstance(const std::string& uid) = 0;
};
