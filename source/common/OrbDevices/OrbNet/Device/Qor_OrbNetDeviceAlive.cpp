#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevicePeriodicAliveJob.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDeviceInfoWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_MutexTryLocker.h"
#include "Runtime/Qor_System.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_ThreadPool.h"

namespace {

Qor_ThreadPool* libraryPool() {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    return library ? library->getThreadPool() : nullptr;
}

// Its mutex or its command channel is taken: an alive would wait.
bool busyForAlive(Qor_OrbNetDevice& device) {
    Qor_MutexTryLocker lock(device);
    return !lock.locked() || device.isTcpCommunicating();
}

// Sends poll replies to the alive's own waiter for as long as it waits.
class PollReplyRouting {
public:
    explicit PollReplyRouting(Qor_OrbNetDeviceInfoWaiter* permanent) : _permanent(permanent) {
        if (_permanent) _permanent->leaveRepliesToRequest(true);
    }
    ~PollReplyRouting() {
        if (_permanent) _permanent->leaveRepliesToRequest(false);
    }
    PollReplyRouting(const PollReplyRouting&) = delete;
    PollReplyRouting& operator=(const PollReplyRouting&) = delete;

private:
    Qor_OrbNetDeviceInfoWaiter* _permanent;
};

}  // namespace

bool Qor_OrbNetDevice::pSendWholeBuffer(bool recover) {
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return false;
    const bool sent =
        socket->sendAll(_tcpSendBuffer.data(), static_cast<unsigned>(_tcpSendBuffer.size()));
    stopTcpCommunication();
    if (!sent && recover) catchNetworkError(Qor_Error_NotSet);
    return sent;
}

bool Qor_OrbNetDevice::pAliveMayStart() const {
    if (!checkAll(false, false)) return false;
    if (!isTcpCommunicating()) return true;
    QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
    return false;
}

