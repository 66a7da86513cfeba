// The announcer's receive thread and its handlers of the other instances' datagrams.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <ctime>

#include "InterCom/Qor_InterCom.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_RWLLocker.h"

namespace {

// The Orb device layer's own reader from the start: every instance serves its devices.
std::atomic<Qor_InterCom::RawConfigurationReader> rawConfigurationReader{
    &Qor_InterCom::readOrbConfiguration};

uint64_t systemSeconds() { return static_cast<uint64_t>(std::time(nullptr)); }

// Atomic because setWallClock may swap the function while the receive thread is stamping an entry.
std::atomic<Qor_InterCom::WallClock> wallClock{&systemSeconds};

// Handlers never wait for the library's locks: they try this often, this far apart.
constexpr int LockAttempts = 10;
constexpr uint64_t LockRetryPauseMs = 100;

// After an unexpected receive error, so that a lasting one does not spin the thread.
constexpr uint64_t ReceiveErrorPauseMs = 100;

// Smallest size accepted for each op code, so that readRecord always finds a whole record: 114
// bytes for an enumeration reply, 454 for a configuration chunk, 46 for a bare header. Longer
// datagrams pass and their extra bytes are ignored. The three requests that share one case all
// have 174-byte records; a change to one of those layouts needs its own case here.
unsigned minimumLength(uint16_t opCode) {
    switch (opCode) {
        case Qor_InterCom::OpEnumerateQorInstanceReply:
            return sizeof(Qor_InterCom::EnumerateQorInstanceReplyDatagram);
        case Qor_InterCom::OpGetDeviceConfigurationByUid:
        case Qor_InterCom::OpGetDeviceConfigurationByPath:
        case Qor_InterCom::OpAskDeviceClose:
            return sizeof(Qor_InterCom::DeviceConfigurationByUidDatagram);
        case Qor_InterCom::OpGetDeviceConfigurationReply:
            return sizeof(Qor_InterCom::DeviceConfigurationReplyDatagram);
        case Qor_InterCom::OpDevicestateChange:
            return sizeof(Qor_InterCom::DeviceStateChangeDatagram);
        default:
            return sizeof(Qor_InterCom::PacketHeader);
    }
}

// The record at the start of the datagram; the caller has checked its length.
template <typename T>
T readRecord(const std::vector<uint8_t>& datagram) {
    // Zeroed first and copied by the smaller of the two sizes, so a short buffer would leave zero
    // fields rather than read past its end.
    T record{};
    std::memcpy(&record, datagram.data(), std::min(sizeof record, datagram.size()));
    return record;
}

// The width bounds the search for the zero: a 64-character software name fills its field without a
// terminator and is still read whole, without running on into the next bytes.
std::string readText(const char* field, size_t width) {
    return std::string(field, strnlen(field, width));
}

}  // namespace

void Qor_InterCom::setRawConfigurationReader(RawConfigurationReader reader) {
    rawConfigurationReader.store(reader ? reader : &Qor_InterCom::readOrbConfiguration);
}

void Qor_InterCom::setWallClock(WallClock clock) {
    wallClock.store(clock ? clock : &systemSeconds);
}

// Receives and dispatches one datagram per turn until termination is asked for, then returns null;
// a missing socket ends the thread with 1 instead.
void* Qor_InterCom::run() {
    std::vector<uint8_t> datagram;
    Qor_HostAddress sender;
    Qor_HostAddress destination;
    for (;;) {
        if (isTerminating()) return nullptr;
        bool received = false;
        {
            // The lock covers the receive alone. It is released before dispatching and before
            // reBuildUdpSocket, so neither runs while this thread still holds the socket lock.
            Qor_RWLLocker locker(&_socketLock);
            if (!_socket) return reinterpret_cast<void*>(1);
            received = pReceive(datagram, sender, destination);
        }
        if (received) {
            dispatchDatagram(datagram, sender, destination);
            continue;
        }
        const Qor_ErrorCode error = getLastError();
        switch (error) {
            // These outcomes need no repair: the loop just turns, which brings it back to the
            // termination check.
            case Qor_Error_System_Network_TimeOut:
            case Qor_Error_Interrupted:
            case Qor_Error_OperationNotPermitted:
                break;
            // The descriptor is no longer valid, so the socket is built again. The result is not
            // looked at here: if no socket is left, the next turn finds _socket null and ends the
            // thread.
            case Qor_Error_System_BadFileNumber:
                reBuildUdpSocket();
                break;
            default:
                QOR_ERROR_LINE(this, "receive error " << static_cast<int>(error));
                Qor_LoadSystemError(false);
                interruptableSleep(ReceiveErrorPauseMs);
                break;
        }
    }
}

