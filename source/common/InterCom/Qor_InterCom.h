#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "InterCom/Qor_InterComDatagrams.h"
#include "InterCom/Qor_InterComRequestReply.h"
#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_DeviceState.h"
#include "ObjectModel/Qor_SoftwareCode.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_Thread.h"

class Qor_Device;
class Qor_Qorstack;
class Qor_UdpSocket;

// The announcer through which the library instances of one machine see each other:
// datagrams to the loopback broadcast address, received by every instance bound to
// the same port. It keeps the table of the other instances, passes device states
// on, forwards close requests and hands out device configurations.
class Qor_InterCom : public Qor_ApiObject, public Qor_Thread {
public:
    enum OpCode : uint16_t {
        OpEnumerateQorInstance = 10,
        OpEnumerateQorInstanceReply = 11,
        OpQorClose = 12,
        OpGetDeviceConfigurationByUid = 13,
        OpGetDeviceConfigurationByPath = 14,
        OpGetDeviceConfigurationReply = 15,
        OpDevicestateChange = 16,
        OpAskDeviceClose = 17
    };

    using PacketHeader = Qor_InterComPacketHeader;
    using EnumerateQorInstanceReplyDatagram = Qor_InterComEnumerateQorInstanceReplyDatagram;
    using DeviceConfigurationByUidDatagram = Qor_InterComDeviceConfigurationByUidDatagram;
    using DeviceConfigurationByPathDatagram = Qor_InterComDeviceConfigurationByPathDatagram;
    using DeviceConfigurationReplyDatagram = Qor_InterComDeviceConfigurationReplyDatagram;
    using DeviceStateChangeDatagram = Qor_InterComDeviceStateChangeDatagram;
    using AskDeviceCloseDatagram = Qor_InterComAskDeviceCloseDatagram;
    using RequestReply = Qor_InterComRequestReply;
    using GetDeviceConfigurationReply = Qor_InterComGetDeviceConfigurationReply;

    // Another library instance on this machine.
    struct QorInstance {
        Qor_HostAddress address;
        std::string softwareName;
        Qor_SoftwareCode softwareCode = static_cast<Qor_SoftwareCode>(0);
        uint64_t lastSeen = 0;  // seconds since 1970
        uint64_t instanceId = 0;
    };

    class InterComListener : public Qor_Listener {
    public:
        // Both are called on the receive thread with the instance table locked:
        // they must not call the instance-table operations.
        virtual void onNewQorInstance(const QorInstance& instance) = 0;
        virtual void onCloseQorInstance(const QorInstance& instance) = 0;
    };

    // How a device's raw configuration was read for another instance.
    enum RawConfigurationResult {
        NotAnOrbDevice,
        RawConfigurationRead,
        RawConfigurationReadFailed
    };
    // How the configurations asked for are read; the Orb device layer's own reader
    // (readOrbConfiguration) unless another is set.
    using RawConfigurationReader = RawConfigurationResult (*)(Qor_Device* device,
                                                              std::vector<uint8_t>& configuration);

    static const char VORN_Id[17];
    static constexpr uint16_t DefaultPort = 24299;
    // Other instances kept at most. An instance that ends without its close datagram (a
    // crash, a kill) stays listed, and each start has a new id: past this many, the one
    // seen longest ago goes, told to the listeners as closed.
    static constexpr size_t MaxInstances = 64;
    static const Qor_HostAddress& sendAddress();

    explicit Qor_InterCom(Qor_Qorstack& library);
    Qor_InterCom(const Qor_InterCom&) = delete;
    Qor_InterCom& operator=(const Qor_InterCom&) = delete;
    // Stops a receive thread that close() did not stop; sends nothing.
    ~Qor_InterCom() override;

    bool open();
    bool close();
    bool enumerate();
    unsigned int getQorInstanceCount() const;
    // An empty record past the end.
    QorInstance getQorInstance(unsigned int index) const;
    // An empty record for an id that is not in the table, which stays as it was.
    QorInstance getQorInstanceById(uint64_t instanceId) const;
    uint64_t getInstanceID() const { return _instanceId; }
    bool getDeviceConfigurationByUid(const std::string& uid, uint64_t& instanceId,
                                     std::vector<uint8_t>& configuration, uint64_t timeoutMs);
    bool getDeviceConfigurationByUsbPath(const std::string& path, uint64_t& instanceId,
                                         std::vector<uint8_t>& configuration, uint64_t timeoutMs);
    bool sendNewDeviceStatus(Qor_DeviceState state, const std::string& uid);
    bool askCloseDeviceInOtherInstance(const std::string& uid);
    void addInterComListerner(InterComListener* listener);
    void removeInterComListener(InterComListener* listener);
    static bool performStaticTest() { return true; }

