/*
 * Runs one login or one file read at a time as a request that a caller starts and the receiving
 * thread finishes. The caller takes the action lock, marks the action pending, sends the first
 * packet and waits on the condition, which lets the lock go so that the reply handlers can work.
 * The handlers check each reply, send the next packet or record the outcome and wake the caller.
 * The alive is a separate pool job that re-queues itself after each run, with its pointer and
 * thread identifier guarded by the alive lock.
 */
#include <cstring>
#include <new>

#include "Network/Qor_TcpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStoragePackets.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControl.h"
#include "Runtime/Qor_CallerInside.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_String.h"
#include "Runtime/Qor_WString.h"

// Login, file reads and the alive of the remote-control link.

namespace {

constexpr int FirstAlivePriority = 8;
constexpr int AlivePriority = 7;
constexpr uint64_t BusyAliveDelayMs = 1000;
constexpr size_t MaxFileNameSize = 31;
constexpr uint8_t ChunkValid = 1;
// A device that never ends a file cannot fill the memory.
constexpr size_t MaxRemoteFileSize = size_t(16) << 20;

// Null when the library instance is gone, so callers must test the result before using it.
Qor_ThreadPool* libraryPool() {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    return library ? library->getThreadPool() : nullptr;
}

}  // namespace

bool Qor_OrbNetRemoteControl::remoteAuthenticate(const std::string& password) {
    Qor_MutexLocker locker(_mainLock);
    // Cleared before any check, so every failing path, and the datagram route's early success,
    // leaves the flag false.
    _authenticated = false;
    if (!_started) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    bool connected = false;
    {
        Qor_MutexLocker send(_sendLock);
        connected = _socket && _socket->isValidSocket();
    }
    if (!connected) {
        // Without a valid socket the datagram route has no login to perform and succeeds at once;
        // on the direct link the same state is an error.
        if (getRemoteControlProtocol() == 1) return true;
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    const uint64_t stamp = Qor_OrbNetBus::getStamp();
    // Started before the salt request goes out, because a reply that finds no pending action is
    // dropped. The action lock is held from here until waitAuthenticate or abortAction releases
    // it.
    startAuthenticate(password, stamp);
    const TcpGetSalt request(stamp);
    if (!sendToDevice(&request, sizeof(request), 0)) {
        abortAction();
        return false;
    }
    if (!waitAuthenticate()) return false;
    _authenticated = true;
    return true;
}

// Returns with the action lock held. The caller must follow with exactly one of waitAuthenticate
// or abortAction, on the same thread.
void Qor_OrbNetRemoteControl::startAuthenticate(const std::string& password, uint64_t stamp) {
    _actionLock.lock();
    _password = password;
    _authStamp = stamp;
    _loginSent = false;
    _actionError = Qor_Error_NoError;
    _actionPending = true;
}

bool Qor_OrbNetRemoteControl::waitAuthenticate() {
    Qor_HighResolutionTimer timer;
    while (_actionPending && timer.getElapsedMilliSeconds() < LoginTimeOutMs)
        _actionCondition.wait(&_actionLock, LoginTimeOutMs);
    // Still pending means nobody answered in time. Clearing the flag makes a late reply fall
    // through the handlers' first test.
    if (_actionPending) {
        _actionPending = false;
        _actionError = Qor_Error_Qor_TimeOut;
    }
    // Overwritten first, since clear() alone resets the length and leaves the characters in the
    // buffer.
    std::fill(_password.begin(), _password.end(), '\0');
    _password.clear();
    const Qor_ErrorCode error = _actionError;
    _actionLock.unlock();
    if (error != Qor_Error_NoError) {
        QOR_SET_ERROR(error, "");
        return false;
    }
    return true;
}

// Second step of the login, on the receiving thread: the salt must carry the stamp of the request,
// then the password is combined with it into the login packet. A failure to build or send that
// packet ends the action with the last error, which wakes the waiting caller.
void Qor_OrbNetRemoteControl::processTcpGetSalt(const TcpSaltReply& reply) {
    Qor_MutexLocker action(_actionLock);
    if (!_actionPending) return;
    if (reply.opCode != OpGetSalt || reply.stamp != _authStamp) {
        endAction(Qor_Error_Qor_CommunicationError);
        return;
    }
    // A fresh stamp for the login packet, so a second salt reply to the first request no longer
    // matches.
    _authStamp = Qor_OrbNetBus::getStamp();
    Qor_WString wide;
    wide.fromUtf8String(_password);
    TcpAuthenticate login;
    if (!TcpAuthenticate::create(_authStamp, reply.salt, LoginName,
                                 static_cast<const std::wstring&>(wide), login) ||
        !sendToDevice(&login, sizeof(login), 0)) {
        endAction(Qor_Object::getLastError());
    } else {
        _loginSent = true;
    }
    login = TcpAuthenticate();
}

void Qor_OrbNetRemoteControl::processTcpAuthenticate(const uint8_t* reply) {
    Qor_MutexLocker action(_actionLock);
    if (!_actionPending) return;
    // A result before the login packet went, or during a file read, answers nothing asked:
    // taken, it would log in without the password or end a read as complete.
    if (_fileDestination || !_loginSent) {
        endAction(Qor_Error_Qor_CommunicationError);
        return;
    }
    _loginSent = false;
    uint32_t result = 0;
    std::memcpy(&result, reply + sizeof(StampedHeader), sizeof(result));
    // Values above 197 are not cast to the error type: 197 is passed on as it is, 198 becomes the
    // unknown error.
    endAction(result > 197 ? Qor_Error_UnknownError : static_cast<Qor_ErrorCode>(result));
}

// Counterpart of the start methods when the first send fails: nobody waits, so it wakes no one and
// just gives back the lock they took.
void Qor_OrbNetRemoteControl::abortAction() {
    _actionPending = false;
    _actionLock.unlock();
}

// Handlers call this with the action lock already held, which works because that mutex is
// recursive. The error is stored before the flag drops, so the woken caller reads both together.
void Qor_OrbNetRemoteControl::endAction(Qor_ErrorCode code) {
    Qor_MutexLocker action(_actionLock);
    _actionError = code;
    _actionPending = false;
    _actionCondition.wakeAll();
}

// Sends the first chunk request and sleeps until processReadFile has gathered the rest. After a
// failure midway, content keeps the chunks received so far.
bool Qor_OrbNetRemoteControl::readRemoteFile(const std::string& path,
                                             std::vector<uint8_t>& content) {
    const Qor_CallerInside inside(_fileReaders);
    if (path.size() > MaxFileNameSize) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    if (getRemoteControlProtocol() != 0) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return false;
    }
    {
        Qor_MutexLocker locker(_mainLock);
        if (!_started) {
            QOR_SET_ERROR(Qor_Error_UsageError, "");
            return false;
        }
        content.clear();
        KemFileChunk request;
        request.fill(_device->getOrbNetDeviceType(), OpReadFileChunk, path, 0, nullptr, 0);
        startFileReading(&content, path);
        if (!sendToDevice(&request, sizeof(request), 0)) {
            // Saved first, because the calls that follow may replace the last error before it is
            // reported.
            const Qor_ErrorCode error = Qor_Object::getLastError();
            abortAction();
            _device->catchNetworkError(error);
            QOR_SET_ERROR(error, "");
            return false;
        }
    }
    // The main lock is released by now while the action lock is still held, so a long read does
    // not keep other users of the main lock out.
    Qor_ErrorCode error = Qor_Error_NoError;
    if (waitReadingFile(error)) return true;
    // The name is the caller's; shown printable all the same.
    QOR_SET_ERROR(error,
                  "Failed to read remote file " + Qor_AsciiStringOf(path.data(), path.size()));
    return false;
}