bool Qor_OrbNetDevice::sendAlive() {
    Qor_MutexTryLocker device(*this);
    if (!device.locked()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    if (!pAliveMayStart()) return false;
    TcpCommand42 poll(getOrbNetDeviceType(), OpPoll);
    std::memcpy(poll.kemId, getKemID(), KemIdSize);
    TcpCommand42 expected = poll;
    expected.opCode = OpPollReply;
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return false;
    // Gives the channel back when it goes out of scope.
    Qor_OrbNetAckPacketWaiter waiter(OpPollReply, &expected, 9, sizeOfPoolReply(), true, this);
    if (!addPacketWaiter(&waiter)) return false;
    Qor_PacketWaiterRemover remover(&waiter, this);
    // The permanent device-information waiter, registered first, would take the answer.
    PollReplyRouting routing(_deviceInfoWaiter);
    socket->setTimeOut(5000);
    if (!socket->sendAll(&poll, sizeof(poll))) {
        removePacketWaiter(&waiter);
        catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    device.release();
    if (!waiter.wait(ReplyTimeOutMs)) {
        QOR_ERROR_LINE(this, "receive ack failed");
        return false;
    }
    return true;
}

bool Qor_OrbNetDevice::sendAlive_NoReply() {
    // The alive job must not wait for the device: its holder may be stopping that job.
    Qor_MutexTryLocker device(*this);
    if (!device.locked()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    if (!checkAll(false, false)) return false;
    std::vector<uint8_t>& buffer = tcpSendBuffer();
    fillSendBufferFrame(buffer.data(), buffer.size(), getOrbNetDeviceType(), OpPoll);
    std::memcpy(buffer.data(), getKemID(), KemIdSize);
    return pSendWholeBuffer(false);
}

bool Qor_OrbNetDevice::sendAlive_Async() {
    Qor_MutexTryLocker device(*this);
    if (!device.locked()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    if (!pAliveMayStart()) return false;
    // The echo of the previous alive must have come back by now: a device that stays
    // silent is lost, not alive.
    if (_aliveEchoPending && !_aliveEchoWaiter->hasReceivedPacket()) {
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "no alive echo");
        return false;
    }
    const TcpAlive alive(getOrbNetDeviceType(), getStamp());
    Qor_TcpSocket* socket = startAsyncTcpCommunication();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    _aliveEchoWaiter->reset();
    const bool sent = socket->sendAll(&alive, sizeof(alive));
    _aliveEchoPending = sent;
    return sent;
}

void Qor_OrbNetDevice::enabledSendAlive(bool enable) {
    Qor_MutexLocker locker(this);
    if (!enable && _sendAliveEnabled) {
        pStopPeriodicSendAlive();
        _sendAliveEnabled = false;
    } else if (enable && !_sendAliveEnabled) {
        _sendAliveEnabled = startPeriodicAlive();
    }
}

bool Qor_OrbNetDevice::isSendAliveEnabled() { return _sendAliveEnabled.load(); }

void Qor_OrbNetDevice::setSendAlivePeriod(uint64_t periodMs) { _alivePeriodMs = periodMs; }

uint64_t Qor_OrbNetDevice::getSendAlivePeriod() { return _alivePeriodMs.load(); }

bool Qor_OrbNetDevice::startPeriodicAlive() {
    Qor_ThreadPool* pool = libraryPool();
    Qor_MutexLocker locker(_alive->lock);
    if (!pool) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "no thread pool");
        return false;
    }
    if (_alive->job) {
        pool->removeJob(_alive->job);
    } else {
        _alive->job = new (std::nothrow) PeriodicAliveJob(_alive);
    }
    if (!_alive->job) return false;
    _alive->pool = pool;
    return pool->addDelayedJob(FirstAliveDelayMs, _alive->job, AliveJobPriority);
}

void Qor_OrbNetDevice::pStopPeriodicSendAlive() {
    Qor_MutexLocker locker(_alive->lock);
    if (!_alive->job) return;
    if (Qor_Thread::areSameThread(_alive->jobThread, Qor_Thread::callingThreadID())) {
        _alive->job->abortJob();
        return;
    }
    Qor_ThreadPool* pool = _alive->pool;
    if (pool && pool->removeJob(_alive->job) > 0) {
        PeriodicAliveJob* job = _alive->job;
        _alive->job = nullptr;
        _alive->pool = nullptr;
        delete job;
        return;
    }
    _alive->awaited = true;
    while (_alive->job) {
        _alive->job->abortJob();
        _alive->condition.wait(&_alive->lock, 1000);
    }
    _alive->awaited = false;
}

void Qor_OrbNetDevice::AliveLink::peerClosed(Qor_TcpSocket* socket) {
    Qor_MutexLocker locker(lock);
    closedSocket = socket;
    if (job && pool && pool->removeJob(job) > 0 &&
        pool->addDelayedJob(0, job, Qor_OrbNetDevice::AliveJobPriority))
        return;
    hurry = true;
}

bool Qor_OrbNetDevice::pAwaitsAliveEcho() const { return _aliveEchoPending.load(); }

bool Qor_OrbNetDevice::pAliveEchoOverdue() const {
    return _aliveEchoPending.load() && !_aliveEchoWaiter->hasReceivedPacket();
}

bool Qor_OrbNetDevice::pPeerClosedConnection() const {
    Qor_TcpSocket* closed = nullptr;
    {
        Qor_MutexLocker locker(_alive->lock);
        closed = _alive->closedSocket;
    }
    if (!closed) return false;
    Qor_MutexLocker frames(_dmxLock);
    return closed == _tcpSocket;
}

Qor_OrbNetDevice::PeriodicAliveJob::PeriodicAliveJob(std::shared_ptr<AliveLink> link)
    : Qor_ThreadPool::Job(false), _link(std::move(link)) {}

Qor_OrbNetDevice::PeriodicAliveJob::~PeriodicAliveJob() {
    Qor_MutexLocker locker(_link->lock);
    if (_link->job == this) {
        _link->job = nullptr;
        _link->pool = nullptr;
    }
    _link->condition.wakeAll();
}

void Qor_OrbNetDevice::PeriodicAliveJob::pEnd() {
    {
        Qor_MutexLocker locker(_link->lock);
        _link->jobThread = ~uint64_t(0);
    }
    setMustBeDeleted(true);
}

void Qor_OrbNetDevice::PeriodicAliveJob::run() {
    Qor_OrbNetDevice* device = nullptr;
    {
        Qor_MutexLocker locker(_link->lock);
        device = _link->device;
        _link->jobThread = Qor_Thread::callingThreadID();
    }
    if (!device || isAborted()) return pEnd();
    uint64_t next = pRunOnce(device);
    Qor_ThreadPool* pool = libraryPool();
    Qor_MutexLocker locker(_link->lock);
    _link->jobThread = ~uint64_t(0);
    if (next == 0 || isAborted() || !_link->device || !pool) {
        setMustBeDeleted(true);
        return;
    }
    if (_link->job == this) _link->pool = pool;
    if (_link->hurry) next = 0;
    _link->hurry = false;
    if (!pool->addDelayedJob(next, this, AliveJobPriority)) setMustBeDeleted(true);
}

uint64_t Qor_OrbNetDevice::PeriodicAliveJob::pRunOnce(Qor_OrbNetDevice* device) {
    uint64_t next = device->getSendAlivePeriod();
    switch (device->getDeviceState()) {
        case Qor_DeviceState_NeedFirmwareUpgrade:
        case Qor_DeviceState_NeedFirmwareDowngrade:
        case Qor_DeviceState_Open:
        case Qor_DeviceState_OpenPartial:
            break;
        default:
            abortJob();
            return 0;
    }
    if (isAborted()) return 0;
    // The socket said the connection ended: no alive is needed to know the device is gone.
    const bool peerClosed = device->pPeerClosedConnection();
    const uint64_t now = Qor_System::getElapsedMilliSeconds();
    if (!peerClosed && _echoCheckDue) {
        // An alive that left a while ago: its echo is back, or the device is silent. A run
        // woken early waits for the deadline.
        if (now < _echoCheckAt) return _echoCheckAt - now;
        // A busy device is looked at when it is free, as its alive would be.
        if (busyForAlive(*device)) return BusyAliveDelayMs;
        _echoCheckDue = false;
        if (!device->pAliveEchoOverdue()) return _restOfPeriod;
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "no alive echo");
    } else if (!peerClosed && device->sendAlive()) {
        if (!device->pAwaitsAliveEcho() || next <= AliveEchoDeadlineMs) return next;
        _echoCheckDue = true;
        _echoCheckAt = now + AliveEchoDeadlineMs;
        _restOfPeriod = next - AliveEchoDeadlineMs;
        return AliveEchoDeadlineMs;
    }
    if (peerClosed && pRebuildOnNewerConnection(*device)) return next;
    const Qor_ErrorCode error =
        peerClosed ? Qor_Error_System_Network_ConnectionResetByPeer : Qor_Object::getLastError();
    switch (error) {
        case Qor_Error_Qor_Network_InvalidSocket:
        case Qor_Error_TryAgain:
            return BusyAliveDelayMs;
        case Qor_Error_System_Network_TimeOut:
        case Qor_Error_Qor_TimeOut:
        case Qor_Error_System_BrokenPipe:
        case Qor_Error_System_Network_ConnectionResetByPeer:
        case Qor_Error_System_InvalidHandle:
        case Qor_Error_Qor_Network_ConnectionAborted: {
            // A missed alive echo counts as a lost device too. The bus may forget the
            // device meanwhile: it is not touched after this call.
            Qor_OrbNetBus* bus = device->getBus();
            if (!pCloseDevice(*device, Qor_DeviceState_ErrorDisconnected,
                              Qor_Error_Qor_DeviceDisconnected))
                return 0;
            abortJob();
            // Out of the device mutex: the bus's locks come before it.
            if (bus) bus->reportDisconnected(device, true, nullptr, &_link->awaited);
            return 0;
        }
        case Qor_Error_Qor_DeviceNotOpened:
        case Qor_Error_Interrupted:
            return next;
        default:
            if (!pCloseDevice(*device, Qor_DeviceState_Error, error)) return 0;
            return next;
    }
}

