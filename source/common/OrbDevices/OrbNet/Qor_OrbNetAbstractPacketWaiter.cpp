#include "OrbDevices/OrbNet/Qor_OrbNetAbstractPacketWaiter.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "OrbDevices/OrbNet/Qor_OrbNetWaiterDevice.h"
#include "Qor_MutexLocker.h"
#include "Qor_TcpSocket.h"

namespace {

// The socket time-out is a u16 of milliseconds. A longer wait is cut to the
// largest one rather than wrapped, and never becomes 0 (no time-out), so a
// reply whose body never arrives cannot hold the dispatcher forever.
uint16_t socketTimeOut(uint64_t timeOutMs) {
    return static_cast<uint16_t>(std::clamp<uint64_t>(timeOutMs, 1, 0xFFFF));
}

}  // namespace

Qor_OrbNetAbstractPacketWaiter::Qor_OrbNetAbstractPacketWaiter(const std::string& className,
                                                               Type type,
                                                               bool stopTcpComWhenDestroyed,
                                                               Qor_OrbNetWaiterDevice* device)
    : Qor_Object(className),
      _type(type),
      _stopTcpComWhenDestroyed(stopTcpComWhenDestroyed),
      _device(device) {}

Qor_OrbNetAbstractPacketWaiter::Qor_OrbNetAbstractPacketWaiter(const std::string& className,
                                                               Type type,
                                                               NetDeviceType expectedType,
                                                               Qor_TcpSocket* socket)
    : Qor_OrbNetAbstractPacketWaiter(
          className, type, expectedType == NetDevice_None ? nullptr : getKemId(expectedType),
          expectedType == NetDevice_None ? 0 : KemIdSize, socket) {}

Qor_OrbNetAbstractPacketWaiter::Qor_OrbNetAbstractPacketWaiter(const std::string& className,
                                                               Type type, const void* prefix,
                                                               size_t prefixLength,
                                                               Qor_TcpSocket* socket)
    : Qor_Object(className), _type(type), _socket(socket) {
    if (!prefix || !prefixLength) return;
    try {
        const char* bytes = static_cast<const char*>(prefix);
        _prefix.assign(bytes, bytes + prefixLength);
    } catch (const std::bad_alloc&) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
    }
}

Qor_OrbNetAbstractPacketWaiter::~Qor_OrbNetAbstractPacketWaiter() {
    if (_stopTcpComWhenDestroyed && _device) _device->stopTcpCommunication();
}

std::string Qor_OrbNetAbstractPacketWaiter::toString() const { return getClassName(); }

bool Qor_OrbNetAbstractPacketWaiter::receive(Qor_ErrorCode& code) { return pReceive(code); }

void Qor_OrbNetAbstractPacketWaiter::processPacket() {
    if (_device) _device->dispatchTcpFrame(this);
}

bool Qor_OrbNetAbstractPacketWaiter::wait(uint64_t timeOutMs) {
    Qor_MutexLocker locker(_mutex);
    _timeOutMs = timeOutMs;
    const Qor_HighResolutionTimer timer;
    _expired = false;
    while (!_received && !_expired && _error == Qor_Error_NoError) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= timeOutMs)
            _expired = true;
        else
            _condition.wait(&_mutex, timeOutMs - elapsed);
    }
    if (_received) {
        _replyMicroSeconds = _timer.getElapsedMicroSeconds();
        return true;
    }
    if (_error != Qor_Error_NoError)
        QOR_SET_ERROR(_error, "");
    else
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
    return false;
}

void Qor_OrbNetAbstractPacketWaiter::reset() {
    Qor_MutexLocker locker(_mutex);
    _data.clear();
    _received = false;
    _expired = false;
    _error = Qor_Error_NoError;
    pReset();
    _timer.reset();
}

void Qor_OrbNetAbstractPacketWaiter::setPacket(const std::vector<uint8_t>& packet) {
    Qor_MutexLocker locker(_mutex);
    _data = packet;
    _received = true;
    processPacket();
    _condition.wakeAll();
}

