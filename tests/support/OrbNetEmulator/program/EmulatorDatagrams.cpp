#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <netinet/udp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

#include "Emulator.h"
#include "Sockets.h"

// The UDP side: discovery, connect requests, DMX datagrams and subscriptions.
namespace emu {

void Emulator::receiveUdp(int fd) {
    // Bounded: at most this many reads per wake-up, so TCP is served too.
    static uint8_t buffer[65536];
    // The kernel stamps with the wall clock; the offset to the steady one is read once.
    std::optional<Clock::duration> offset;
    for (int i = 0; i < 256; ++i) {
        sockaddr_in from{};
        iovec part{buffer, sizeof buffer};
        alignas(cmsghdr) uint8_t control[CMSG_SPACE(sizeof(int)) + CMSG_SPACE(sizeof(timespec))];
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = recvmsg(fd, &message, 0);
        if (size < 0) break;
        // A run of datagrams read whole: the kernel names their size, the last may be shorter.
        size_t each = size_t(size);
        _arrival = Clock::now();
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
#ifdef UDP_GRO
            if (c->cmsg_level == SOL_UDP && c->cmsg_type == UDP_GRO) {
                int segment = 0;
                std::memcpy(&segment, CMSG_DATA(c), sizeof segment);
                if (segment > 0) each = size_t(segment);
            }
#endif
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                timespec stamp{};
                std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
                if (!offset) offset = wallToSteady();
                _arrival = arrivalOf(stamp, *offset);
            }
        }
        if (size == 0) handleDatagram(buffer, 0, from);
        for (size_t at = 0; at < size_t(size); at += each)
            handleDatagram(buffer + at, std::min(each, size_t(size) - at), from);
    }
    noteKernelDrops(fd);
}

Emulator::Clock::duration Emulator::wallToSteady() {
    // The steady clock less the wall clock, the wall read between two steady readings: the
    // narrowest of a few, since a thread put off its core between them widens the gap.
    Clock::duration offset{}, width = Clock::duration::max();
    for (int i = 0; i < 4 && width > std::chrono::microseconds(20); ++i) {
        const auto before = Clock::now();
        timespec wall{};
        clock_gettime(CLOCK_REALTIME, &wall);
        const auto after = Clock::now();
        if (after - before >= width) continue;
        width = after - before;
        const auto wallTime = std::chrono::duration_cast<Clock::duration>(
            std::chrono::seconds(wall.tv_sec) + std::chrono::nanoseconds(wall.tv_nsec));
        offset = (before + width / 2).time_since_epoch() - wallTime;
    }
    return offset;
}

Emulator::Clock::time_point Emulator::arrivalOf(const timespec& stamp, Clock::duration offset) {
    const Clock::time_point at(
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(stamp.tv_sec) +
                                                    std::chrono::nanoseconds(stamp.tv_nsec)) +
        offset);
    // A wall clock set back meanwhile gives no arrival after the read.
    return std::min(at, Clock::now());
}

void Emulator::noteKernelDrops(int fd) {
    // What the kernel dropped for want of room never reached handleDatagram: told, so that a
    // test counting frames can tell them from frames never sent.
    uint32_t info[SK_MEMINFO_VARS] = {};
    socklen_t size = sizeof info;
    if (getsockopt(fd, SOL_SOCKET, SO_MEMINFO, info, &size) != 0 ||
        size <= SK_MEMINFO_DROPS * sizeof(uint32_t))
        return;
    uint32_t& seen = _kernelDrops[fd];
    const uint32_t now = info[SK_MEMINFO_DROPS];
    if (now == seen) return;
    record("udp-dropped count=" + std::to_string(now - seen) + " total=" + std::to_string(now));
    seen = now;
}

Bytes Emulator::infoRecord() const {
    Bytes info(48, 0);
    std::memcpy(info.data(), _config.name.data(), std::min<size_t>(10, _config.name.size()));
    std::memcpy(info.data() + 10, _config.devicePassword.data(),
                std::min<size_t>(10, _config.devicePassword.size()));
    put16(&info[20], _config.firmware);
    put32(&info[22], _config.productCode);
    put32(&info[26], _config.serial);
    if (!_config.recordAddressNone)
        putAddressWords(&info[30], _config.recordAddress ? _config.recordAddress : _config.address);
    put32(&info[36], _config.memoryKiB);
    info[40] = _config.busy;
    info[41] = _config.adapterId;
    put32(&info[42], _config.protocolVersion);
    put16(&info[46], _config.recordPort);
    return info;
}