bool Qor_OrbNetDevice::PeriodicAliveJob::pLockDevice(Qor_MutexTryLocker& lock) {
    // Whoever holds the device may be closing it, or stopping the alive: either stops this
    // job and waits for it under the device mutex, so the job never waits for that mutex.
    while (!lock.locked()) {
        if (isAborted()) return false;
        Qor_Thread::msleep(TryLockStepMs);
        lock.retry();
    }
    return !isAborted();
}

bool Qor_OrbNetDevice::PeriodicAliveJob::pRebuildOnNewerConnection(Qor_OrbNetDevice& device) {
    Qor_OrbNetBus* bus = device.getBus();
    if (!bus || device.isManual() || !bus->hasConnectionWaitingFrom(device._address)) return false;
    Qor_MutexTryLocker lock(device);
    if (!pLockDevice(lock) || device.isClosing() ||
        Qor_Device::isClosedState(device.getDeviceState()))
        return false;
    Qor_Object::setErrorD(Qor_Error_System_Network_ConnectionResetByPeer, std::string());
    return device.tryRebuildTcpConnection() && !device.pPeerClosedConnection();
}

bool Qor_OrbNetDevice::PeriodicAliveJob::pCloseDevice(Qor_OrbNetDevice& device,
                                                      Qor_DeviceState state, Qor_ErrorCode error) {
    Qor_MutexTryLocker lock(device);
    if (!pLockDevice(lock) || device.isClosing() ||
        Qor_Device::isClosedState(device.getDeviceState()))
        return false;
    device.close(state, error);
    return true;
}