    // The port every instance binds; a setting so that tests can keep to their own.
    static void setPort(uint16_t port);
    static uint16_t getPort();
    // Null puts the Orb device layer's reader back.
    static void setRawConfigurationReader(RawConfigurationReader reader);
    // The system clock the last-seen times are read from (seconds since 1970); null puts
    // std::time back. A setting so that tests can step it.
    using WallClock = uint64_t (*)();
    static void setWallClock(WallClock clock);
    // An Orb device's record as the device holds it; NotAnOrbDevice for other devices.
    static RawConfigurationResult readOrbConfiguration(Qor_Device* device,
                                                       std::vector<uint8_t>& configuration);
    // Clears the password field of a configuration record's header (the bytes the
    // record holds of it), so that the record can be handed to another program.
    static void blankConfigurationPassword(std::vector<uint8_t>& record);
    // The header's password and, where the device's model tells where they are, its
    // internet passwords.
    static void blankConfigurationPasswords(Qor_Device* device, std::vector<uint8_t>& record);

    void* run() override;

private:
    bool buildUdpSocket();
    bool reBuildUdpSocket();
    // Platform part: asks the socket for each datagram's destination address, and
    // receives a datagram with its sender and destination.
    bool pEnableDestinationInfo();
    bool pReceive(std::vector<uint8_t>& datagram, Qor_HostAddress& sender,
                  Qor_HostAddress& destination);
    uint32_t newTrameId();
    void fillHeader(PacketHeader& header, OpCode opCode, uint32_t frameId) const;
    bool send(const void* datagram, unsigned length);
    bool sendEnumerate();
    bool sendEnumerateReply(uint32_t frameId);
    bool sendQorClose();
    bool isTableEmpty() const;
    bool hasSocket() const;
    // Error 54 without a socket.
    bool requireSocket() const;
    // Before the destruction: the waiting requests end unanswered, and their callers leave.
    void pAbandonRequests();
    bool pRequestConfiguration(OpCode opCode, const std::string& key, uint64_t& instanceId,
                               std::vector<uint8_t>& configuration, uint64_t timeoutMs);
    // Ends a receive under way, so that the thread sees it is asked to terminate.
    void pWakeReceiver();
    void pStopReceiving();
    // Runs the handler with the library's device tree locked; up to 10 tries, 100 ms apart.
    template <typename Handler>
    void pWithLockedDevices(bool wholeTree, Handler handler);
    void pAnswerConfiguration(Qor_Device* device, uint32_t frameId);

    // Only datagrams sent from and to loopback addresses are taken.
    void dispatchDatagram(const std::vector<uint8_t>& datagram, const Qor_HostAddress& sender,
                          const Qor_HostAddress& destination);
    void dispatchOpEnumerateQorInstanceReply(const std::vector<uint8_t>& datagram,
                                             const Qor_HostAddress& sender);
    void dispatchOpQorClose(const PacketHeader& header);
    void dispatchOpGetDeviceConfigurationByUid(const std::vector<uint8_t>& datagram);
    void dispatchOpGetDeviceConfigurationByPath(const std::vector<uint8_t>& datagram);
    void dispatchOpGetDeviceConfigurationReply(const std::vector<uint8_t>& datagram);
    void dispatchOpDevicestateChange(const std::vector<uint8_t>& datagram);
    void dispatchOpAskDeviceClose(const std::vector<uint8_t>& datagram);
    void emitNewQorInstance(const QorInstance& instance);
    void emitCloseQorInstance(const QorInstance& instance);

    uint64_t _instanceId;
    Qor_UdpSocket* _socket = nullptr;
    mutable Qor_ReadWriteLock _socketLock;
    uint16_t _port = DefaultPort;
    Qor_Qorstack& _library;
    std::map<uint64_t, QorInstance> _instances;
    // When each instance was last heard, in replies handled: the one heard longest ago goes
    // when the table is full, whatever steps the system clock took meanwhile. Under
    // _instancesLock.
    std::map<uint64_t, uint64_t> _heard;
    uint64_t _replies = 0;
    mutable Qor_ReadWriteLock _instancesLock;
    Qor_ListenerManager<InterComListener> _listeners;
    std::map<uint32_t, RequestReply*> _pendingRequests;
    mutable Qor_ReadWriteLock _pendingLock;
    // Callers waiting for a reply hold no lock the destruction takes: it abandons their
    // requests and waits for them to leave, this long at most.
    std::atomic<int> _requestCallers{0};
    std::atomic<bool> _closing{false};
    static constexpr uint64_t RequestCallersLeaveMs = 2000;
};