bool Qor_OrbNetAbstractPacketWaiter::raiseError(Qor_ErrorCode code) {
    Qor_MutexLocker locker(_mutex);
    _error = code;
    _received = false;
    _condition.wakeAll();
    return true;
}

std::vector<uint8_t> Qor_OrbNetAbstractPacketWaiter::getData() const {
    Qor_MutexLocker locker(_mutex);
    return _data;
}

uint64_t Qor_OrbNetAbstractPacketWaiter::getElapsedMicroSeconds() const {
    Qor_MutexLocker locker(_mutex);
    return _replyMicroSeconds;
}

bool Qor_OrbNetAbstractPacketWaiter::hasReceivedPacket() const {
    Qor_MutexLocker locker(_mutex);
    return _received;
}

bool Qor_OrbNetAbstractPacketWaiter::hasExpired() const {
    Qor_MutexLocker locker(_mutex);
    return _expired;
}

void Qor_OrbNetAbstractPacketWaiter::setStopTcpComWhenDestroyed(bool stop) {
    Qor_MutexLocker locker(_mutex);
    _stopTcpComWhenDestroyed = stop;
}

Qor_TcpSocket* Qor_OrbNetAbstractPacketWaiter::getSocket() const {
    return _device ? _device->getWaiterSocket() : _socket;
}

bool Qor_OrbNetAbstractPacketWaiter::peekHead(uint8_t* buffer, size_t size, size_t needed,
                                              size_t& got, Qor_ErrorCode& code) {
    code = Qor_Error_NoError;
    got = 0;
    Qor_TcpSocket* socket = getSocket();
    if (!checkAll() || !socket) return false;
    unsigned received = 0;
    if (!socket->receive(buffer, unsigned(size), received, MSG_PEEK | MSG_DONTWAIT)) {
        code = Qor_GetLastError();
        // Nothing pending (an earlier waiter of the pass took it all) is no
        // error: it must not end this waiter's wait.
        if (code == Qor_Error_Qor_NoDataToRead || code == Qor_Error_TryAgain ||
            code == Qor_Error_System_Network_TimeOut)
            code = Qor_Error_NoError;
        return false;
    }
    got = received;
    return got >= needed;
}

const char* Qor_OrbNetAbstractPacketWaiter::expectedKemId(size_t& compareLength) const {
    if (_device) {
        compareLength = KemIdSize;
        return _device->getKemID();
    }
    compareLength = _prefix.size();
    return _prefix.data();
}

bool Qor_OrbNetAbstractPacketWaiter::familyMatches(const uint8_t* head) const {
    size_t length = 0;
    const char* expected = expectedKemId(length);
    if (!expected || length == 0) return true;
    return std::strncmp(reinterpret_cast<const char*>(head), expected, length) == 0;
}

bool Qor_OrbNetAbstractPacketWaiter::readReply(size_t length, bool single,
                                               std::vector<uint8_t>& reply, Qor_ErrorCode& code) {
    Qor_TcpSocket* socket = getSocket();
    reply.assign(length, 0);
    socket->setBlocking();
    socket->setTimeOut(socketTimeOut(_timeOutMs));
    bool ok = false;
    if (single) {
        // A short read leaves the stream misaligned; the bytes taken are lost.
        unsigned received = 0;
        ok = socket->receive(reply.data(), unsigned(length), received, 0) && received == length;
    } else {
        ok = socket->receiveAll(reply.data(), unsigned(length), 0);
        if (!ok) code = Qor_GetLastError();
    }
    socket->setNonBlocking();
    return ok;
}

bool Qor_OrbNetAbstractPacketWaiter::readAndStore(size_t length, bool single, Qor_ErrorCode& code) {
    std::vector<uint8_t> reply;
    if (!readReply(length, single, reply, code)) return false;
    setPacket(reply);
    return true;
}
