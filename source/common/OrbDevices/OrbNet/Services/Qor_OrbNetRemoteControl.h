#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_XmlHelper.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_ThreadPool.h"
#include "Runtime/Qor_WaitCondition.h"
#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"

class Qor_OrbNetDevice;
class Qor_TcpSocket;

// Remote control of a stand-alone player over OrbNet. Protocol 0 holds a TCP connection
// of its own to the device's direct-connection port, read by a receiving thread and kept
// alive from the thread pool; protocol 1 sends the same requests as datagrams to port
// 2430 and takes the zone statuses from the device's datagram dispatch. The variants
// supply the zone map, the device model the vocabulary and the capabilities.
class Qor_OrbNetRemoteControl : public Qor_RemoteControlInterface,
                                public Qor_OrbNetConstant,
                                public Qor_XmlHelper,
                                public virtual Qor_Object {
public:
    class RemoteControlThread;
    class PeriodicAliveJob;

    static constexpr uint64_t DefaultAlivePeriodMs = 10000;
    static constexpr uint64_t DefaultFileReadTimeOutMs = 30000;
    static constexpr uint32_t DefaultReceiveTimeOutMs = 50000;
    static constexpr uint32_t ConnectTimeOutMs = 5000;
    static constexpr uint32_t PollRetryMs = 5;
    static constexpr uint64_t LoginTimeOutMs = 5000;
    static constexpr int MaxReconnections = 6;
    static constexpr uint16_t DatagramPort = 2430;
    static constexpr const char* LoginName = "remote";

    explicit Qor_OrbNetRemoteControl(Qor_OrbNetDevice* device);
    ~Qor_OrbNetRemoteControl() override;

    bool startRemoteControlling(RemoteControlProtocol protocol) override;
    void stopRemoteControlling(Qor_ErrorCode code) override;
    bool readRemoteFile(const std::string& path, std::vector<uint8_t>& content) override;
    bool remoteAuthenticate(const std::string& password) override;
    bool triggerScene(SceneAction action, unsigned int scene, unsigned short valueA,
                      unsigned short valueB, unsigned int valueC) override;
    void updateStatus(unsigned int index) override;
    void updateAllStatus() override;
    // The device model calls it from its pre-destruction hook.
    void aboutToBeDestroyed();

    virtual void processZoneStatusReply(const ZoneStatusReply& reply);
    virtual void processSceneStatusReply(const SceneStatusReplyUnsized& header,
                                         const std::vector<uint8_t>& data);
    virtual bool pUpdateStatus(uint16_t index, uint64_t stamp, RemoteControlProtocol protocol);
    // Packets of opcodes the receiver does not know; the body may be read from the socket.
    virtual bool processExtraRemoteOpCode(uint16_t opCode, const uint8_t header[10],
                                          Qor_TcpSocket* socket);
    virtual void onRemoteControlDatagramReceived(const std::vector<uint8_t>& datagram,
                                                 const Qor_HostAddress& sender);

    // Settings: how long a file read waits for the next chunk, how long the receiver waits
    // for any byte before it polls the device, and the alive period (also its first delay).
    void setFileReadTimeOutMs(uint64_t ms) { _fileReadTimeOutMs = ms; }
    void setReceiveTimeOutMs(uint32_t ms) { _receiveTimeOutMs = ms; }
    void setAlivePeriodMs(uint64_t ms) { _alivePeriodMs = ms; }
    uint64_t getAlivePeriodMs() const { return _alivePeriodMs.load(); }

protected:
    Qor_OrbNetDevice* remoteDevice() const { return _device; }
    // From a message handler on the receiving thread: its reading loop ends after this message.
    void stopReceiving();
    // The chain of status requests: a fresh stamp, stored, and the request for index.
    bool pChainStatus(uint16_t index);
    uint64_t statusStamp() const { return _statusStamp.load(); }
    bool sendToDevice(const void* bytes, size_t size);
    // Commands need a started link and, on the direct link, the device's accepted login
    // (24, 100). Caller holds the main lock.
    bool pMayCommand() const;
    bool sendToDevice(const void* bytes, size_t size, RemoteControlProtocol protocol);

    Qor_Mutex _mainLock{Qor_Mutex::Recursive};

private:
    friend class RemoteControlThread;
    friend class PeriodicAliveJob;

    bool openRemoteControlSocket();
    // Polls the device once it is free, or fails when the receiver is told to end: whoever
    // holds the device may be stopping the receiver and waiting for it.
    bool pPollDevice();
    void closeRemoteControlSocket();
    void pFreeSocket();
    bool remoteSendMaster();
    bool pUpdateAllStatus(RemoteControlProtocol protocol);
    bool pUpdateStatus(uint32_t index, uint64_t stamp);
    bool sendAlive();
    bool pStartPeriodicAlive();
    void pStopPeriodicAlive();
    int runRemoteControl();
    // After a receive failure: true to go on, false to stop with result.
    bool pOnReceiveFailure(int& reconnections, int& result);
    bool pReceive(void* buffer, size_t size);
    void processTcpAlive() {}
    void processTcpGetSalt(const TcpSaltReply& reply);
    void processTcpAuthenticate(const uint8_t* reply);
    void processReadFile(const uint8_t* chunk, size_t size);
    void pProcessZoneStatus(const ZoneStatusReply& reply, bool continueChain);
    void startFileReading(std::vector<uint8_t>* destination, const std::string& name);
    // The read's outcome, its error taken under the action lock.
    bool waitReadingFile(Qor_ErrorCode& error);
    // A stop, waiting for another thread's stop under way when `waitForOther`.
    void pStop(Qor_ErrorCode code, bool waitForOther);
    void startAuthenticate(const std::string& password, uint64_t stamp);
    bool waitAuthenticate();
    void abortAction();
    void endAction(Qor_ErrorCode code);
    Qor_ErrorCode getActionError() const { return _actionError; }

    Qor_OrbNetDevice* _device;
    Qor_TcpSocket* _socket = nullptr;
    std::unique_ptr<RemoteControlThread> _thread;
    // Every write on the socket, and its reconnection.
    Qor_Mutex _sendLock{Qor_Mutex::Recursive};
    std::atomic<bool> _stopping{false};
    // Set by the receiver when its run has ended.
    std::atomic<bool> _receiverEnded{false};

    // The one file read or login in progress (action lock).
    bool _firstChunk = false;
    std::vector<uint8_t>* _fileDestination = nullptr;
    std::string _fileName;
    std::atomic<uint64_t> _lastChunkUs{0};
    std::string _password;
    bool _actionPending = false;
    Qor_ErrorCode _actionError = Qor_Error_NoError;
    uint64_t _authStamp = ~uint64_t(0);
    // The login packet of the login in progress has gone: only now may a result answer it.
    bool _loginSent = false;
    Qor_Mutex _actionLock{Qor_Mutex::Recursive};
    Qor_WaitCondition _actionCondition;

    std::atomic<uint64_t> _statusStamp{0};
    Qor_Mutex _stopLock{Qor_Mutex::Recursive};

    PeriodicAliveJob* _aliveJob = nullptr;
    uint64_t _aliveJobThread = ~uint64_t(0);
    Qor_Mutex _aliveLock{Qor_Mutex::Recursive};
    Qor_WaitCondition _aliveCondition;
    std::atomic<uint64_t> _alivePeriodMs{DefaultAlivePeriodMs};
    std::atomic<uint64_t> _fileReadTimeOutMs{DefaultFileReadTimeOutMs};
    // Readers inside readRemoteFile, whose wait holds no lock the destruction takes: it waits
    // for them once the stop has woken them, and for another thread's stop, this long at most.
    std::atomic<int> _fileReaders{0};
    static constexpr uint64_t DestructionWaitMs = 10000;
    std::atomic<uint32_t> _receiveTimeOutMs{DefaultReceiveTimeOutMs};

    // Scene to the zone it was first reported in (zone statuses; main lock).
    std::map<uint16_t, uint16_t> _sceneZones;
    Qor_Mutex _sceneZonesLock{Qor_Mutex::Recursive};
};

class Qor_OrbNetRemoteControl::RemoteControlThread : public Qor_Thread, public Qor_OrbNetConstant {
public:
    explicit RemoteControlThread(Qor_OrbNetRemoteControl* owner);
    void* run() override;
    void onTerminate(void* result) override;
    Qor_TcpSocket* socket() const { return _owner->_socket; }

private:
    Qor_OrbNetRemoteControl* _owner;
};

class Qor_OrbNetRemoteControl::PeriodicAliveJob : public Qor_ThreadPool::Job {
public:
    explicit PeriodicAliveJob(Qor_OrbNetRemoteControl* owner);
    ~PeriodicAliveJob() override;
    void run() override;
    void abortJob() { _aborted = true; }
    bool isAborted() const { return _aborted.load(); }

private:
    Qor_OrbNetRemoteControl* _owner;
    std::atomic<bool> _aborted{false};
};
