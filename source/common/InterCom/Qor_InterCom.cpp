/*
 * Lets Qor instances on one machine find each other and exchange device states and configurations
 * through datagrams on a shared port. Opening binds the socket, starts the thread and then
 * announces the instance; closing says goodbye, stops the thread and only then deletes the socket.
 * A configuration request lists a reply object under its frame id, sends, waits on that object and
 * takes it out of the table again. Separate locks guard the socket pointer, the pending requests
 * and the table of known instances.
 */
#include "InterCom/Qor_InterCom.h"

#include <cstring>
#include <new>

#include "InterCom/Qor_InterComAnnouncer.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_CallerInside.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_RandomGenerator.h"

namespace {

std::atomic<uint16_t> configuredPort{Qor_InterCom::DefaultPort};

// A random source that keeps answering 0 must not hang the announcer: after this
// many draws the value is mixed from the clock instead.
constexpr int MaxZeroDraws = 16;

// Lets the receive loop look at its termination flag now and then.
constexpr uint16_t ReceiveTimeOutMs = 500;

// Draws are tested after the cast, because a non-zero 64-bit value can become 0 in a narrower
// type: 0x100000000 cast to 32 bits is 0.
template <typename T>
T nonZeroRandom() {
    for (int draw = 0; draw < MaxZeroDraws; ++draw) {
        if (T value = static_cast<T>(Qor_RandomGenerator::rand<unsigned long long>())) return value;
    }
    // Folding the high half into the low one lets both halves count in a 32-bit result. Should
    // that still be 0, 1 is returned, so the result is never 0.
    const uint64_t mixed = Qor_HighResolutionTimer::getTime() * 0x9E3779B97F4A7C15ull;
    const T value = static_cast<T>(mixed ^ (mixed >> 32));
    return value ? value : static_cast<T>(1);
}

// The library object makes its announcer through this once the software is set. Filled here,
// as the library loads, since every program that reaches an announcer links this source.
[[maybe_unused]] const bool announcerFactoryFilled = [] {
    Qor_Qorstack::setInstanceAnnouncerFactory(&Qor_InterComAnnouncer::create);
    return true;
}();

}  // namespace

// Sixteen characters and the terminator; fillHeader sends the sixteen without it.
const char Qor_InterCom::VORN_Id[17] = "HEMBURYWORKS_Qor";

// The broadcast address of the loopback network, which keeps the datagrams on this machine.
const Qor_HostAddress& Qor_InterCom::sendAddress() {
    // Never destroyed: an announcer may still send while statics go away at exit.
    static const Qor_HostAddress* const address = new Qor_HostAddress(127, 255, 255, 255);
    return *address;
}

// An instance copies the port when it opens, so a change does not move one that is already open,
// not even when its socket is rebuilt.
void Qor_InterCom::setPort(uint16_t port) { configuredPort.store(port); }
uint16_t Qor_InterCom::getPort() { return configuredPort.load(); }

Qor_InterCom::Qor_InterCom(Qor_Qorstack& library)
    : Qor_Object("Qor_InterCom"),
      Qor_Thread("Qor_InterCom"),
      _instanceId(nonZeroRandom<uint64_t>()),
      _library(library) {}

// The order matters: waiting requests are released first, then the thread is stopped, and the
// socket goes last because the thread and the wake-up call use it.
Qor_InterCom::~Qor_InterCom() {
    pAbandonRequests();
    pStopBeforeDestruction([this] { pWakeReceiver(); });
    Qor_RWLLocker locker(_socketLock, Qor_ReadWriteLock::Write);
    SafeDeleteAndNull(_socket);
}

void Qor_InterCom::pAbandonRequests() {
    // Set before the table is walked. A request listed earlier is abandoned by the loop, and one
    // that gets the lock later sees the flag and leaves without listing itself.
    _closing = true;
    {
        Qor_RWLLocker locker(&_pendingLock);
        for (auto& pending : _pendingRequests) pending.second->abandon();
    }
    // The pending lock is already released here. A woken caller needs it to remove its entry, so
    // waiting with the lock held would keep that caller from leaving.
    Qor_CallerInside::waitForNone(_requestCallers, RequestCallersLeaveMs);
}

// The thread runs before the announcement goes out, so that answers to it can be received. The
// announcement is an enumerate reply with a fresh frame id, as it answers no request.
bool Qor_InterCom::open() {
    _port = getPort();
    if (!buildUdpSocket()) return false;
    if (!start()) return false;
    return sendEnumerateReply(newTrameId());
}

bool Qor_InterCom::buildUdpSocket() {
    Qor_RWLLocker locker(_socketLock, Qor_ReadWriteLock::Write);
    // An existing socket counts as success, so a repeated call does not bind a second one.
    if (_socket) return true;
    _socket = new (std::nothrow) Qor_UdpSocket(Qor_HostAddress::Ipv4);
    if (!_socket) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    // Every instance binds the same port, so that each receives every datagram.
    if (!_socket->bind(_port, true)) {
        // Saved first, because deleting the socket may replace the last error that the caller is
        // meant to see.
        const Qor_ErrorCode error = getLastError();
        SafeDeleteAndNull(_socket);
        QOR_SET_ERROR(error, "");
        return false;
    }
    _socket->enableBroadcast();
    _socket->setTimeOut(ReceiveTimeOutMs);
    // Without the destination of each datagram every one would be dropped.
    if (!pEnableDestinationInfo()) {
        const Qor_ErrorCode error = getLastError();
        SafeDeleteAndNull(_socket);
        QOR_SET_ERROR(error, "");
        return false;
    }
    return true;
}

