#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Dmx/Qor_Delayer.h"
#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_Bus.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "ObjectModel/Qor_SupportState.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBusConfiguration.h"
#include "OrbDevices/OrbNet/Discovery/Qor_OrbNetSenderBudget.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiters.h"
#include "OrbDevices/Qor_OrbBus.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_Thread.h"

class Qor_OrbNetCandidateChecks;
class Qor_OrbNetDevice;
class Qor_UdpSocket;
class Qor_TcpServer;
class Qor_TcpSocket;
class Qor_OrbNetAbstractPacketWaiter;

// The bus of the maker's network devices (bus type 2), one per process. It owns the UDP
// socket on port 2430 and its receive thread, finds devices by broadcasting discovery
// polls, builds the model of each new device, keeps the device list in address order,
// keeps devices alive and reports the lost ones, and builds the TCP connections of its
// devices (reverse through its own TCP server, or direct with a login).
//
// Lock order: the enumeration lock (held by one enumeration or device search at a time,
// and by the library's teardown), the bus mutex, the check-list mutex, the device-list mutex, the
// manual lock, a device's mutex; the known-list, refused-list, lost-search, UDP-socket and
// TCP-server mutexes are innermost. deviceDisconnected is never called with the device-list mutex
// held. The UDP socket object lives as long as the bus: after an error only its
// descriptor is renewed, so no thread ever holds a freed socket.
class Qor_OrbNetBus : public Qor_OrbBus,
                      public Qor_Thread,
                      public Qor_Delayer,
                      public Qor_OrbNetBusConfiguration,
                      public Qor_OrbNetConstant {
public:
    using Qor_Bus::getDevice;

    // What one discovery reply says of a device.
    struct DeviceReference {
        uint32_t type = 0;
        DeviceInfo4 record{};
        Qor_HostAddress address;
        // The address is the datagram's sender (a record may name another address).
        bool fromSender = true;
        // Who sent the reply; invalid for a reference not built from a datagram.
        Qor_HostAddress sender;
        uint32_t getSerial() const { return record.serialNumber; }
    };

    // Model builders by family; the model classes register theirs (either may be null).
    using DiscoveredModelCreator = Qor_OrbNetDevice* (*)(NetDeviceType type,
                                                         const Qor_HostAddress& address,
                                                         const Qor_HostAddress& mask,
                                                         Qor_OrbNetBus* bus,
                                                         const DeviceInfo4& record);
    using ManualModelCreator = Qor_OrbNetDevice* (*)(NetDeviceType type,
                                                     const ManualDeviceReference& reference,
                                                     Qor_OrbNetBus* bus, const DeviceInfo4& record);
    static void registerModel(NetDeviceType type, DiscoveredModelCreator discovered,
                              ManualModelCreator manual);
    // The registered builder of a family; null for a family without a model, whose
    // devices are not built (" Unknown type:").
    static DiscoveredModelCreator discoveredCreator(NetDeviceType type);
    static ManualModelCreator manualCreator(NetDeviceType type);

    class CheckDeviceThread;
    class FindDeviceThread;
    class OrbNetAlive;

    static constexpr uint16_t BusPort = 2430;
    static constexpr uint32_t DefaultEnumerationDelayMs = 4000;
    // How long an enumeration's end waits at most for the checks of the devices it heard.
    static constexpr uint64_t EndChecksWaitMs = 10000;
    // Datagram jobs of the receive thread waiting in the pool at most; more are dropped.
    static constexpr uint32_t MaxQueuedDatagrams = 256;
    // What the bus socket asks the system to hold of replies not yet read.
    static constexpr unsigned ReceiveBufferBytes = 2u * 1024u * 1024u;
    static const char* const NetDeviceTypeNames[12];

    static Qor_OrbNetBus* getInstance();
    static void destroyInstance();
    static bool performStaticTest() { return true; }
    static uint64_t getStamp();
    static uint32_t computeSerial(const DeviceReference& reference);
    static Qor_SupportState getSupport(uint32_t type);
    // The network or broadcast address of the subnet the mask gives: never a device's.
    static bool isSubnetEdgeAddress(const Qor_HostAddress& address, const Qor_HostAddress& mask);

    ~Qor_OrbNetBus() override;

    // Qor_Bus.
    void pAboutToBeDestroyed() override;
    bool enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) override;
    bool enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent, bool third);
    unsigned int getDeviceCount() override;
    Qor_Device* getDevice(unsigned int index) override;
    void closeAndCleanDeviceList() override;
    Qor_BusType getBusType() const override { return Qor_BusType_OrbNet; }
    bool isValidDevice(const Qor_Device* device) const override;
    Qor_BusConfiguration* getBusConfiguration() override { return this; }
    bool refreshDeviceList(DeviceListChangeCause cause) override;

    // Discovery.
    bool sendBroadcastPool();
    void delay() override;
    Qor_UdpSocket* getUdpSocket();
    // After a socket error: a new socket on the port under the same object and descriptor
    // number, safe beside sends and the receive. Refused (null) once the teardown began.
    Qor_UdpSocket* renewUdpSocket();
    uint32_t getEchoCount() const { return _echoCounter.load(); }
    // Datagrams the receive thread dropped: malformed, unasked, over a sender's budget or
    // over the queue's bound.
    uint64_t getDroppedDatagramCount() const { return _droppedDatagrams.load(); }

    // Receive thread and routing.
    enum DatagramRoute { Route_Drop, Route_Echo, Route_Discovery, Route_Device };
    // Where a datagram goes, from its header and length alone (no bus state).
    static DatagramRoute routeOfDatagram(const uint8_t* data, size_t size);
    // The reference of a discovery reply (OpDeviceInfoV1 or OpPollReply); false when the
    // datagram is none or too short for its record.
    static bool readDiscoveryReference(const uint8_t* data, size_t size,
                                       const Qor_HostAddress& sender, DeviceReference& reference);
    // The receive thread's checks before anything is queued: the route, the known peer of
    // device datagrams, the sender's budget of discovery replies. Echoes are counted here.
    bool acceptDatagram(const std::vector<uint8_t>& datagram, const Qor_HostAddress& sender);
    void* run() override;
    bool dispatchDatagramWithThreadPool(const std::vector<uint8_t>& datagram,
                                        const Qor_HostAddress& sender);
    void dispatchDatagram(const std::vector<uint8_t>& datagram, const Qor_HostAddress& sender);
    bool checkDeviceUsage(const Qor_OrbNetDevice* device, bool allowOnBusThread) const;
    bool isReceiveThread() const;

    // Replies.
    void addDeviceToCheck(uint32_t type, const Qor_HostAddress& address, const DeviceInfo4& record,
                          const Qor_HostAddress& sender = Qor_HostAddress());
    // Hands a new device's check to the candidate checks; the arrival is reported there.
    void checkNewDeviceReference(const DeviceReference& reference);
    // One candidate's check, on a worker of the candidate checks: builds the device, opens
    // and closes it, then lists it (an enumeration's found report, or an arrival).
    void pCheckCandidate(const DeviceReference& reference, bool enumeration);
    uint64_t getDroppedCandidateCount() const;
    void updateDeviceInfo(const DeviceReference& reference);
    bool checkKnowAndAddToKnowList(const DeviceReference& reference);
    void removeKnowDeviceReference(const Qor_OrbNetDevice* device);
    size_t getRefusedCount();

    // Devices.
    Qor_OrbNetDevice* factoryNetDevice(const DeviceReference& reference);
    Qor_OrbNetDevice* factoryNetDevice(const ManualDeviceReference& reference);
    void emitMissConfiguredNetworkDevice(const DeviceReference& reference);
    // An enumeration's reference may wait up to roomWaitMs for a place among the checks.
    void addDevice(const DeviceReference& reference, uint64_t roomWaitMs = 0);
    void addDevice(Qor_OrbNetDevice* device);
    Qor_OrbNetDevice* getDeviceWithIp(const Qor_HostAddress& address);
    bool findDevice(uint32_t serial, uint64_t* replyTimeUs = nullptr);
    void removeClosedDevice();
    void deviceDisconnected(Qor_OrbNetDevice*& device, bool report, bool* removed = nullptr);
    // The rest of deviceDisconnected for a device its caller closed already as disconnected.
    // While the bus is held it waits, unless giveUp turns true (the caller is waited for).
    void reportDisconnected(Qor_OrbNetDevice*& device, bool report, bool* removed = nullptr,
                            const std::atomic<bool>* giveUp = nullptr);
    void pRemoveDevice(Qor_OrbNetDevice*& device, bool report, bool erase);
    // A discovered device that was lost and left the list (by family and serial) is searched
    // for: the alive thread polls every second for LostSearchMs, until it is listed again, so
    // that it arrives (and can be opened again) as soon as it answers.
    void pSearchLostDevice(uint32_t type, uint32_t serial);
    bool pSearchingLost();
    void pPrepareLostSearchPoll();
    // The Orb bus check with this bus's enumeration flags.
    bool checkNetDevice(Qor_OrbNetDevice* device, Qor_SupportState& state);
    Qor_PacketWaiters* getPacketWaiters() { return &_packetWaiters; }
    bool hasPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) const;
    bool removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter);

    // TCP server and connections.
    bool getNewTcpPort(int& port);
    Qor_TcpServer* getTcpServer();
    Qor_TcpSocket* createReverseCommunication(NetDeviceType type, const Qor_HostAddress& device);
    // Whether a connection of the device waits on the server (kept for its next reverse
    // connection): the answer to a doubled or late connect request that replaced the one in use.
    bool hasConnectionWaitingFrom(const Qor_HostAddress& device);
    Qor_TcpSocket* createReverseCommunication(NetDeviceType type, const Qor_HostAddress& device,
                                              uint16_t devicePort, const Qor_HostAddress& local,
                                              uint16_t localPort);
    Qor_TcpSocket* createDirectCommunication(const ManualDeviceReference& reference,
                                             Qor_PacketWaiters* waiters, NetDeviceType* type,
                                             float* loginTimeMs);

    // Configuration.
    uint16_t getUsedTcpPort() override;
    unsigned getManualDeviceCount() override;
    Qor_Device* getManualDevice(unsigned index) override;
    void removeManualDevice(Qor_Device* device) override;
    void removeManualDevice(unsigned index) override;
    void removeAllManualDevice() override;
    bool checkManualDevice(const ManualDeviceReference& reference, Qor_DeviceTypeId* typeId,
                           float* loginTimeMs) override;
    Qor_Device* addManualDevice(const ManualDeviceReference& reference) override;
    void setEnumerationDelay(uint32_t ms) override { _enumerationDelay = ms; }
    uint32_t getEnumerationDelay() override { return _enumerationDelay.load(); }
    bool enumerateManualDevice();
    bool isManualDevice(const Qor_OrbNetDevice* device) const;
    bool pIsManualDevice(const Qor_OrbNetDevice* device) const;
    void cleanManualsDevicesList();

