#include "support/Singleton/InterComPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

InterComPeer::InterComPeer(uint16_t port, const std::string& sourceAddress) : _port(port) {
    _fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (_fd < 0) return;
    const int on = 1;
    setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(_fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    setsockopt(_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = sourceAddress.empty() ? htons(port) : 0;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!sourceAddress.empty() && inet_pton(AF_INET, sourceAddress.c_str(), &local.sin_addr) != 1) {
        ::close(_fd);
        _fd = -1;
        return;
    }
    if (bind(_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        ::close(_fd);
        _fd = -1;
    }
}

InterComPeer::~InterComPeer() {
    if (_fd >= 0) ::close(_fd);
}

bool InterComPeer::send(const std::vector<uint8_t>& datagram) const {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(_port);
    target.sin_addr.s_addr = htonl(0x7FFFFFFFu);  // 127.255.255.255
    return sendto(_fd, datagram.data(), datagram.size(), 0,
                  reinterpret_cast<const sockaddr*>(&target),
                  sizeof target) == static_cast<ssize_t>(datagram.size());
}

std::vector<uint8_t> InterComPeer::receive(int timeoutMs) const {
    pollfd entry{_fd, POLLIN, 0};
    if (poll(&entry, 1, timeoutMs) != 1) return {};
    std::vector<uint8_t> bytes(2048);
    const ssize_t count = recv(_fd, bytes.data(), bytes.size(), 0);
    bytes.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return bytes;
}

std::vector<uint8_t> InterComPeer::receiveOpCode(uint16_t opCode, int timeoutMs,
                                                 uint64_t skipSender) const {
    // Bounded by the number of datagrams a test can have in flight.
    for (int read = 0; read < 200; ++read) {
        std::vector<uint8_t> bytes = receive(timeoutMs);
        if (bytes.empty()) return bytes;
        if (bytes.size() >= 46 && readLe(bytes, 44, 2) == opCode &&
            (skipSender == 0 || readLe(bytes, 32, 8) != skipSender))
            return bytes;
    }
    return {};
}

void InterComPeer::appendLe(std::vector<uint8_t>& bytes, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void InterComPeer::appendText(std::vector<uint8_t>& bytes, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        bytes.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

uint64_t InterComPeer::readLe(const std::vector<uint8_t>& bytes, size_t offset, int width) {
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes.at(offset + i);
    return value;
}

std::vector<uint8_t> InterComPeer::header(uint64_t senderId, uint32_t frameId, uint16_t opCode) {
    std::vector<uint8_t> bytes;
    appendText(bytes, "HEMBURYWORKS_Qor", 24);
    appendLe(bytes, 18, 4);
    appendLe(bytes, 1, 4);
    appendLe(bytes, senderId, 8);
    appendLe(bytes, frameId, 4);
    appendLe(bytes, opCode, 2);
    return bytes;
}

std::vector<uint8_t> InterComPeer::instanceReply(uint64_t senderId, uint32_t frameId, uint32_t code,
                                                 const std::string& name) {
    std::vector<uint8_t> bytes = header(senderId, frameId, 11);
    appendLe(bytes, code, 4);
    appendText(bytes, name, 64);
    return bytes;
}

std::vector<uint8_t> InterComPeer::withUid(uint64_t senderId, uint32_t frameId, uint16_t opCode,
                                           const std::string& uid) {
    std::vector<uint8_t> bytes = header(senderId, frameId, opCode);
    appendText(bytes, uid, 128);
    return bytes;
}

std::vector<uint8_t> InterComPeer::stateChange(uint64_t senderId, const std::string& uid,
                                               uint16_t state) {
    std::vector<uint8_t> bytes = withUid(senderId, 0x51, 16, uid);
    appendLe(bytes, state, 2);
    return bytes;
}

std::vector<uint8_t> InterComPeer::chunk(uint64_t senderId, uint32_t frameId, uint16_t index,
                                         uint16_t count, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = header(senderId, frameId, 15);
    appendLe(bytes, 0, 2);
    appendLe(bytes, index, 2);
    appendLe(bytes, count, 2);
    appendLe(bytes, data.size(), 2);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.resize(454, 0);
    return bytes;
}