// The write lock is released before buildUdpSocket takes it again. A send that falls in between
// finds no socket and fails with an internal error.
bool Qor_InterCom::reBuildUdpSocket() {
    {
        Qor_RWLLocker locker(_socketLock, Qor_ReadWriteLock::Write);
        if (_socket) _socket->close();
        SafeDeleteAndNull(_socket);
    }
    return buildUdpSocket();
}

// Shuts the socket down without deleting it, so a thread blocked in a receive returns while the
// object it uses still exists.
void Qor_InterCom::pWakeReceiver() {
    Qor_RWLLocker locker(&_socketLock);
    if (_socket && _socket->isValidSocket()) _socket->shutdown(true, true);
}

// The termination request comes before both wake-ups; a thread woken earlier could find nothing to
// stop for and block again. The wait is skipped if the thread was never asked to start.
void Qor_InterCom::pStopReceiving() {
    terminate();
    interrupSleep();
    pWakeReceiver();
    if (isStartAsked()) waitFor();
}

// The closing message needs the socket, so it is sent first. The socket is deleted only after the
// thread has ended. A second call finds no socket, sends nothing and still returns true.
bool Qor_InterCom::close() {
    if (hasSocket()) sendQorClose();
    pStopReceiving();
    Qor_RWLLocker locker(_socketLock, Qor_ReadWriteLock::Write);
    if (_socket && _socket->isValidSocket()) _socket->close();
    SafeDeleteAndNull(_socket);
    return true;
}

bool Qor_InterCom::hasSocket() const {
    Qor_RWLLocker locker(&_socketLock);
    return _socket != nullptr;
}

bool Qor_InterCom::requireSocket() const {
    if (hasSocket()) return true;
    QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
    return false;
}

// Draws again while the id belongs to a pending request. The lock is gone on return, so the id is
// not reserved, and pRequestConfiguration checks it once more under the write lock.
uint32_t Qor_InterCom::newTrameId() {
    for (;;) {
        const uint32_t frameId = nonZeroRandom<uint32_t>();
        Qor_RWLLocker locker(&_pendingLock);
        if (!_pendingRequests.count(frameId)) return frameId;
    }
}

void Qor_InterCom::fillHeader(PacketHeader& header, OpCode opCode, uint32_t frameId) const {
    std::memset(header.identifier, 0, sizeof header.identifier);
    std::memcpy(header.identifier, VORN_Id, 16);
    header.constant18 = 18;
    header.constant1 = 1;
    header.instanceId = _instanceId;
    header.frameId = frameId;
    header.opCode = opCode;
}