private:
    Qor_OrbNetBus();
    // Lists the device before the first whose address is not below; the caller holds the
    // device-list mutex.
    void pListInAddressOrder(Qor_OrbNetDevice* device, uint32_t address);
    // Under the socket mutex, after each bind of the bus socket.
    void pWidenReceiveBuffer();
    // As pListInAddressOrder, and records the device's uid and path.
    void pInsertDevice(Qor_OrbNetDevice* device, const Qor_HostAddress& address);
    // A listed device that took another address moves to its place in the list and is looked
    // up by its new path; the caller holds the device-list mutex.
    void pPlaceMovedDevice(Qor_OrbNetDevice* device);
    bool pMatchesListed(const DeviceReference& reference);
    static bool pIsInUse(const Qor_OrbNetDevice* device);
    // Queues a candidate; when it is dropped its address is forgotten, so that its next
    // reply is a candidate again.
    void pAddCandidate(const DeviceReference& reference, bool enumeration, uint64_t roomWaitMs = 0);
    // The device check of a discovered candidate: one that never answered ("no route")
    // is no device, whatever the Orb check accepts.
    bool pCheckCandidateDevice(Qor_OrbNetDevice* device, Qor_SupportState& state);
    // A candidate named in another sender's reply is asked at its address (a unicast poll,
    // a few times): true with the reference it sent itself, false when it never answered.
    bool pAskCandidate(const DeviceReference& reference, DeviceReference& answer);
    // Inserts unless a listed device matches (then the new one is deleted); false then.
    bool pInsertIfNew(Qor_OrbNetDevice*& device, const DeviceReference& reference);
    void pRefuse(const DeviceReference& reference);
    void pForgetKnown(const Qor_HostAddress& address);
    // Direct connections being made are registered: teardown shuts them down, so that
    // no connect or login keeps exit waiting. False once teardown began.
    bool pBeginConnect(Qor_TcpSocket* socket);
    void pEndConnect(Qor_TcpSocket* socket);
    void pCancelConnects();
    void pRemoveManual(Qor_OrbNetDevice* device, int index);
    // The teardown's step for the listed and the manual devices, in the list's lock order.
    void pDevicesAboutToBeDestroyed();
    // The end of an enumeration's or a search's wait, under the bus mutex: true when a network
    // refresh came meanwhile and its poll is due now.
    bool pEndEnumerationWait();
    // Takes the last queued discovery reply; false when none waits.
    bool pPopCheckReference(DeviceReference& reference);
    // Waits for the device's connection on the server, keeping connections of other
    // devices for their own waits.
    bool pAcceptFrom(const Qor_HostAddress& device, unsigned waitMs, Qor_TcpSocket*& socket);
    enum class AcceptOutcome { Taken, Nothing, Refused };
    // One wait of at most pollMs on the server: the device's connection goes into socket
    // (replacing what it held), another device's is parked.
    AcceptOutcome pAcceptOnce(uint32_t device, unsigned pollMs, Qor_TcpSocket*& socket);
    // A parked connection of the device, moved into socket; false when none waits.
    bool pTakeParked(uint32_t device, Qor_TcpSocket*& socket);
    // Deletes the device's parked connections that it has ended already.
    void pDropClosedParked(uint32_t device);
    // A device keeps one command connection and a newer request replaces the older one: the
    // connection that answers a doubled or late request supersedes the one taken.
    void pKeepNewestFrom(uint32_t device, Qor_TcpSocket*& socket);
    // Whether the machine's adapters, read now, still hold the address (true when they
    // cannot be read).
    static bool pStillHostAddress(const Qor_HostAddress& address);

    static constexpr size_t MaxParkedConnections = 16;
    // How long a taken connection waits for a newer one of the same device.
    static constexpr unsigned SupersedeWindowMs = 60;
    // Bounds of the lists that forged replies could grow: the oldest entries go first.
    static constexpr size_t MaxKnownReferences = 4096;
    static constexpr size_t MaxRefusedReferences = 1024;
    // A candidate named by another sender is asked this often, each wait this long.
    static constexpr int AskAttempts = 3;
    static constexpr uint64_t AskWaitMs = 300;