// Returns with the action lock held, like startAuthenticate. The destination belongs to the caller
// and must outlive the wait, which clears the pointer.
void Qor_OrbNetRemoteControl::startFileReading(std::vector<uint8_t>* destination,
                                               const std::string& name) {
    _actionLock.lock();
    _fileDestination = destination;
    _fileName = name;
    _actionError = Qor_Error_NoError;
    _actionPending = true;
    _firstChunk = true;
    _lastChunkUs = Qor_HighResolutionTimer::getTime();
}

bool Qor_OrbNetRemoteControl::waitReadingFile(Qor_ErrorCode& error) {
    while (_actionPending) {
        _actionCondition.wait(&_actionLock, 500);
        // Silence is counted from the last accepted chunk, not from the start, so a long file may
        // take longer than the limit. With 30000 ms set, the timeout is noticed at the first wake
        // after that, normally within another 500 ms.
        const uint64_t silentMs = (Qor_HighResolutionTimer::getTime() - _lastChunkUs.load()) / 1000;
        if (_actionPending && _actionError == Qor_Error_NoError &&
            silentMs > _fileReadTimeOutMs.load()) {
            QOR_ERROR_LINE(this, "Device didn't replied during "
                                     << _fileReadTimeOutMs.load() / 1000
                                     << " seconds. Raise a timeout error");
            _actionPending = false;
            _actionError = Qor_Error_Qor_TimeOut;
        }
    }
    _fileDestination = nullptr;
    error = _actionError;
    _actionLock.unlock();
    return error == Qor_Error_NoError;
}

