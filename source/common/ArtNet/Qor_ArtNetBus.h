#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ArtNet/Qor_ArtNetBusConfiguration.h"
#include "ArtNet/Qor_ArtNetTypesAndConstants.h"
#include "Dmx/Qor_Delayer.h"
#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_Bus.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_Thread.h"

class Qor_ArtNetDevice;
class Qor_BasicArtNetDevice;
class Qor_Network;
class Qor_UdpSocket;
class Qor_VirtualArtNetDevice;

// The Art-Net bus (bus type 3). One UDP socket on port 6454, bound with address reuse, serves
// every Art-Net node of the library; one receive thread hands each datagram to the bus, then to
// every listed node, inline. The bus finds nodes with ArtPoll broadcasts (one node per MAC),
// keeps them in ascending address order, keeps the virtual nodes the application adds, and
// broadcasts ArtSync.
//
// Lock order: the bus mutex, the virtual-list lock, the device-list lock, the socket mutex. No
// listener event is sent while the device-list lock is held.
class Qor_ArtNetBus : public Qor_Bus,
                      public Qor_ArtNetBusConfiguration,
                      public Qor_Thread,
                      public Qor_Delayer,
                      public Qor_ArtNetTypesAndConstants {
public:
    using Qor_ArtNetBusConfiguration::removeVirtualDevice;
    using Qor_Bus::getDevice;

    // What one received ArtPollReply says.
    struct DeviceReference {
        ArtPollReply reply{};
        Qor_HostAddress sender;
        bool shortReply = false;
    };

    static constexpr uint32_t DefaultEnumerationDelayMs = 3000;
    // Found nodes each keep a poll job: a host answering with ever new MACs is stopped here.
    static constexpr uint32_t DefaultMaxDiscoveredNodes = 256;

    Qor_ArtNetBus();
    ~Qor_ArtNetBus() override;

    // Qor_Bus.
    void pAboutToBeDestroyed() override;
    bool enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) override;
    bool enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent, bool third);
    unsigned int getDeviceCount() override;
    Qor_Device* getDevice(unsigned int index) override;
    void closeAndCleanDeviceList() override;
    Qor_BusType getBusType() const override { return Qor_BusType_ArtNet; }
    bool isValidDevice(const Qor_Device* device) const override;
    Qor_BusConfiguration* getBusConfiguration() override {
        return static_cast<Qor_ArtNetBusConfiguration*>(this);
    }
    bool refreshDeviceList(DeviceListChangeCause cause) override;

    // Socket and thread guard.
    Qor_UdpSocket* getUdpSocket();
    // After a socket error: a new socket on the port under the same object and descriptor
    // number, safe beside sends and the receive. Refused (null) once the teardown began.
    Qor_UdpSocket* renewUdpSocket();
    bool checkDeviceUsage(const Qor_BasicArtNetDevice* device, bool force) const;

    // Receive thread and dispatch.
    void* run() override;
    void dispatchDatagram(const std::vector<uint8_t>& datagram, const Qor_HostAddress& sender);
    void dispatchDatagram(const uint8_t* bytes, size_t size, const Qor_HostAddress& sender);

    // Discovery.
    bool sendBroadcastPool();
    void delay() override;
    uint32_t getEchoCount() const { return _echoCount.load(); }
    // Replies of further MACs are not made nodes once this many found nodes are listed.
    void setMaxDiscoveredNodes(uint32_t count) { _maxDiscoveredNodes = count; }
    uint32_t getMaxDiscoveredNodes() const { return _maxDiscoveredNodes.load(); }
    bool isEnumerating() const { return _enumerating.load(); }
    void checkThenAddDevice(const DeviceReference& reference);
    void checkNewDeviceReference(const DeviceReference& reference);
    Qor_ArtNetDevice* factoryArtNetDevice(const DeviceReference& reference);
    void emitMissConfiguredNetworkdevice(const DeviceReference& reference);
    void addDevice(Qor_BasicArtNetDevice* device);
    void pRemoveDevice(Qor_BasicArtNetDevice* device, bool emit, bool erase);
    bool pDeviceDisconnected(Qor_BasicArtNetDevice* device);
    static bool isVirtualDevice(const Qor_Device* device);

    // Configuration.
    void setEnumerationDelay(uint32_t ms) override { _enumerationDelay = ms; }
    uint32_t getEnumerationDelay() override { return _enumerationDelay.load(); }
    Qor_VirtualArtNetDevice* addVirtualDevice(const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask) override;
    Qor_VirtualArtNetDevice* addVirtualBroadcastNode(const Qor_Network& network) override;
    void addVirtualBroadcastNodeForAllNetworkAdapters() override;
    Qor_VirtualArtNetDevice* addController(const Qor_Network& network, const std::string& shortName,
                                           const std::string& longName, uint32_t net,
                                           uint32_t subNet, bool createPorts) override;
    void addControllerForAllNetworkAdapter(const std::string& shortName,
                                           const std::string& longName) override;
    Qor_VirtualArtNetDevice* getVirtualDevice(uint32_t index) override;
    void removeVirtualDevice(uint32_t index) override;
    void removeVirtualDevice(Qor_Device* device) override;
    void removeAllVirtualDevice() override;
    uint32_t getVirtualDeviceCount() override;
    void addVirtualDevice(Qor_VirtualArtNetDevice* device);

    bool sendArtSyncPacket();

    static std::string getOemName(uint16_t code);
    static void buildOemNameMap(std::map<uint16_t, std::string>& names);
    static std::map<uint16_t, std::string> _OemNames;

private:
    Qor_VirtualArtNetDevice* pNewVirtual(const Qor_HostAddress& address,
                                         const Qor_HostAddress& mask, bool periodicPoll);
    bool pIsKnownMac(const uint8_t* mac, const Qor_HostAddress& sender);
    // Below the found-node cap; the first refusal after being below it is logged.
    bool pRoomForNode(const DeviceReference& reference);
    // A listed node with this MAC whose reply names its sender as its own address moves there.
    void pFollowMovedNode(const DeviceReference& reference);
    // Lists the device after those of lower or equal address; the caller holds the list's
    // write lock.
    void pListInAddressOrder(Qor_BasicArtNetDevice* device);
    bool pUpdateOnManualChange() const;
    void pHandleReceiveError();

    std::atomic<Qor_UdpSocket*> _udpSocket{nullptr};
    // Guards making and binding the socket. Innermost: a node sends with its own mutex held,
    // and the bus mutex is always taken before device mutexes, so it cannot be this one.
    Qor_Mutex _socketMutex{Qor_Mutex::Recursive};
    std::vector<Qor_BasicArtNetDevice*> _devices;
    mutable Qor_ReadWriteLock _devicesLock;
    std::vector<uint8_t> _receiveBuffer;
    Qor_HostAddress _sender;
    std::atomic<bool> _enumerating{false};
    std::atomic<uint32_t> _echoCount{0};
    std::atomic<uint32_t> _echoesSeen{0};
    std::atomic<uint32_t> _enumerationDelay{DefaultEnumerationDelayMs};
    std::atomic<uint32_t> _maxDiscoveredNodes{DefaultMaxDiscoveredNodes};
    std::atomic<bool> _nodeCapLogged{false};
    std::vector<Qor_VirtualArtNetDevice*> _virtualDevices;
    mutable Qor_ReadWriteLock _virtualLock;
    std::atomic<bool> _receiveThreadStarted{false};
};

template <>
struct Qor_BUSCONFIGURATION<3> {
    typedef Qor_ArtNetBusConfiguration type;
};