namespace {

// Pads with zeros and cuts what does not fit. In a field of 4, "ab" becomes a, b, 0, 0, and
// "abcde" becomes "abcd" without a terminator, so a reader must go by the field width.
void copyText(char* field, size_t width, const std::string& text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

}  // namespace

bool Qor_InterCom::send(const void* datagram, unsigned length) {
    // Held until sendTo returns, so that closing or rebuilding, which need the write lock, cannot
    // delete the socket during the transfer.
    Qor_RWLLocker locker(&_socketLock);
    if (!_socket) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    return _socket->sendTo(datagram, length, sendAddress(), _port);
}

bool Qor_InterCom::sendEnumerate() {
    PacketHeader header{};
    fillHeader(header, OpEnumerateQorInstance, newTrameId());
    return send(&header, sizeof header);
}

bool Qor_InterCom::enumerate() {
    sendEnumerate();
    return true;
}

bool Qor_InterCom::sendEnumerateReply(uint32_t frameId) {
    EnumerateQorInstanceReplyDatagram reply{};
    fillHeader(reply.header, OpEnumerateQorInstanceReply, frameId);
    reply.softwareCode = static_cast<uint32_t>(_library.getSoftware());
    copyText(reply.softwareName, sizeof reply.softwareName, _library.getSoftwareName());
    return send(&reply, sizeof reply);
}

bool Qor_InterCom::sendQorClose() {
    PacketHeader header{};
    fillHeader(header, OpQorClose, newTrameId());
    return send(&header, sizeof header);
}

bool Qor_InterCom::isTableEmpty() const {
    Qor_RWLLocker locker(&_instancesLock);
    return _instances.empty();
}

// False also covers the case that no other instance is known; nothing is sent then and no error is
// set here.
bool Qor_InterCom::sendNewDeviceStatus(Qor_DeviceState state, const std::string& uid) {
    if (!requireSocket()) return false;
    if (isTableEmpty()) return false;
    DeviceStateChangeDatagram datagram{};
    fillHeader(datagram.header, OpDevicestateChange, newTrameId());
    copyText(datagram.uid, sizeof datagram.uid, uid);
    datagram.deviceState = static_cast<uint16_t>(state);
    return send(&datagram, sizeof datagram);
}

bool Qor_InterCom::askCloseDeviceInOtherInstance(const std::string& uid) {
    if (!requireSocket()) return false;
    // With no other instance known, nobody else can be asked to release the device, so the request
    // counts as done. sendNewDeviceStatus answers false in the same situation.
    if (isTableEmpty()) return true;
    AskDeviceCloseDatagram datagram{};
    fillHeader(datagram.header, OpAskDeviceClose, newTrameId());
    copyText(datagram.uid, sizeof datagram.uid, uid);
    return send(&datagram, sizeof datagram);
}

bool Qor_InterCom::getDeviceConfigurationByUid(const std::string& uid, uint64_t& instanceId,
                                               std::vector<uint8_t>& configuration,
                                               uint64_t timeoutMs) {
    return pRequestConfiguration(OpGetDeviceConfigurationByUid, uid, instanceId, configuration,
                                 timeoutMs);
}

bool Qor_InterCom::getDeviceConfigurationByUsbPath(const std::string& path, uint64_t& instanceId,
                                                   std::vector<uint8_t>& configuration,
                                                   uint64_t timeoutMs) {
    return pRequestConfiguration(OpGetDeviceConfigurationByPath, path, instanceId, configuration,
                                 timeoutMs);
}

// Sends one request and blocks until its reply is complete, abandoned or out of time. The instance
// id is written only on success, whereas the configuration is emptied before sending and may hold
// a part of the data after a failure.
bool Qor_InterCom::pRequestConfiguration(OpCode opCode, const std::string& key,
                                         uint64_t& instanceId, std::vector<uint8_t>& configuration,
                                         uint64_t timeoutMs) {
    // Counts this caller for the whole call, which is what pAbandonRequests waits on before the
    // object is taken apart.
    const Qor_CallerInside inside(_requestCallers);
    if (_closing.load() || isTableEmpty()) return false;
    if (!requireSocket()) return false;
    const uint32_t frameId = newTrameId();
    // The uid and the path requests share one layout.
    DeviceConfigurationByUidDatagram request{};
    fillHeader(request.header, opCode, frameId);
    copyText(request.uid, sizeof request.uid, key);
    // Chunks land at their offsets: stale bytes of the caller must not survive.
    configuration.clear();
    // Lives on this stack and writes into the caller's vector, so its entry must leave the table
    // before the function returns.
    GetDeviceConfigurationReply reply(configuration);
    {
        Qor_RWLLocker locker(_pendingLock, Qor_ReadWriteLock::Write);
        if (_pendingRequests.count(frameId)) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
            return false;
        }
        // Listed under the lock the closing abandons the list under, so none is missed.
        if (_closing.load()) return false;
        // Listed before the datagram is sent, since an answer could otherwise arrive before there
        // is an entry for its frame id.
        _pendingRequests[frameId] = &reply;
    }
    // A failed send skips the wait but still runs through the removal below.
    bool replied = send(&request, sizeof request);
    if (replied) replied = reply.waitReplied(timeoutMs);
    {
        // Taken after every chunk being stored has been: the reply is never touched
        // once it is out of the table.
        Qor_RWLLocker locker(_pendingLock, Qor_ReadWriteLock::Write);
        _pendingRequests.erase(frameId);
    }
    if (replied) instanceId = reply.getInstanceID();
    return replied;
}

unsigned int Qor_InterCom::getQorInstanceCount() const {
    Qor_RWLLocker locker(&_instancesLock);
    return static_cast<unsigned int>(_instances.size());
}

// Returns a copy, which stays usable after the lock is released. The table may change between
// getQorInstanceCount and this call, so an index can name another instance or be past the end,
// which gives a default instance.
Qor_InterCom::QorInstance Qor_InterCom::getQorInstance(unsigned int index) const {
    Qor_RWLLocker locker(&_instancesLock);
    if (index >= _instances.size()) return QorInstance();
    auto entry = _instances.begin();
    std::advance(entry, index);
    return entry->second;
}

Qor_InterCom::QorInstance Qor_InterCom::getQorInstanceById(uint64_t instanceId) const {
    // A look-up never adds: a table entry stands only for an instance that announced itself.
    Qor_RWLLocker locker(&_instancesLock);
    auto found = _instances.find(instanceId);
    return found == _instances.end() ? QorInstance() : found->second;
}

// A null listener is dropped here, since the emit methods call member functions through what the
// list holds.
void Qor_InterCom::addInterComListerner(InterComListener* listener) {
    if (listener) _listeners.addListener(listener);
}

void Qor_InterCom::removeInterComListener(InterComListener* listener) {
    _listeners.removeListener(listener);
}

void Qor_InterCom::emitNewQorInstance(const QorInstance& instance) {
    _listeners.emitListener(&InterComListener::onNewQorInstance, instance);
}

void Qor_InterCom::emitCloseQorInstance(const QorInstance& instance) {
    _listeners.emitListener(&InterComListener::onCloseQorInstance, instance);
}
