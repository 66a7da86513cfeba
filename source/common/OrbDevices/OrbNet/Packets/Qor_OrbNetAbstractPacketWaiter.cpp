#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetWaiterDevice.h"
#include "Runtime/Qor_MutexLocker.h"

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

bool Qor_OrbNetAbstractPacketWaiter::receive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) {
    code = Qor_Error_NoError;
    return pReceive(stream, code);
}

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

bool Qor_OrbNetAbstractPacketWaiter::peekHead(Qor_OrbNetStreamBuffer& stream, uint8_t* buffer,
                                              size_t size) {
    if (!checkAll() || !getSocket()) return false;
    // Too few bytes make the stream wait for the rest only while they may still begin a frame of
    // this waiter: the start of a reply cut short would otherwise hold every later reply shorter
    // than this waiter's head until their waiters gave up.
    if (stream.size() < size && !pMayBeginFrame(stream)) return false;
    return stream.peek(buffer, size);
}

bool Qor_OrbNetAbstractPacketWaiter::pMayBeginFrame(const Qor_OrbNetStreamBuffer& stream) const {
    uint8_t bytes[KemIdSize + 2] = {};
    const size_t count = stream.peekSome(bytes, sizeof(bytes));
    const std::string_view lead = leadingBytes();
    if (!lead.empty() && std::memcmp(bytes, lead.data(), std::min(count, lead.size())) != 0)
        return false;
    const int32_t opCode = leadingOpCode();
    if (opCode < 0) return true;
    return (count <= KemIdSize || bytes[KemIdSize] == uint8_t(opCode)) &&
           (count <= KemIdSize + 1 || bytes[KemIdSize + 1] == uint8_t(opCode >> 8));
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

std::string_view Qor_OrbNetAbstractPacketWaiter::familyLead() const {
    size_t length = 0;
    const char* expected = expectedKemId(length);
    if (!expected || length == 0) return {};
    const void* zero = std::memchr(expected, 0, length);
    if (zero) length = size_t(static_cast<const char*>(zero) - expected) + 1;
    return {expected, length};
}

bool Qor_OrbNetAbstractPacketWaiter::takeReply(Qor_OrbNetStreamBuffer& stream, size_t length,
                                               std::vector<uint8_t>& reply) {
    // The full time-out, however long: an erase is acknowledged after up to 480 s.
    return stream.take(length, reply, _timeOutMs);
}

bool Qor_OrbNetAbstractPacketWaiter::takeAndStore(Qor_OrbNetStreamBuffer& stream, size_t length) {
    std::vector<uint8_t> reply;
    if (!takeReply(stream, length, reply)) return false;
    setPacket(reply);
    return true;
}