void Qor_InterCom::dispatchDatagram(const std::vector<uint8_t>& datagram,
                                    const Qor_HostAddress& sender,
                                    const Qor_HostAddress& destination) {
    // Must come first: the identifier comparison and the header copy below both rely on these 46
    // bytes being there.
    if (datagram.size() < sizeof(PacketHeader)) return;
    // The socket listens on every address of the machine: what did not travel over
    // loopback, both ways, comes from or went to a network and is not an instance's.
    if (!sender.isLoopbackAddress() || !destination.isLoopbackAddress()) return;
    // Compares only the first 16 of the identifier's 24 bytes; the padding and the two header
    // constants are not checked.
    if (std::memcmp(datagram.data(), VORN_Id, 16) != 0) return;
    const PacketHeader header = readRecord<PacketHeader>(datagram);
    if (header.opCode < OpEnumerateQorInstance || header.opCode > OpAskDeviceClose) return;
    if (datagram.size() < minimumLength(header.opCode)) return;
    // Handled ahead of the own-id filter. This instance's own close notice does no harm there,
    // since its own enumeration replies are filtered out below and so never put its id in the
    // table.
    if (header.opCode == OpQorClose) {
        dispatchOpQorClose(header);
        return;
    }
    // Everything else this instance sent itself is of no interest to it.
    if (header.instanceId == _instanceId) return;
    switch (header.opCode) {
        case OpEnumerateQorInstance:
            // The asker's frame id is passed on, so that the answer can carry the number of the
            // question.
            sendEnumerateReply(header.frameId);
            break;
        case OpEnumerateQorInstanceReply:
            dispatchOpEnumerateQorInstanceReply(datagram, sender);
            break;
        case OpGetDeviceConfigurationByUid:
            dispatchOpGetDeviceConfigurationByUid(datagram);
            break;
        case OpGetDeviceConfigurationByPath:
            dispatchOpGetDeviceConfigurationByPath(datagram);
            break;
        case OpGetDeviceConfigurationReply:
            dispatchOpGetDeviceConfigurationReply(datagram);
            break;
        case OpDevicestateChange:
            dispatchOpDevicestateChange(datagram);
            break;
        case OpAskDeviceClose:
            dispatchOpAskDeviceClose(datagram);
            break;
        default:
            break;
    }
}

void Qor_InterCom::dispatchOpEnumerateQorInstanceReply(const std::vector<uint8_t>& datagram,
                                                       const Qor_HostAddress& sender) {
    const auto reply = readRecord<EnumerateQorInstanceReplyDatagram>(datagram);
    Qor_RWLLocker locker(_instancesLock, Qor_ReadWriteLock::Write);
    // Taken before operator[] below creates the entry; it decides both whether room must be made
    // and whether listeners are told. A known instance is only refreshed, even when the table is
    // full.
    const bool known = _instances.count(reply.header.instanceId) != 0;
    if (!known && _instances.size() >= MaxInstances) {
        // Not by the last-seen time: with the clock set back, the instances heard since would
        // look the oldest and go first, and within a second the order is lost.
        const auto heard = [this](uint64_t id) {
            const auto found = _heard.find(id);
            return found == _heard.end() ? uint64_t(0) : found->second;
        };
        // Picks the entry with the smallest reply number. If A was last heard at reply 7, B at 9
        // and A again at 12, B goes first. An entry without a number counts as 0 and goes before
        // all numbered ones.
        auto oldest = std::min_element(
            _instances.begin(), _instances.end(),
            [&](const auto& a, const auto& b) { return heard(a.first) < heard(b.first); });
        // Copied because the listeners get the record after its entry is erased. The number in
        // _heard is erased first, while the iterator that supplies the key is still valid.
        const QorInstance gone = oldest->second;
        _heard.erase(oldest->first);
        _instances.erase(oldest);
        emitCloseQorInstance(gone);
    }
    // The counter is raised before use, so the first reply gets 1 and 0 stays free for entries
    // never numbered.
    _heard[reply.header.instanceId] = ++_replies;
    QorInstance& entry = _instances[reply.header.instanceId];
    entry.address = sender;
    entry.softwareName = readText(reply.softwareName, sizeof reply.softwareName);
    entry.softwareCode = static_cast<Qor_SoftwareCode>(reply.softwareCode);
    entry.lastSeen = wallClock.load()();
    entry.instanceId = reply.header.instanceId;
    if (!known) emitNewQorInstance(entry);
}

