#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "Network/Qor_InterruptSelect.h"
#include "ObjectModel/Qor_Version.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBusConfiguration.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetLinkDevice.h"
#include "OrbDevices/OrbNet/Discovery/Qor_OrbNetDevicePlace.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_OrbNetBus;
class Qor_PacketWaiters;
class Qor_OrbNetTestInterface;
class Qor_UdpSocket;
class Qor_TcpSocket;
class Qor_OrbNetHeaderWaiter;
class Qor_OrbNetStampedHeaderPacketWaiter;
class Qor_OrbNetVersionedStampedHeaderPacketWaiter;
class Qor_OrbNetDeviceInfoWaiter;
class Qor_OrbNetDatagramBatch;
class Qor_OrbNetDmxUniverse;

// Base of every device reached over OrbNet: its network identity, the TCP command
// channel with its reply waiters, the periodic alive, the commands every model has, the
// UDP datagrams, the raw configuration transfer and the reaction to network errors.
//
// The command channel is a plain lock only ever try-locked: one caller owns it for a
// whole request/reply exchange and nobody waits for it. Lock order: the device mutex,
// then the pool, info or subscription lock; the alive state's lock is taken alone or
// under the device mutex. The live frames take the DMX lock instead of the device mutex,
// so a slow command never delays them: it is taken alone or under the device mutex, and
// whoever replaces or frees the sockets holds it meanwhile.
//
// A concrete model names Qor_OrbEthernetInterface(this) in its constructor's list (the
// interface is a virtual base).
class Qor_OrbNetDevice : public virtual Qor_OrbDmxDevice,
                         public virtual Qor_OrbEthernetInterface,
                         public Qor_OrbNetConstant,
                         public Qor_OrbNetLinkDevice {
public:
    class PeriodicAliveJob;
    // What the periodic alive job and its device share; the job keeps it alive, so a job
    // that outlives its device (the bus deleted it meanwhile) never touches the device.
    struct AliveLink;

    using Qor_OrbDmxDevice::getInterface;
    using Qor_OrbEthernetInterface::getMac;

    static constexpr uint64_t DefaultAlivePeriodMs = 10000;
    static constexpr uint64_t FirstAliveDelayMs = 10000;
    static constexpr uint64_t BusyAliveDelayMs = 1000;
    static constexpr int AliveJobPriority = 7;
    // How long the echo of an asynchronous alive may take before the device counts as silent.
    static constexpr uint64_t AliveEchoDeadlineMs = 5000;
    static constexpr uint64_t ReplyTimeOutMs = 5000;
    static constexpr uint16_t DeviceUdpPort = 2430;

    // A discovered device.
    Qor_OrbNetDevice(const Qor_HostAddress& address, const Qor_HostAddress& mask, uint16_t port,
                     Qor_OrbNetBus* bus, Qor_OrbNetTestInterface* testInterface);
    // A device added by hand.
    Qor_OrbNetDevice(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                     Qor_OrbNetBus* bus, Qor_OrbNetTestInterface* testInterface);
    Qor_OrbNetDevice(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                     Qor_OrbNetTestInterface* testInterface);
    ~Qor_OrbNetDevice() override;

    // Model facts.
    const char* getKemID() const override = 0;
    virtual uint32_t getTcpSendBufferSize() const = 0;
    virtual uint32_t sizeOfPoolReply() const = 0;
    NetDeviceType getOrbNetDeviceType() const override = 0;
    virtual bool needAck() = 0;
    virtual bool pUpdateConfigTcp() = 0;
    uint32_t getPacketSize(uint16_t opCode, bool reply) const override;
    static uint32_t getPacketSizeStatic(uint16_t opCode, bool reply);

    // Identity.
    Qor_BusType getOwnerBusType() const override { return Qor_BusType_OrbNet; }
    std::string getDevicePath() const override;
    Qor_HostAddress getLocalNetworkAddress() override;
    Qor_HostAddress getLocalNetworkAddress() const;
    Qor_HostAddress getNetworkMask() override;
    int32_t getNetworkAdapterId() override { return _adapterId; }
    uint8_t getNetworkAdapterIdByte() const { return _adapterId; }
    uint16_t getDirectConnectionPort() const { return _directPort; }
    // Where the device's datagrams go and come from.
    uint16_t getUdpPort() const { return _manual ? _directPort : DeviceUdpPort; }
    bool isManual() const { return _manual; }
    bool isReachedOverWan() const { return _reachedOverWan; }
    const Qor_OrbNetBusConfiguration::ManualDeviceReference& getManualDeviceReference() const {
        return _reference;
    }
    Qor_OrbNetBus* getBus() const { return _bus; }
    bool getMac(std::vector<uint8_t>& mac) override;
    bool getMac(uint32_t adapterIndex, std::vector<uint8_t>& mac) override;
    bool isDhcpReleaseSupported() override { return false; }
    virtual Qor_Device* enterBootloaderModeAndGetDevice(bool wait);
    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    uint32_t getInUseStatus() const { return _inUseStatus; }
    uint32_t getMasterVersion() const { return _masterVersion; }

    // Device information (discovery replies, UDP poll, TCP request).
    bool updateDeviceInfo(const DeviceInfo4& record);
    virtual void updateNetworkAddress(const Qor_HostAddress& address, const Qor_HostAddress& mask);
    // Same serial, same family and same host adapter.
    virtual bool isSameDeviceAdapter(NetDeviceType type, const DeviceInfo4& record) const;

    uint64_t getStamp() override;
    // The first of `count` stamps in a row, each as a call of getStamp would give it, taken at
    // once (one lock and one clock read for a run of frames).
    uint64_t getStamps(uint32_t count);

    // Command channel.
    Qor_TcpSocket* startTcpCommunication() override;
    void stopTcpCommunication() override;
    // Takes the channel for a caller that needs a socket: null with error 63 when another
    // caller holds it, or, released again, with error 4 when there is no socket.
    Qor_TcpSocket* takeTcpChannel();
    Qor_TcpSocket* startAsyncTcpCommunication();
    bool isTcpCommunicating() const { return _channelTaken.load(); }
    bool hasTcpSocket() const { return _tcpSocket != nullptr; }
    Qor_TcpSocket* getWaiterSocket() const override { return _tcpSocket; }
    std::vector<uint8_t>& tcpSendBuffer();
    void setPacketWaiters(Qor_PacketWaiters* waiters) { _packetWaiters = waiters; }
    Qor_PacketWaiters* getPacketWaiters() const { return _packetWaiters; }
    bool addPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) override;
    bool removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) override;
    bool dispatchTcpFrame(Qor_OrbNetAbstractPacketWaiter* waiter) override;

    // Login and device information on a bare socket, before a device object exists.
    static bool getSalt(Qor_TcpSocket& socket, Qor_PacketWaiters* waiters, TcpSaltReply& out,
                        float* elapsedMs = nullptr);
    static bool authenticate(Qor_TcpSocket& socket, Qor_PacketWaiters* waiters,
                             const std::string& login, const std::wstring& password,
                             NetDeviceType* type = nullptr, float* elapsedMs = nullptr);
    static bool getDeviceInfo(Qor_TcpSocket& socket, NetDeviceType type,
                              Qor_OrbNetDeviceInfoWaiter* waiter);

    // Connection.
    bool checkAll(bool communication, bool allowOnReceiveThread) const override;
    // The lock of the live frames; a frame holds it from its checks to its send.
    Qor_Mutex& getDmxLock() const { return _dmxLock; }
    // The checks of checkAll for a live frame, without the device mutex: the DMX lock held.
    bool checkDmxLink(bool allowOnReceiveThread = false) const;
    bool initialize(bool full) override;
    // Whether the record copy still holds changes no store wrote when the device was lost:
    // the models' readers then keep that copy rather than read the device's record over it.
    bool pKeepsChangesAwaitingStore();
    virtual bool sendOpConnect();
    bool sendMasterVersion() override;
    bool checkMasterVersion(bool& compatible) override;
    bool isDeviceSideBackwardCompatibilitySupported() override { return true; }
    virtual bool sendKemQuit();
    void closeTcpSocket();
    void pAboutToBeDestroyed() override;

    // Alive, polls and restart.
    virtual bool sendAlive();
    bool sendAlive_NoReply();
    bool sendAlive_Async();
    void enabledSendAlive(bool enable) override;
    bool isSendAliveEnabled() override;
    void setSendAlivePeriod(uint64_t periodMs) override;
    uint64_t getSendAlivePeriod() override;
    uint64_t getSendAlivePeriod() const { return _alivePeriodMs.load(); }
    bool startPeriodicAlive();
    void pStopPeriodicSendAlive();
    virtual bool poolDevice(uint32_t timeOutMs, uint64_t* elapsedUs = nullptr);
    // The same when the device is free; Qor_Error_TryAgain when another thread holds it, for
    // a thread that its holder may be waiting for.
    bool poolDeviceIfFree(uint32_t timeOutMs);
    bool updateConfigUdp();
    virtual bool orbNetTcpPing(uint32_t timeOutMs, uint64_t* elapsedUs = nullptr);
    virtual bool checkNetworkConnection(uint64_t* elapsedUs);
    bool checkNetworkConnection(uint64_t& replyTimeUs) override;
    bool pReloadDevice();
    virtual bool pReloadLanDevice();
    virtual bool pReloadWanDevice();
    bool isWaitingForDeviceInfo() const { return _waitingForInfo.load(); }

    // Commands.
    virtual bool getDmxInfo(uint32_t universe, DmxInfo& out);
    virtual bool pGetDmxInfo(uint32_t universe, DmxInfo& out);
    virtual uint32_t getDmxInfoReplySize() const { return 44; }
    bool pSetMode_NoReply(Mode mode);
    bool setDmxIoMode() override;
    virtual Qor_Version askModuleVersion(uint8_t module);
    // Whether the model reports the version of a firmware module.
    virtual bool isModuleVersionSupported(uint8_t) const { return true; }
    bool getComponentUID(std::vector<uint32_t>& words, ComponentUid component) override;
    bool isGetHardwareUIDSupported() override { return true; }
    bool rdmSend(uint32_t universe, const std::vector<uint8_t>& frame);
    virtual bool enterBootloaderMode(bool wait, uint8_t channel);

    // UDP datagrams.
    bool sendUdp(const void* bytes, uint32_t length);
    // The same datagram, queued in a batch for the given universe.
    bool queueUdp(Qor_OrbNetDatagramBatch& batch, const void* bytes, uint32_t length,
                  Qor_OrbNetDmxUniverse* universe);
    // Room for such a datagram in the batch, written in place (Qor_OrbNetDatagramBatch::room),
    // or npos with the error when none was queued.
    size_t placeUdp(Qor_OrbNetDatagramBatch& batch, uint32_t length,
                    Qor_OrbNetDmxUniverse* universe);
    virtual bool sendPool();
    virtual void dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                                     const Qor_HostAddress& sender);
    virtual bool pSubscribeUdpPort(uint64_t timeOutMs);
    void processSubscribeUdpPort(const std::vector<uint8_t>& datagram,
                                 const Qor_HostAddress& sender);

    // Raw configuration, in 512-byte blocks on the command channel.
    bool writeRawConfig(const uint8_t* record, uint32_t size) override;
    bool readRawConfig(uint8_t* record, uint32_t size) override;
    template <typename Conf>
    bool tUpdateConfigTcp(Conf& record);
    // One stamped request and its status reply on the channel the caller holds: a failed
    // send goes to the recovery, a non-zero status is raised; the reply is copied out.
    bool exchangeStatusRequest(Qor_TcpSocket* socket, const StampedHeader& request, size_t size,
                               std::vector<uint8_t>& reply);

    // Network error recovery; -1 stands for the calling thread's last error.
    void catchNetworkError(Qor_ErrorCode code) override;
    bool tryRebuildTcpConnection();

