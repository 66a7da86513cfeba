#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"

#include <netinet/in.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "Network/Qor_UdpSocket.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"
#include "Qor_SocketPlateform.h"
#include "Runtime/Qor_Object.h"

namespace {

thread_local Qor_OrbNetDatagramBatch* tActive = nullptr;

// One system call carries at most this many datagrams.
constexpr size_t kPerCall = 64;

#ifdef UDP_SEGMENT
// Datagrams of one length to one peer go as one buffer the kernel cuts into them (UDP
// segmentation): one pass through the stack instead of one each. Every kernel takes 64
// segments; the whole stays under an IP packet's size.
constexpr size_t kMaxSegments = 64;
constexpr size_t kMaxSegmentedBytes = 65000;
#endif

// Places whose link refused a cut run (a segment longer than its MTU), for every batch of
// the process: their runs go uncut until the refusal is old, then a cut is tried again, as
// the link may have changed. Bounded: the oldest refusal makes room.
struct Refusal {
    const Qor_UdpSocket* socket;
    uint32_t address;
    uint16_t port;
    std::chrono::steady_clock::time_point until;
};
constexpr auto kRefusalLife = std::chrono::seconds(10);
constexpr size_t kMaxRefusals = 256;
std::mutex gRefusalsMutex;
std::vector<Refusal> gRefusals;
// Kept beside the list: a tick on links that refuse nothing asks no lock and no clock.
std::atomic<size_t> gRefusalCount{0};

bool samePlace(const Refusal& r, const Qor_UdpSocket* socket, uint32_t address, uint16_t port) {
    return r.socket == socket && r.address == address && r.port == port;
}

}  // namespace

bool Qor_OrbNetDatagramBatch::segmentsRefusedTo(const Qor_UdpSocket* socket,
                                                const Qor_HostAddress& address, uint16_t port) {
    if (gRefusalCount.load(std::memory_order_relaxed) == 0 || !address.isIpv4()) return false;
    const uint32_t ipv4 = address.toIPv4Address();
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> lock(gRefusalsMutex);
    std::erase_if(gRefusals, [now](const Refusal& r) { return r.until <= now; });
    gRefusalCount.store(gRefusals.size(), std::memory_order_relaxed);
    return std::any_of(gRefusals.begin(), gRefusals.end(),
                       [&](const Refusal& r) { return samePlace(r, socket, ipv4, port); });
}

void Qor_OrbNetDatagramBatch::pRefuseSegments(const Qor_UdpSocket* socket, size_t target) {
    Target& refused = _targets[target];
    for (Target& t : _targets)
        if (t.port == refused.port && t.address == refused.address) t.segmentsRefused = true;
    if (!refused.address.isIpv4()) return;
    const uint32_t ipv4 = refused.address.toIPv4Address();
    const Refusal entry{socket, ipv4, refused.port,
                        std::chrono::steady_clock::now() + kRefusalLife};
    const std::lock_guard<std::mutex> lock(gRefusalsMutex);
    auto known = std::find_if(gRefusals.begin(), gRefusals.end(), [&](const Refusal& r) {
        return samePlace(r, socket, ipv4, entry.port);
    });
    if (known != gRefusals.end()) {
        *known = entry;
        return;
    }
    if (gRefusals.size() >= kMaxRefusals)
        gRefusals.erase(
            std::min_element(gRefusals.begin(), gRefusals.end(),
                             [](const Refusal& a, const Refusal& b) { return a.until < b.until; }));
    gRefusals.push_back(entry);
    gRefusalCount.store(gRefusals.size(), std::memory_order_relaxed);
}

Qor_OrbNetDatagramBatch::Qor_OrbNetDatagramBatch() : _outer(tActive) { tActive = this; }

Qor_OrbNetDatagramBatch::~Qor_OrbNetDatagramBatch() {
    flush();
    tActive = _outer;
}

Qor_OrbNetDatagramBatch* Qor_OrbNetDatagramBatch::active() { return tActive; }