public:
    static constexpr uint64_t LostSearchMs = 60000;
    static constexpr uint32_t LostSearchPollMs = 1000;

private:
    static constexpr size_t MaxLostSearches = 64;
    struct LostSearch {
        uint32_t type = 0;
        uint32_t serial = 0;
        uint64_t untilMs = 0;
    };

    static std::atomic<Qor_OrbNetBus*> _instance;

    Qor_UdpSocket* _udpSocket = nullptr;
    Qor_Mutex _udpMutex{Qor_Mutex::Recursive};
    uint16_t _tcpPort = 0;
    std::atomic<bool> _enumerating{false};
    std::atomic<bool> _collectForCheck{false};
    // Under the bus mutex: a network refresh came while an enumeration waited.
    bool _refreshDeferred = false;
    Qor_TcpServer* _tcpServer = nullptr;
    std::vector<std::pair<uint32_t, Qor_TcpSocket*>> _parkedConnections;
    Qor_Mutex _tcpMutex{Qor_Mutex::Recursive};
    std::vector<Qor_OrbNetDevice*> _devices;
    mutable Qor_Mutex _deviceListMutex{Qor_Mutex::Recursive};
    std::vector<DeviceReference> _refused;
    Qor_Mutex _refusedMutex{Qor_Mutex::Recursive};
    std::vector<DeviceReference> _known;
    Qor_Mutex _knownMutex{Qor_Mutex::Recursive};
    std::vector<DeviceReference> _checkList;
    Qor_Mutex _checkMutex{Qor_Mutex::Recursive};
    std::vector<LostSearch> _lostSearches;
    Qor_Mutex _lostMutex{Qor_Mutex::Recursive};
    OrbNetAlive* _aliveThread = nullptr;
    Qor_PacketWaiters _packetWaiters;
    std::atomic<bool> _flags[3] = {false, false, false};
    std::atomic<uint32_t> _echoCounter{0};
    // Enumerations, network refreshes and the alive thread broadcast side by side.
    std::atomic<uint32_t> _lastEcho{0};
    std::vector<Qor_OrbNetDevice*> _manualDevices;
    mutable Qor_ReadWriteLock _manualLock;
    std::atomic<uint32_t> _enumerationDelay{DefaultEnumerationDelayMs};
    std::atomic<bool> _receiveThreadStarted{false};
    std::atomic<uint64_t> _droppedDatagrams{0};
    std::atomic<uint32_t> _queuedDatagrams{0};
    Qor_OrbNetCandidateChecks* _candidateChecks = nullptr;
    std::vector<Qor_TcpSocket*> _connecting;
    bool _connectsCancelled = false;
    Qor_Mutex _connectingMutex{Qor_Mutex::Plain};
    // Discovery replies from senders that are no listed device.
    Qor_OrbNetSenderBudget _replyBudget{50, 100, 256, 1000};
};

template <>
struct Qor_BUSCONFIGURATION<2> {
    typedef Qor_OrbNetBusConfiguration type;
};