// Removes the sender from both maps under one write lock and tells the listeners. A repeated
// notice, or one from an instance never listed, finds nothing and is ignored.
void Qor_InterCom::dispatchOpQorClose(const PacketHeader& header) {
    Qor_RWLLocker locker(_instancesLock, Qor_ReadWriteLock::Write);
    auto found = _instances.find(header.instanceId);
    if (found == _instances.end()) return;
    const QorInstance closed = found->second;
    _heard.erase(found->first);
    _instances.erase(found);
    emitCloseQorInstance(closed);
}

template <typename Handler>
void Qor_InterCom::pWithLockedDevices(bool wholeTree, Handler handler) {
    // Ten failed tries with a 100 ms pause after each take about a second, during which this
    // thread receives nothing. The handler is then dropped silently, so callers must not count on
    // it having run.
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        // The library's own mutex alone is enough for a look-up by uid; it is tried,
        // never waited for, so that a library being destroyed cannot hold this thread.
        const bool locked =
            wholeTree ? _library.tryLockAll() : static_cast<Qor_Mutex&>(_library).tryLock();
        if (locked) {
            handler();
            if (wholeTree)
                _library.unlockAll();
            else
                static_cast<Qor_Mutex&>(_library).unlock();
            return;
        }
        if (!interruptableSleep(LockRetryPauseMs)) return;
    }
}

// Sends the device's record as numbered chunks under the asker's frame id; the caller holds the
// library's lock so that the device stays valid. An unknown device gets no answer, which leaves
// the reply to an instance that knows it.
void Qor_InterCom::pAnswerConfiguration(Qor_Device* device, uint32_t frameId) {
    RawConfigurationReader reader = rawConfigurationReader.load();
    if (!device || !reader) return;
    std::vector<uint8_t> configuration;
    const RawConfigurationResult result = reader(device, configuration);
    if (result == NotAnOrbDevice) return;
    // A failed read is still answered, with one chunk of length zero, so the asker need not wait
    // for its time-out. Clearing drops whatever the reader had already stored.
    if (result == RawConfigurationReadFailed) configuration.clear();
    // The other program gets the settings, never one of the device's passwords.
    blankConfigurationPasswords(device, configuration);
    const size_t chunkSize = GetDeviceConfigurationReply::ChunkSize;
    // Rounds up: with chunks of 400 bytes, a 1000-byte record makes 1000 / 400 = 2 full chunks
    // plus one for the remaining 200. A successful read of an empty record gives 0, and nothing is
    // sent.
    const size_t count =
        result == RawConfigurationReadFailed
            ? 1
            : configuration.size() / chunkSize + (configuration.size() % chunkSize ? 1 : 0);
    // A record larger than any instance accepts gets no answer; the request ends by
    // its time-out.
    if (count > GetDeviceConfigurationReply::MaxChunkCount) return;
    for (size_t index = 0; index < count; ++index) {
        // Zeroed for each chunk, so the unused tail of a short last chunk goes out as zeros and
        // not as leftover memory.
        DeviceConfigurationReplyDatagram chunk{};
        fillHeader(chunk.header, OpGetDeviceConfigurationReply, frameId);
        chunk.deviceState = static_cast<uint16_t>(device->getDeviceState());
        chunk.chunkIndex = static_cast<uint16_t>(index);
        chunk.chunkCount = static_cast<uint16_t>(count);
        // For 1000 bytes in chunks of 400, index 2 starts at 800 and takes the smaller of 400 and
        // 200. After a failed read the record is empty, so offset 0 is not below size 0 and the
        // length is 0.
        const size_t offset = index * chunkSize;
        const size_t length =
            offset < configuration.size() ? std::min(chunkSize, configuration.size() - offset) : 0;
        chunk.dataLength = static_cast<uint16_t>(length);
        if (length) std::memcpy(chunk.data, configuration.data() + offset, length);
        // The full 454 bytes are sent even for a short chunk, because the receiver drops anything
        // smaller than the whole record.
        send(&chunk, sizeof chunk);
    }
}