Bytes Emulator::discoveryReply() const {
    const Bytes info = infoRecord();
    // Sized once: growing a 10-byte vector trips a false array-bounds warning of GCC 12.
    static const size_t recordSizes[] = {0, 32, 41, 46, 48};
    Bytes reply(10 + recordSizes[_config.recordVersion], 0);
    std::memcpy(reply.data(), FamilyIds[_config.family], 8);
    uint8_t* record = reply.data() + 10;
    if (_config.recordVersion == 1) {
        // The oldest record: narrow fields, 32 bytes.
        put16(&reply[8], OpDeviceInfoV1);
        std::copy(info.begin(), info.begin() + 20, record);
        record[20] = uint8_t(_config.firmware);
        record[21] = uint8_t(_config.productCode);
        put16(record + 22, uint16_t(_config.serial));
        std::copy(info.begin() + 30, info.begin() + 36, record + 24);
        put16(record + 30, uint16_t(_config.memoryKiB));
        return reply;
    }
    put16(&reply[8], OpPollReply);
    std::copy(info.begin(), info.begin() + static_cast<long>(recordSizes[_config.recordVersion]),
              record);
    return reply;
}

bool Emulator::connectAllowed(in_addr_t host, const sockaddr_in& sender) const {
    // Traffic stays on loopback, with the host that asked, or on the networks
    // the test named: never towards an address taken blindly from a packet.
    if (isLoopback(host) || host == sender.sin_addr.s_addr) return true;
    for (const auto& [network, mask] : _config.peerNets)
        if ((host & mask) == network) return true;
    return false;
}