bool Qor_OrbNetDevice::pWaitForDeviceInfo(uint64_t totalMs, uint64_t stepMs, bool broadcast) {
    const Qor_HighResolutionTimer timer;
    Qor_MutexLocker pool(_poolLock);
    while (!_poolReplyReceived) {
        if (broadcast) {
            if (_bus) _bus->sendBroadcastPool();
        } else if (!sendPool()) {
            return false;
        }
        _poolCondition.wait(&_poolLock, stepMs);
        if (timer.getElapsedMilliSeconds() >= totalMs) break;
    }
    return _poolReplyReceived;
}

bool Qor_OrbNetDevice::poolDevice(uint32_t timeOutMs, uint64_t* elapsedUs) {
    Qor_MutexLocker locker(this);
    return pPoolHeldDevice(timeOutMs, elapsedUs);
}

bool Qor_OrbNetDevice::poolDeviceIfFree(uint32_t timeOutMs) {
    Qor_MutexTryLocker device(*this);
    if (!device.locked()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    return pPoolHeldDevice(timeOutMs, nullptr);
}

bool Qor_OrbNetDevice::pPoolHeldDevice(uint32_t timeOutMs, uint64_t* elapsedUs) {
    if (getLockCount() > 1) {
        QOR_SET_ERROR(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, std::string());
        return false;
    }
    const Qor_HighResolutionTimer timer;
    {
        Qor_MutexLocker pool(_poolLock);
        _poolReplyReceived = false;
    }
    _waitingForInfo = true;
    const bool received = pWaitForDeviceInfo(timeOutMs, 100, false);
    _waitingForInfo = false;
    if (!received) {
        if (Qor_Object::getLastError() == Qor_Error_NoError ||
            timer.getElapsedMilliSeconds() >= timeOutMs)
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
        return false;
    }
    if (elapsedUs) *elapsedUs = timer.getElapsedMicroSeconds();
    return true;
}

bool Qor_OrbNetDevice::updateConfigUdp() {
    _waitingForInfo = true;
    _awaitingConfiguration = true;
    const Qor_HighResolutionTimer timer;
    Qor_MutexLocker info(_infoLock);
    // A model's reload may already hold the lock: the wait must free every level of it so
    // that the reply can be applied meanwhile.
    const uint32_t outer = _infoLock.getLockCount() - 1;
    for (uint32_t i = 0; i < outer; ++i) _infoLock.unlock();
    bool sent = true;
    while (!_configUpToDate) {
        sent = sendPool();
        if (!sent) break;
        _infoCondition.wait(&_infoLock, 100);
        if (timer.getElapsedMilliSeconds() >= 2000) break;
    }
    for (uint32_t i = 0; i < outer; ++i) _infoLock.lock();
    _awaitingConfiguration = false;
    _waitingForInfo = false;
    if (!sent) return false;
    if (!_configUpToDate) QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
    return _configUpToDate;
}

bool Qor_OrbNetDevice::orbNetTcpPing(uint32_t timeOutMs, uint64_t* elapsedUs) {
    Qor_MutexLocker locker(this);
    if (!checkAll(false, false)) return false;
    _aliveEchoWaiter->reset();
    if (isTcpCommunicating()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    TcpCommand42 ping(getOrbNetDeviceType(), OpAlive);
    std::memcpy(ping.kemId, getKemID(), KemIdSize);
    Qor_TcpSocket* socket = startAsyncTcpCommunication();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    if (!socket->sendAll(&ping, sizeof(ping))) return false;
    if (!_aliveEchoWaiter->wait(timeOutMs)) return false;
    if (elapsedUs) *elapsedUs = _aliveEchoWaiter->getElapsedMicroSeconds();
    return true;
}

bool Qor_OrbNetDevice::checkNetworkConnection(uint64_t* elapsedUs) {
    return _reachedOverWan ? orbNetTcpPing(1000, elapsedUs) : poolDevice(1000, elapsedUs);
}

bool Qor_OrbNetDevice::checkNetworkConnection(uint64_t& replyTimeUs) {
    return checkNetworkConnection(&replyTimeUs);
}

bool Qor_OrbNetDevice::pRestart(bool, bool reload) {
    if (!checkAll(false, false)) return false;
    std::vector<uint8_t>& buffer = tcpSendBuffer();
    fillSendBufferFrame(buffer.data(), buffer.size(), getOrbNetDeviceType(), OpRestart);
    std::memcpy(buffer.data(), getKemID(), KemIdSize);
    if (!pSendWholeBuffer(true)) return false;
    if (!isClosing()) close(Qor_DeviceState_Restarting, Qor_Error_NoError);
    Qor_Thread::msleep(500);
    return reload ? pReloadDevice() : true;
}

bool Qor_OrbNetDevice::pReloadDevice() {
    return _reachedOverWan ? pReloadWanDevice() : pReloadLanDevice();
}

bool Qor_OrbNetDevice::pReloadLanDevice() {
    _waitingForInfo = true;
    {
        Qor_MutexLocker pool(_poolLock);
        _poolReplyReceived = false;
    }
    const bool arrived = pWaitForDeviceInfo(60000, 1000, true);
    _waitingForInfo = false;
    if (arrived) {
        Qor_Thread::msleep(500);
        return open(true);
    }
    QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "the device did not restart in expected time");
    if (!isClosing()) close(Qor_DeviceState_Closed, Qor_Error_Qor_DeviceDisconnected);
    QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "the device did not restart in expected time");
    return false;
}

bool Qor_OrbNetDevice::pReloadWanDevice() {
    const Qor_HighResolutionTimer timer;
    Qor_Thread::msleep(12000);
    bool opened = open(true);
    while (!opened && timer.getElapsedMilliSeconds() < 60000) {
        Qor_Thread::msleep(6000);
        if (timer.getElapsedMilliSeconds() >= 60000) break;
        opened = open(true);
    }
    _waitingForInfo = false;
    return opened;
}