void Qor_InterCom::dispatchOpGetDeviceConfigurationByUid(const std::vector<uint8_t>& datagram) {
    const auto request = readRecord<DeviceConfigurationByUidDatagram>(datagram);
    const std::string uid = readText(request.uid, sizeof request.uid);
    pWithLockedDevices(
        false, [&] { pAnswerConfiguration(_library.getDevice(uid), request.header.frameId); });
}

void Qor_InterCom::dispatchOpGetDeviceConfigurationByPath(const std::vector<uint8_t>& datagram) {
    // Checked before any lock is tried, so a running enumeration does not cost this thread the
    // retry pauses; the asker simply gets no answer.
    if (_library.isEnumerating()) return;
    const auto request = readRecord<DeviceConfigurationByPathDatagram>(datagram);
    const std::string path = readText(request.path, sizeof request.path);
    pWithLockedDevices(true, [&] {
        pAnswerConfiguration(_library.getDeviceByPath(path), request.header.frameId);
    });
}

void Qor_InterCom::dispatchOpGetDeviceConfigurationReply(const std::vector<uint8_t>& datagram) {
    const auto chunk = readRecord<DeviceConfigurationReplyDatagram>(datagram);
    // The length comes from the sender, so it is checked before the chunk reaches the request that
    // collects the data.
    if (chunk.dataLength > GetDeviceConfigurationReply::ChunkSize) return;
    // Held until the chunk has been added, so that the request found cannot be taken out of the
    // table meanwhile by a thread that needs the write lock.
    Qor_RWLLocker locker(&_pendingLock);
    auto found = _pendingRequests.find(chunk.header.frameId);
    // Replies are broadcast, so chunks meant for another instance arrive here too, as do chunks
    // for a request that has already ended. Neither has an entry.
    if (found == _pendingRequests.end()) return;
    if (auto* request = dynamic_cast<GetDeviceConfigurationReply*>(found->second))
        request->addDeviceConfigurationReplyDatagram(chunk, chunk.header.instanceId);
}

// Mirrors another instance's use of a device in the local state, moving only between Closed and
// BusyByAnotherApp. A device this instance has open itself is in neither state and keeps its own.
void Qor_InterCom::dispatchOpDevicestateChange(const std::vector<uint8_t>& datagram) {
    if (_library.isEnumerating()) return;
    const auto notice = readRecord<DeviceStateChangeDatagram>(datagram);
    const std::string uid = readText(notice.uid, sizeof notice.uid);
    const auto received = static_cast<Qor_DeviceState>(notice.deviceState);
    pWithLockedDevices(true, [&] {
        Qor_Device* device = _library.getDevice(uid);
        if (!device) return;
        const Qor_DeviceState local = device->getDeviceState();
        switch (received) {
            // The other instance let go of the device. Only a device marked busy becomes Closed
            // again.
            case Qor_DeviceState_Closed:
                if (local == Qor_DeviceState_BusyByAnotherApp)
                    device->setDeviceState(Qor_DeviceState_Closed);
                break;
            // In all these states the other instance holds the device, even if it is not fully
            // usable there, so a locally closed device is marked busy.
            case Qor_DeviceState_OpenNotInitialized:
            case Qor_DeviceState_NeedFirmwareUpgrade:
            case Qor_DeviceState_NeedFirmwareDowngrade:
            case Qor_DeviceState_Open:
            case Qor_DeviceState_OpenPartial:
                if (local == Qor_DeviceState_Closed)
                    device->setDeviceState(Qor_DeviceState_BusyByAnotherApp);
                break;
            default:
                break;
        }
    });
}

// Closes the device if this instance's library has one with that uid; otherwise nothing happens.
// No reply is sent from here, whatever the outcome.
void Qor_InterCom::dispatchOpAskDeviceClose(const std::vector<uint8_t>& datagram) {
    const auto request = readRecord<AskDeviceCloseDatagram>(datagram);
    const std::string uid = readText(request.uid, sizeof request.uid);
    pWithLockedDevices(true, [&] {
        if (Qor_Device* device = _library.getDevice(uid))
            device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    });
}
