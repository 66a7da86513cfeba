#include "support/Singleton/RawUdpSender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint16_t kSourcePort = 40123;

void putBe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value);
}

}  // namespace

RawUdpSender::RawUdpSender() {
    _fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_RAW);
    if (_fd < 0) return;
    const int on = 1;
    if (setsockopt(_fd, IPPROTO_IP, IP_HDRINCL, &on, sizeof on) != 0 ||
        setsockopt(_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        ::close(_fd);
        _fd = -1;
    }
}

RawUdpSender::~RawUdpSender() {
    if (_fd >= 0) ::close(_fd);
}

bool RawUdpSender::send(const std::string& source, const std::string& destination, uint16_t port,
                        const std::vector<uint8_t>& payload) const {
    in_addr from{}, to{};
    if (inet_pton(AF_INET, source.c_str(), &from) != 1 ||
        inet_pton(AF_INET, destination.c_str(), &to) != 1)
        return false;
    // IPv4 header (20 bytes; the kernel fills the checksum), then the UDP header with
    // no checksum, which IPv4 allows.
    std::vector<uint8_t> packet(28, 0);
    packet[0] = 0x45;
    putBe16(packet, 2, static_cast<uint16_t>(packet.size() + payload.size()));
    packet[8] = 64;  // time to live
    packet[9] = IPPROTO_UDP;
    const auto* fromBytes = reinterpret_cast<const uint8_t*>(&from.s_addr);
    const auto* toBytes = reinterpret_cast<const uint8_t*>(&to.s_addr);
    for (int i = 0; i < 4; ++i) {
        packet[12 + i] = fromBytes[i];
        packet[16 + i] = toBytes[i];
    }
    putBe16(packet, 20, kSourcePort);
    putBe16(packet, 22, port);
    putBe16(packet, 24, static_cast<uint16_t>(8 + payload.size()));
    packet.insert(packet.end(), payload.begin(), payload.end());
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr = to;
    return sendto(_fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                  sizeof target) == static_cast<ssize_t>(packet.size());
}