// Appends one chunk and either asks for the next or ends the read. Two full chunks followed by one
// of 10 bytes cause two further requests, and the short chunk completes the file.
void Qor_OrbNetRemoteControl::processReadFile(const uint8_t* chunk, size_t size) {
    Qor_MutexLocker action(_actionLock);
    if (!_actionPending || !_fileDestination) return;
    uint16_t opCode = 0;
    std::memcpy(&opCode, chunk + KemIdSize, sizeof(opCode));
    if (std::memcmp(chunk, _device->getKemID(), KemIdSize) != 0 || opCode != OpFileAck) {
        endAction(Qor_Error_Qor_CommunicationError);
        return;
    }
    _lastChunkUs = Qor_HighResolutionTimer::getTime();
    KemFileChunk packet;
    std::memcpy(&packet, chunk, std::min(size, sizeof(packet)));
    // Marker 0 means a missing file on the first chunk alone; later it simply marks the end, as
    // after a file that exactly fills its chunks.
    if (_firstChunk && packet.marker == 0) {
        endAction(Qor_Error_FileDoesNotExist);
        return;
    }
    _firstChunk = false;
    // A length past the packet's data is refused, not read.
    std::vector<uint8_t> data;
    if (!KemFileChunk::readData(chunk, size, data)) {
        endAction(Qor_Object::getLastError());
        return;
    }
    // Tested before the insert, so the content never exceeds 16777216 bytes; reaching exactly that
    // size is accepted.
    if (_fileDestination->size() + data.size() > MaxRemoteFileSize) {
        endAction(Qor_Error_Qor_CommunicationError);
        return;
    }
    _fileDestination->insert(_fileDestination->end(), data.begin(), data.end());
    if (data.size() == MaxChunkSize && packet.marker == ChunkValid) {
        std::vector<uint8_t>& buffer = _device->tcpSendBuffer();
        KemFileChunk next;
        next.fill(_device->getOrbNetDeviceType(), OpReadFileChunk, _fileName, ChunkValid, nullptr,
                  0);
        // The whole shared buffer is sent, so it is zeroed to keep bytes of an earlier packet out
        // of the tail.
        std::fill(buffer.begin(), buffer.end(), 0);
        std::memcpy(buffer.data(), &next, std::min(buffer.size(), sizeof(next)));
        Qor_Thread::msleep(10);
        if (!sendToDevice(buffer.data(), buffer.size(), 0)) endAction(Qor_Object::getLastError());
        return;
    }
    endAction(Qor_Error_NoError);
}

bool Qor_OrbNetRemoteControl::sendAlive() {
    if (!_started) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, "");
        return false;
    }
    const TcpAlive alive(_device->getOrbNetDeviceType(), _device->getStamp());
    return sendToDevice(&alive, sizeof(alive));
}

