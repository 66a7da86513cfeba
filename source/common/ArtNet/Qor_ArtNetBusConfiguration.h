/*
 * Gives callers an abstract interface to add, find and remove virtual nodes and to set the
 * enumeration delay in milliseconds. Every operation is pure virtual, so the bus supplies the
 * list, its locking and the ownership of the nodes.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_BusConfiguration.h"

class Qor_Device;
class Qor_Network;
class Qor_VirtualArtNetDevice;

// The Art-Net bus's configuration: the enumeration delay and the virtual nodes. The bus is
// its own configuration object.
class Qor_ArtNetBusConfiguration : public Qor_BusConfiguration {
public:
    Qor_ArtNetBusConfiguration() = default;
    ~Qor_ArtNetBusConfiguration() override = default;

    virtual uint32_t getVirtualDeviceCount() = 0;
    virtual Qor_VirtualArtNetDevice* getVirtualDevice(uint32_t index) = 0;
    // Later nodes move down one index: after removing 0, the former 1 is 0, so a loop that removes
    // by index runs from the end.
    virtual void removeVirtualDevice(uint32_t index) = 0;
    virtual void removeAllVirtualDevice() = 0;
    // Null when the node cannot be allocated; otherwise the bus keeps the node and deletes it on
    // removal, so the caller must not.
    virtual Qor_VirtualArtNetDevice* addVirtualDevice(const Qor_HostAddress& address,
                                                      const Qor_HostAddress& mask) = 0;
    virtual Qor_VirtualArtNetDevice* addController(const Qor_Network& network,
                                                   const std::string& shortName,
                                                   const std::string& longName, uint32_t net,
                                                   uint32_t subNet, bool createPorts) = 0;
    virtual void addControllerForAllNetworkAdapter(const std::string& shortName,
                                                   const std::string& longName) = 0;
    virtual void removeVirtualDevice(Qor_Device* device) = 0;
    virtual Qor_VirtualArtNetDevice* addVirtualBroadcastNode(const Qor_Network& network) = 0;
    virtual void addVirtualBroadcastNodeForAllNetworkAdapters() = 0;
    virtual void setEnumerationDelay(uint32_t ms) = 0;
    virtual uint32_t getEnumerationDelay() = 0;
};