namespace {
// The same IPv4 place (the library's addresses are IPv4; any other is never the same).
bool samePlace(const Qor_HostAddress& a, const Qor_HostAddress& b) {
    return a.isIpv4() && b.isIpv4() && a.toIPv4Address() == b.toIPv4Address();
}
}  // namespace

bool Qor_OrbNetDatagramBatch::add(Qor_UdpSocket* socket, const void* bytes, uint32_t length,
                                  const Qor_HostAddress& address, uint16_t port,
                                  Qor_OrbNetDmxUniverse* universe, const void* source) {
    const size_t at = bytes ? place(socket, length, address, port, universe, source) : pRefused();
    if (at == npos) return false;
    std::memcpy(room(at), bytes, length);
    return true;
}

bool Qor_OrbNetDatagramBatch::addToLastTarget(const void* source, Qor_UdpSocket* socket,
                                              const void* bytes, uint32_t length,
                                              Qor_OrbNetDmxUniverse* universe) {
    const size_t at = bytes ? placeToLastTarget(source, socket, length, universe) : npos;
    if (at == npos) return false;
    std::memcpy(room(at), bytes, length);
    return true;
}

size_t Qor_OrbNetDatagramBatch::place(Qor_UdpSocket* socket, uint32_t length,
                                      const Qor_HostAddress& address, uint16_t port,
                                      Qor_OrbNetDmxUniverse* universe, const void* source) {
    if (!socket || length == 0 || !universe) return pRefused();
    if (_targets.empty() || _targets.back().port != port ||
        !samePlace(_targets.back().address, address) || _targets.back().source != source)
        _targets.push_back({address, port, source, segmentsRefusedTo(socket, address, port)});
    return pQueue(socket, length, _targets.size() - 1, universe);
}

size_t Qor_OrbNetDatagramBatch::placeToLastTarget(const void* source, Qor_UdpSocket* socket,
                                                  uint32_t length,
                                                  Qor_OrbNetDmxUniverse* universe) {
    if (!source || !socket || length == 0 || !universe || _entries.empty() ||
        _entries.back().socket != socket || _targets[_entries.back().target].source != source)
        return npos;
    return pQueue(socket, length, _entries.back().target, universe);
}

size_t Qor_OrbNetDatagramBatch::pRefused() {
    QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
    return npos;
}

void Qor_OrbNetDatagramBatch::takeBack(size_t count) {
    count = std::min(count, _entries.size());
    if (count == 0) return;
    _used = _entries[_entries.size() - count].offset;
    _entries.resize(_entries.size() - count);
}

size_t Qor_OrbNetDatagramBatch::pQueue(Qor_UdpSocket* socket, uint32_t length, size_t target,
                                       Qor_OrbNetDmxUniverse* universe) {
    // Room for a call's worth at once: growing copies every queued byte each time.
    if (_entries.empty()) _entries.reserve(kPerCall);
    if (_capacity - _used < length) {
        const size_t capacity =
            std::max({_capacity * 2, _used + length, std::min<size_t>(kPerCall * length, 65536)});
        auto grown = std::make_unique_for_overwrite<uint8_t[]>(capacity);
        if (_used) std::memcpy(grown.get(), _bytes.get(), _used);
        _bytes = std::move(grown);
        _capacity = capacity;
    }
    const size_t offset = _used;
    _used += length;
    _entries.push_back({socket, offset, length, target, universe});
    return offset;
}

size_t Qor_OrbNetDatagramBatch::pRunEnd(size_t first, [[maybe_unused]] size_t last) const {
    size_t end = first + 1;
#ifdef UDP_SEGMENT
    const Entry& head = _entries[first];
    const auto sameTarget = [this](size_t a, size_t b) {
        return a == b || (_targets[a].port == _targets[b].port &&
                          samePlace(_targets[a].address, _targets[b].address));
    };
    while (!_segmentsRefused && !_targets[head.target].segmentsRefused && end < last &&
           end - first < kMaxSegments && (end - first + 1) * head.length <= kMaxSegmentedBytes &&
           _entries[end].length == head.length && sameTarget(_entries[end].target, head.target))
        ++end;
#endif
    return end;
}