// Queues the job with the current period as its first delay. A job that already exists is taken
// out of the queue and reused; if it cannot be taken out, the start fails rather than queue it
// twice.
bool Qor_OrbNetRemoteControl::pStartPeriodicAlive() {
    Qor_ThreadPool* pool = libraryPool();
    Qor_MutexLocker locker(_aliveLock);
    if (!pool) return false;
    if (_aliveJob) {
        if (pool->removeJob(_aliveJob) == 0) return false;
    } else {
        _aliveJob = new (std::nothrow) PeriodicAliveJob(this);
    }
    if (!_aliveJob) return false;
    return pool->addDelayedJob(_alivePeriodMs.load(), _aliveJob, FirstAlivePriority);
}

void Qor_OrbNetRemoteControl::pStopPeriodicAlive() {
    Qor_MutexLocker locker(_aliveLock);
    if (!_aliveJob) return;
    // Reached from the job's own run, waiting for the job to end would never return. The abort
    // flag is enough, as finish then marks the job for deletion.
    if (Qor_Thread::areSameThread(_aliveJobThread, Qor_Thread::callingThreadID())) {
        _aliveJob->abortJob();
        return;
    }
    Qor_ThreadPool* pool = libraryPool();
    if (pool && pool->removeJob(_aliveJob) > 0) {
        // Once removed from the queue the job is ours to delete. Its destructor takes the alive
        // lock again, which the recursive mutex allows.
        PeriodicAliveJob* job = _aliveJob;
        _aliveJob = nullptr;
        // It may have re-queued itself and still be returning through its worker.
        pool->waitUntilNotRunning(job);
        delete job;
        return;
    }
    // The job is running on another thread. The wait releases the alive lock so that finish and
    // the destructor can take it, and the destructor clears the pointer that ends this loop.
    while (_aliveJob) {
        _aliveJob->abortJob();
        _aliveCondition.wait(&_aliveLock, 1000);
    }
}

Qor_OrbNetRemoteControl::PeriodicAliveJob::PeriodicAliveJob(Qor_OrbNetRemoteControl* owner)
    : Qor_ThreadPool::Job(false), _owner(owner) {}

Qor_OrbNetRemoteControl::PeriodicAliveJob::~PeriodicAliveJob() {
    Qor_MutexLocker locker(_owner->_aliveLock);
    if (_owner->_aliveJob == this) _owner->_aliveJob = nullptr;
    _owner->_aliveCondition.wakeAll();
}

void Qor_OrbNetRemoteControl::PeriodicAliveJob::run() {
    {
        Qor_MutexLocker locker(_owner->_aliveLock);
        _owner->_aliveJobThread = Qor_Thread::callingThreadID();
    }
    // Thread identifier and re-queueing change under one lock, so a concurrent stop finds the job
    // either queued and removable or marked for deletion.
    auto finish = [this](uint64_t next) {
        Qor_ThreadPool* pool = libraryPool();
        Qor_MutexLocker locker(_owner->_aliveLock);
        _owner->_aliveJobThread = ~uint64_t(0);
        if (next == 0 || isAborted() || !pool || !pool->addDelayedJob(next, this, AlivePriority))
            setMustBeDeleted(true);
    };
    if (!_owner->_started) abortJob();
    if (isAborted()) return finish(0);
    uint64_t next = _owner->_alivePeriodMs.load();
    if (!_owner->sendAlive()) {
        // A socket that is invalid or busy is retried after 1000 ms, the listed link errors keep
        // the normal period, and any other error stops the remote control.
        const Qor_ErrorCode error = Qor_Object::getLastError();
        switch (error) {
            case Qor_Error_Qor_Network_InvalidSocket:
            case Qor_Error_TryAgain:
                next = BusyAliveDelayMs;
                break;
            case Qor_Error_System_Network_TimeOut:
            case Qor_Error_System_BrokenPipe:
            case Qor_Error_Qor_DeviceNotOpened:
            case Qor_Error_System_Network_ConnectionResetByPeer:
            case Qor_Error_Interrupted:
            case Qor_Error_System_InvalidHandle:
            case Qor_Error_Qor_Network_ConnectionAborted:
                break;
            default:
                _owner->stopRemoteControlling(error);
                break;
        }
    }
    finish(next);
}
