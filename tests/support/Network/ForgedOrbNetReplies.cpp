#include "support/Network/ForgedOrbNetReplies.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr uint16_t kBusPort = 2430;
constexpr uint16_t kPollReply = 201;
constexpr size_t kReplySize = 58;
constexpr size_t kRecord = 10;

void putU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

ForgedOrbNetReplies::ForgedOrbNetReplies(const std::string& from, const std::string& to) : _to(to) {
    _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (_socket < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
        ::bind(_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        ::close(_socket);
        _socket = -1;
    }
}

ForgedOrbNetReplies::~ForgedOrbNetReplies() {
    stop();
    if (_socket >= 0) ::close(_socket);
}

std::vector<uint8_t> ForgedOrbNetReplies::bytes(const Reply& reply) {
    std::vector<uint8_t> out(kReplySize, 0);
    std::memcpy(out.data(), reply.family.data(), std::min<size_t>(8, reply.family.size()));
    putU16(out, 8, kPollReply);
    std::memcpy(out.data() + kRecord, "Forged", 6);
    putU16(out, kRecord + 20, 200);  // firmware 2.00
    putU32(out, kRecord + 26, reply.serial);
    in_addr address{};
    if (!reply.recordAddress.empty() &&
        inet_pton(AF_INET, reply.recordAddress.c_str(), &address) == 1) {
        const uint32_t value = ntohl(address.s_addr);
        // Word A holds the first two octets (first in its high byte), word B the last two.
        putU16(out, kRecord + 30, static_cast<uint16_t>(value >> 16));
        putU16(out, kRecord + 32, static_cast<uint16_t>(value));
    }
    putU32(out, kRecord + 36, 1024);
    out[kRecord + 40] = reply.busy;
    out[kRecord + 41] = reply.adapterId;
    putU32(out, kRecord + 42, 1);
    putU16(out, kRecord + 46, reply.tcpPort);
    return out;
}

bool ForgedOrbNetReplies::send(const Reply& reply) { return sendRaw(bytes(reply)); }

bool ForgedOrbNetReplies::sendRaw(const std::vector<uint8_t>& datagram) {
    if (_socket < 0) return false;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(kBusPort);
    if (inet_pton(AF_INET, _to.c_str(), &target.sin_addr) != 1) return false;
    const ssize_t sent = ::sendto(_socket, datagram.data(), datagram.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (sent != static_cast<ssize_t>(datagram.size())) return false;
    ++_sent;
    return true;
}

std::vector<ForgedOrbNetReplies::Reply> ForgedOrbNetReplies::sweep(const std::string& prefix,
                                                                   int first, int last,
                                                                   const std::vector<int>& taken,
                                                                   uint32_t serial) {
    std::vector<Reply> replies;
    for (int host = first; host <= last; ++host) {
        if (std::find(taken.begin(), taken.end(), host) != taken.end()) continue;
        Reply reply;
        reply.serial = serial++;
        reply.recordAddress = prefix + std::to_string(host);
        replies.push_back(reply);
    }
    return replies;
}

void ForgedOrbNetReplies::startFlood(std::vector<std::vector<uint8_t>> datagrams,
                                     uint32_t perSecond, uint32_t limitMs) {
    stop();
    _stop = false;
    _flood = std::thread([this, datagrams = std::move(datagrams), perSecond, limitMs] {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const auto end = start + std::chrono::milliseconds(limitMs);
        // Sent in short slices: each slice catches up with the rate, no sleep per datagram.
        uint64_t done = 0;
        size_t next = 0;
        while (!_stop.load() && Clock::now() < end && !datagrams.empty()) {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            const uint64_t due = uint64_t(perSecond) * uint64_t(elapsed.count()) / 1000 + 1;
            for (; done < due; ++done) {
                sendRaw(datagrams[next]);
                next = (next + 1) % datagrams.size();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

void ForgedOrbNetReplies::stop() {
    _stop = true;
    if (_flood.joinable()) _flood.join();
}