size_t Qor_OrbNetDatagramBatch::pSend(size_t first, size_t last) {
    Qor_UdpSocket* socket = _entries[first].socket;
    if (!socket->isValidSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, std::string());
        return 0;
    }
    // Each message one datagram, or a run of them cut by the kernel; `ends` maps messages
    // back to entries.
    sockaddr_storage targets[kPerCall];
    iovec parts[kPerCall];
    mmsghdr messages[kPerCall] = {};
    size_t ends[kPerCall];
    alignas(cmsghdr) uint8_t controls[kPerCall][CMSG_SPACE(sizeof(uint16_t))] = {};
    size_t count = 0;
    for (size_t at = first; at < last; ++count) {
        const Entry& entry = _entries[at];
        const Target& target = _targets[entry.target];
        if (!target.address.isValid()) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
            break;
        }
        if (!Qor_Socket::toConnectionAddress(targets[count], target.address, target.port)) break;
        const size_t end = pRunEnd(at, last);
        parts[count] = {_bytes.get() + entry.offset, entry.length * (end - at)};
        msghdr& header = messages[count].msg_hdr;
        header.msg_name = &targets[count];
        header.msg_namelen = sizeof(sockaddr_in);
        header.msg_iov = &parts[count];
        header.msg_iovlen = 1;
#ifdef UDP_SEGMENT
        if (end - at > 1) {
            header.msg_control = controls[count];
            header.msg_controllen = sizeof(controls[count]);
            cmsghdr* segment = CMSG_FIRSTHDR(&header);
            segment->cmsg_level = SOL_UDP;
            segment->cmsg_type = UDP_SEGMENT;
            segment->cmsg_len = CMSG_LEN(sizeof(uint16_t));
            const auto size = static_cast<uint16_t>(entry.length);
            std::memcpy(CMSG_DATA(segment), &size, sizeof(size));
        }
#endif
        ends[count] = end;
        at = end;
    }
    if (count == 0) return 0;
    int sent = ::sendmmsg(Qor_SocketDescriptor(*socket), messages, static_cast<unsigned>(count),
                          Qor_SendFlags);
    if (sent < 0) {
        const int error = errno;
        // A cut the kernel or the route does not take (an old kernel, a socket without
        // checksums): this batch's datagrams go one message each.
        if (messages[0].msg_hdr.msg_control &&
            (error == EINVAL || error == EIO || error == ENOPROTOOPT || error == EOPNOTSUPP)) {
            _segmentsRefused = true;
            return pSend(first, last);
        }
        // A segment longer than the link's MTU: runs to that place go uncut, this time and
        // for a while after.
        if (messages[0].msg_hdr.msg_control && error == EMSGSIZE) {
            pRefuseSegments(socket, _entries[first].target);
            return pSend(first, last);
        }
        Qor_LoadErrno();
        return 0;
    }
    return sent == 0 ? 0 : ends[sent - 1] - first;
}

bool Qor_OrbNetDatagramBatch::flush() {
    bool ok = true;
    Qor_ErrorCode lastFailure = Qor_Error_NoError;
    size_t next = 0;
    while (next < _entries.size()) {
        size_t last = next + 1;
        while (last < _entries.size() && last - next < kPerCall &&
               _entries[last].socket == _entries[next].socket)
            ++last;
        const size_t sent = pSend(next, last);
        for (size_t i = next; i < next + sent; ++i) _entries[i].universe->datagramSent(true);
        next += sent;
        if (next < last) {
            // The one the call stopped at, alone: it fails with its own error, or goes.
            const Entry& entry = _entries[next++];
            const bool one =
                entry.socket->sendTo(_bytes.get() + entry.offset, entry.length,
                                     _targets[entry.target].address, _targets[entry.target].port);
            if (!one) {
                ok = false;
                lastFailure = Qor_Object::getLastError();
            }
            entry.universe->datagramSent(one);
        }
    }
    _entries.clear();
    _targets.clear();
    _used = 0;
    if (!ok) Qor_Object::setErrorD(lastFailure, std::string());
    return ok;
}