void Emulator::rawSendUdp(const Bytes& bytes, const sockaddr_in& to) {
    sendto(_udp, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void Emulator::sendUdp(uint16_t requestOp, Bytes reply, const sockaddr_in& to,
                       size_t statusOffset) {
    const FaultDecision decision = _faults.apply(false, requestOp, &reply, statusOffset);
    if (decision.silent) {
        record("fault silence via=udp op=" + std::to_string(requestOp));
        return;
    }
    if (decision.delayMs > 0) {
        record("fault late via=udp op=" + std::to_string(requestOp) +
               " ms=" + std::to_string(decision.delayMs));
        schedule(decision.delayMs, {{}, Pending::Kind::Udp, 0, to, std::move(reply)});
        return;
    }
    rawSendUdp(reply, to);
}

void Emulator::handleDatagram(const uint8_t* data, size_t size, const sockaddr_in& from) {
    // Only record lines name the sender: a DMX datagram, which writes none, makes no name.
    const auto source = [&] { return " from=" + endpoint(from); };
    if (size < 10) {
        record("bad via=udp reason=short len=" + std::to_string(size) + source());
        return;
    }
    const int family = familyOfId(data);
    const uint16_t op = get16(data + 8);
    if (family != 0 && family != _config.family) {
        record("udp-foreign id=" + idText(data) + " op=" + std::to_string(op) +
               " len=" + std::to_string(size) + source());
        return;
    }
    ++_counts[{0, op}];
    if (Clock::now() < _offlineUntil) {
        record("udp-in op=" + std::to_string(op) + " len=" + std::to_string(size) + source() +
               " offline=1");
        return;
    }
    _lastHost = from;
    _haveHost = true;
    if (RemotePlayer::Answer answer; _remote.handle(Bytes(data, data + size), answer)) {
        record(answer.record + " via=udp" + source());
        if (!answer.reply.empty()) sendUdp(answer.requestOp, answer.reply, from, 0);
        return;
    }
    switch (op) {
        case OpPoll:
            record("udp-in op=0 len=" + std::to_string(size) + source() + " id=" + idText(data));
            if (size < 14) {
                record("bad via=udp reason=short-poll len=" + std::to_string(size) + source());
                return;
            }
            sendUdp(OpPoll, discoveryReply(), from, 0);
            return;
        case OpTcpConnect: {
            if (size < 16 || family != _config.family) {
                record("bad via=udp reason=connect len=" + std::to_string(size) + source());
                return;
            }
            const in_addr_t host = addressOfWords(data + 10);
            const sockaddr_in to = socketAddress(host, get16(data + 14));
            record("udp-in op=7 len=" + std::to_string(size) + source() + " host=" + endpoint(to));
            if (!connectAllowed(host, from)) {
                record("connect refused to=" + endpoint(to) + " reason=not-a-test-network");
                return;
            }
            const FaultDecision decision = _faults.apply(false, OpTcpConnect, nullptr, 0);
            if (decision.silent) {
                record("fault silence via=udp op=7");
            } else if (decision.delayMs > 0) {
                record("fault late via=udp op=7 ms=" + std::to_string(decision.delayMs));
                schedule(decision.delayMs, {{}, Pending::Kind::Connect, 0, to, {}});
            } else {
                connectBack(to);
            }
            return;
        }
        case OpDmxOutput:
            plainDmx(data, size, source(), 528, "universe", 12);
            return;
        case OpSequencedDmxOutput:
            plainDmx(data, size, source(), 526, "sequence", 10);
            return;
        case OpCryptDmxOutput:
            handleCryptDmx(data, size, from);
            return;
        case OpUdpPortSubscription: {
            if (size < 20) {
                record("bad via=udp reason=short op=48 len=" + std::to_string(size) + source());
                return;
            }
            _subscribedPort = get16(data + 18);
            record("subscribe port=" + std::to_string(_subscribedPort) + source());
            Bytes reply(data, data + 18);
            std::memcpy(reply.data(), FamilyIds[_config.family], 8);
            reply.resize(22, 0);
            sendUdp(OpUdpPortSubscription, reply, from, 18);
            return;
        }
        default:
            record("udp-in op=" + std::to_string(op) + " len=" + std::to_string(size) + source() +
                   " unhandled=1");
    }
}

void Emulator::plainDmx(const uint8_t* data, size_t size, const std::string& source,
                        size_t expected, const char* label, size_t labelAt) {
    const std::string op = std::to_string(get16(data + 8));
    if (size != expected) {
        record("bad via=udp reason=dmx-size op=" + op + " len=" + std::to_string(size) + source);
        return;
    }
    // The channel count follows the labelled field, the values follow the count.
    const size_t countAt = labelAt + 2;
    const uint16_t count = get16(data + countAt);
    if (get16(data + 8) == OpDmxOutput) countDmx(get16(data + labelAt), true);
    recordDmx("dmx op=" + op + " len=" + std::to_string(size) + source + " " + label + "=" +
                  std::to_string(get16(data + labelAt)) + " count=" + std::to_string(count),
              data + countAt + 2, std::min<size_t>(count, 512));
}

void Emulator::handleCryptDmx(const uint8_t* data, size_t size, const sockaddr_in& from) {
    if (size != 576) {
        record("bad via=udp reason=dmx-size op=25 len=" + std::to_string(size) +
               " from=" + endpoint(from));
        return;
    }
    Bytes key;
    using Cipher = Config::Cipher;
    if (_config.cipher == Cipher::SimpleAes) key = _aesKey;
    if (_config.cipher == Cipher::EccAes256) key = _sessionKey;
    if (_config.cipher == Cipher::EccAes128 && _sessionKey.size() == 32)
        key.assign(_sessionKey.begin(), _sessionKey.begin() + 16);
    const uint64_t stamp = get64(data + 10), random = get64(data + 24);
    const uint16_t count = get16(data + 20);
    // The line only for a record that keeps DMX lines.
    std::string line;
    if (_record && _config.recordDmx != 0)
        line = "dmx op=25 len=576 from=" + endpoint(from) + " stamp=" + std::to_string(stamp) +
               " universe=" + std::to_string(get16(data + 18)) + " count=" + std::to_string(count) +
               " fixed=" + std::to_string(data[22]) + " counter=" + std::to_string(data[23]);
    Bytes plain(data + 32, data + 576);
    if (key.empty() || !aesCbcDecrypt(key, _linkIv, plain.data(), plain.size())) {
        countUnreadDmx(get16(data + 18));
        recordDmx(line + " decrypted=0", nullptr, 0);
        return;
    }
    const bool check = get64(&plain[0]) == stamp && get64(&plain[8]) == random;
    if (check)
        countDmx(get16(data + 18), true);
    else
        countUnreadDmx(get16(data + 18));
    recordDmx(line + " decrypted=1 check=" + (check ? "1" : "0"), &plain[32],
              std::min<size_t>(count, 512));
}

void Emulator::connectBack(const sockaddr_in& to) {
    // A device keeps one command connection: a new request replaces the old one.
    std::vector<int> old;
    for (const Connection& connection : _connections)
        if (!connection.direct) old.push_back(connection.id);
    for (int id : old) closeConnection(id, "replaced");

    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // From the device's own address, so that the host sees whom it asked.
    const sockaddr_in local = socketAddress(_config.address, 0);
    timeval limit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        record("connect to=" + endpoint(to) + " ok=0 error=" + std::to_string(errno));
        if (fd >= 0) close(fd);
        return;
    }
    const int id = addConnection(fd, to, false);
    record("connect to=" + endpoint(to) + " ok=1 conn=" + std::to_string(id));
}

}  // namespace emu
