#pragma once

#include <cstdint>
#include <string>

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_BusConfiguration.h"
#include "ObjectModel/Qor_DeviceTypeId.h"

class Qor_Device;

// What an application may set on the OrbNet bus: the host's TCP server port, the
// devices it adds by address (behind a router, out of the broadcasts' reach) and how
// long enumerations collect discovery replies.
class Qor_OrbNetBusConfiguration : public Qor_BusConfiguration {
public:
    // A device reached by a direct TCP connection and a login. The password is a
    // secret: no log line or text form shows it.
    struct ManualDeviceReference {
        Qor_HostAddress address;
        uint16_t port = 0;
        std::string login;
        std::string password;
        bool flag = false;

        ManualDeviceReference() = default;
        ManualDeviceReference(const Qor_HostAddress& deviceAddress, uint16_t devicePort,
                              const std::string& deviceLogin, const std::string& devicePassword)
            : address(deviceAddress),
              port(devicePort),
              login(deviceLogin),
              password(devicePassword) {}
    };

    Qor_OrbNetBusConfiguration() = default;
    ~Qor_OrbNetBusConfiguration() override = default;

    virtual uint16_t getUsedTcpPort() = 0;
    virtual unsigned getManualDeviceCount() = 0;
    virtual Qor_Device* getManualDevice(unsigned index) = 0;
    virtual void removeManualDevice(Qor_Device* device) = 0;
    virtual void removeManualDevice(unsigned index) = 0;
    virtual void removeAllManualDevice() = 0;
    // Connects and logs in, then closes again; the family's type id and the login time
    // when asked.
    virtual bool checkManualDevice(const ManualDeviceReference& reference,
                                   Qor_DeviceTypeId* typeId = nullptr,
                                   float* loginTimeMs = nullptr) = 0;
    virtual Qor_Device* addManualDevice(const ManualDeviceReference& reference) = 0;
    virtual void setEnumerationDelay(uint32_t ms) = 0;
    virtual uint32_t getEnumerationDelay() = 0;

    // The address under which this machine is seen from the Internet.
    Qor_HostAddress getPublicIpAddress();
};