protected:
    bool pOpenCommunication(bool full) override;
    bool pIsCommunicationOpen() const override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    bool pRestart(bool showAsHotPlug, bool reload) override;
    bool pSetMode(Mode mode) override;
    bool pGetHardwareUID(uint32_t words[4]) override;
    virtual void pUpdateDeviceInfo(const DeviceInfo4& record);
    // An AT-data, drive-change or input-event frame for the model's interface (on the
    // dispatcher's thread: no waiting for replies); false when the model has none.
    virtual bool pHandleUnsolicitedFrame(uint16_t opCode, const uint8_t* frame, size_t size);
    // The device information of the channel's last TCP request.
    bool pReadDeviceInfoTcp(DeviceInfo4& record);

    Qor_HostAddress _address;
    mutable Qor_Mutex _addressLock{Qor_Mutex::Plain};
    Qor_HostAddress _mask;
    // Compared by the bus's discovery replies (no device lock) while a record read sets it.
    std::atomic<uint8_t> _adapterId{0};
    Qor_UdpSocket* _udpSocket = nullptr;
    Qor_OrbNetBus* _bus;
    Qor_PacketWaiters* _packetWaiters = nullptr;
    std::atomic<uint32_t> _inUseStatus{0};
    bool _poolReplyReceived = false;
    Qor_Mutex _poolLock{Qor_Mutex::Recursive};
    Qor_WaitCondition _poolCondition;
    Qor_Mutex _infoLock{Qor_Mutex::Recursive};
    Qor_WaitCondition _infoCondition;
    std::atomic<bool> _waitingForInfo{false};
    // Set while the device's information is awaited as its configuration record.
    std::atomic<bool> _awaitingConfiguration{false};
    // Set when the device was lost while open with changes not yet stored.
    std::atomic<bool> _changesAwaitingStore{false};
    std::atomic<uint32_t> _masterVersion{0};
    bool _manual;
    uint16_t _directPort;
    bool _reachedOverWan;
    Qor_OrbNetBusConfiguration::ManualDeviceReference _reference;
    uint64_t _lastStamp = 0;
    Qor_Mutex _stampLock{Qor_Mutex::Recursive};
    std::shared_ptr<AliveLink> _alive;
    std::atomic<bool> _sendAliveEnabled{false};
    std::atomic<bool> _aliveEchoPending{false};
    std::atomic<uint64_t> _alivePeriodMs{DefaultAlivePeriodMs};
    bool _udpPortSubscribed = false;
    // Stamps of the subscription requests: the first ever sent and the first of the current
    // subscription. A confirmation between the two answers an earlier one.
    uint64_t _oldestSubscriptionStamp = ~uint64_t(0);
    uint64_t _currentSubscriptionStamp = 0;
    Qor_Mutex _subscriptionLock{Qor_Mutex::Recursive};
    Qor_WaitCondition _subscriptionCondition;
    Qor_InterruptSelect _interrupt;
    Qor_OrbNetTestInterface* _testInterface;
    std::vector<uint8_t> _tcpSendBuffer;
    Qor_TcpSocket* _tcpSocket = nullptr;
    Qor_Mutex _channelLock{Qor_Mutex::Plain};
    std::atomic<bool> _channelTaken{false};
    mutable Qor_Mutex _dmxLock{Qor_Mutex::Recursive};

    // Permanent waiters.
    Qor_OrbNetStampedHeaderPacketWaiter* _atDataWaiter;
    Qor_OrbNetStampedHeaderPacketWaiter* _rdmWaiter;
    Qor_OrbNetVersionedStampedHeaderPacketWaiter* _driveChangeWaiter;
    Qor_OrbNetVersionedStampedHeaderPacketWaiter* _inputEventWaiter;
    Qor_OrbNetDeviceInfoWaiter* _deviceInfoWaiter;
    Qor_OrbNetHeaderWaiter* _aliveEchoWaiter;
    Qor_OrbNetHeaderWaiter* _quitWaiter;

    // Closes the command channel and frees its socket, out of the live frames' way.
    void pDeleteTcpSocket();

private:
    Qor_UdpSocket* pUdpSocketForSend();
    void pCreatePermanentWaiters();
    void pRegisterPermanentWaiters(bool full);
    void pUnregisterPermanentWaiters();
    bool pWaitForDeviceInfo(uint64_t totalMs, uint64_t stepMs, bool broadcast);
    // The poll of poolDevice, the device held once by the caller.
    bool pPoolHeldDevice(uint32_t timeOutMs, uint64_t* elapsedUs);
    // The whole configuration transfer (a write only reads the record).
    bool pConfigTransfer(uint8_t* record, uint32_t size, bool write);
    // The start of both replied alives: busy device or channel, error 29.
    bool pAliveMayStart() const;
    // The dispatcher reported the end of the connection the device has now.
    bool pPeerClosedConnection() const;
    // The last alive sent asks for an echo; it has not come.
    bool pAwaitsAliveEcho() const;
    bool pAliveEchoOverdue() const;
    // Sends the whole TCP send buffer on the channel; a failure goes to the recovery when asked.
    bool pSendWholeBuffer(bool recover);
    bool pReadDmxInfoReply(const Qor_OrbNetAbstractPacketWaiter& waiter, DmxInfo& out,
                           const char* method);
};

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDeviceTemplates.h"
