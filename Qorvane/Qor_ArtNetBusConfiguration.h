#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Qorvane/Qor_BusConfiguration.h"

namespace Qorvane {

class Qor_Device;
class Qor_HostAddress;
class Qor_Network;

// The Art-Net bus's configuration: the enumeration's wait for node replies and the virtual
// Art-Net nodes the library plays. Devices come back as the cached wrappers of their handles.
// Numbers wider than the library's 32 bits are the caller's to keep in range.
class Qor_ArtNetBusConfiguration : public Qor_BusConfiguration {
public:
    using Qor_BusConfiguration::Qor_BusConfiguration;

    void setEnumerationDelayTime(uint64_t aTime);
    uint64_t getEnumerationDelayTime();
    uint64_t getVirtualDeviceCount();
    std::shared_ptr<Qor_Device> getVirtualDevice(uint64_t index);
    void removeVirtualDevice(uint64_t index);
    void removeAllVirtualDevice();
    std::shared_ptr<Qor_Device> addVirtualDevice(const Qor_HostAddress& aAddress,
                                                 const Qor_HostAddress& aNetworkMask);
    std::shared_ptr<Qor_Device> addVirtualBrodcastNode(const Qor_Network& aNetwork);
    void addVirtualBordcastNodeForAllNetworkAdapter();
    std::shared_ptr<Qor_Device> addController(const Qor_Network& aNetwork,
                                              const std::string& aShortName,
                                              const std::string& aLongName, uint64_t Switch,
                                              uint64_t subSwitch, bool PatchPort);
    void addControllerForAllNetworkAdapter(const std::string& aShortName,
                                           const std::string& aLongName);
    void removeVirtualDevice(const Qor_Device& aDevice);
};

}  // namespace Qorvane
