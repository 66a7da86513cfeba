/*
 * Builds little-endian frames in byte vectors and exchanges them over IPv4 sockets. A test fills a
 * frame with frame() and the put helpers, sends it through Udp or Tcp, and takes the reply apart
 * with the get helpers. For connections the device opens itself, Listener accepts a descriptor
 * that a Tcp can then own. Waits for incoming data or connections go through readable() with a
 * limit in milliseconds, so a silent peer gives an empty or negative result instead of a hang.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Raw host-side sockets and byte helpers for driving the device emulator
// without any library code: what the tests send is written out by hand.
namespace EmulatorTest {

using Bytes = std::vector<uint8_t>;

// Low byte first whatever the host's own order: 2430 (0x097E) is stored as 7E 09. The vector must
// already reach past at + 1, since indexing neither grows nor checks it.
inline void put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline void put64(Bytes& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline uint16_t get16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
inline uint32_t get32(const Bytes& b, size_t at) {
    // Widened before the shift, so a high half above 0x7FFF does not run into the sign bit of an
    // int.
    return uint32_t(get16(b, at)) | uint32_t(get16(b, at + 2)) << 16;
}
inline uint64_t get64(const Bytes& b, size_t at) {
    // The cast has to come first: shifting a 32-bit value by 32 is undefined.
    return uint64_t(get32(b, at)) | uint64_t(get32(b, at + 4)) << 32;
}

// A frame of `size` zero bytes with the family id and opcode; a stamp when given.
inline Bytes frame(const std::string& family, uint16_t opCode, size_t size, uint64_t stamp = 0) {
    // The family must have at least 8 characters, and size must be at least 10, or 18 with a
    // stamp.
    Bytes b(size, 0);
    std::memcpy(b.data(), family.data(), 8);
    put16(b, 8, opCode);
    // A stamp of 0 means none, and bytes 10 to 17 stay zero for the caller's own fields.
    if (stamp) put64(b, 10, stamp);
    return b;
}

// Takes a dotted IPv4 address, not a host name, and the port in host order.
inline sockaddr_in endpoint(const std::string& address, uint16_t port) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &out.sin_addr);
    out.sin_port = htons(port);
    return out;
}

inline bool readable(int fd, unsigned timeOutMs) {
    pollfd in{fd, POLLIN, 0};
    // A hang-up or socket error also counts as readable; the receive call that follows tells which
    // it was. A timeout and a failed poll both give false.
    return ::poll(&in, 1, int(timeOutMs)) > 0;
}

class Udp {
public:
    explicit Udp(const std::string& address = "127.0.0.1", bool broadcast = false) {
        _fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        // Without this option the kernel refuses to send to a broadcast address.
        if (broadcast) setsockopt(_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        // Port 0 lets the kernel choose a free one, which port() reports.
        const sockaddr_in local = endpoint(address, 0);
        bind(_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    }
    ~Udp() { close(_fd); }
    Udp(const Udp&) = delete;
    Udp& operator=(const Udp&) = delete;

    void send(const Bytes& bytes, const std::string& address, uint16_t port = 2430) const {
        const sockaddr_in to = endpoint(address, port);
        sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
    // The next datagram within the time, empty when none; the sender when asked.
    Bytes receive(unsigned timeOutMs, std::string* from = nullptr) const {
        // On a timeout `from` is left as it was.
        if (!readable(_fd, timeOutMs)) return Bytes();
        // Larger than any UDP payload over IPv4, so no datagram is cut.
        Bytes buffer(65536);
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t n = recvfrom(_fd, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&sender), &length);
        // A datagram of zero length and a failed receive both come out empty, just like a timeout.
        buffer.resize(n > 0 ? size_t(n) : 0);
        if (from) *from = inet_ntoa(sender.sin_addr);
        return buffer;
    }
    uint16_t port() const {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        getsockname(_fd, reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }

private:
    int _fd = -1;
};

class Tcp {
public:
    Tcp() = default;
    // Takes ownership of the descriptor, for example one from Listener::accept. A -1 is accepted,
    // as the destructor skips it.
    explicit Tcp(int fd) : _fd(fd) {}
    ~Tcp() {
        if (_fd >= 0) close(_fd);
    }
    Tcp(const Tcp&) = delete;
    Tcp& operator=(const Tcp&) = delete;

    // For a default-constructed object, as the new socket replaces the value of _fd. After a
    // failed connect the socket stays in _fd until the destructor closes it.
    bool connectTo(const std::string& address, uint16_t port) {
        _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in to = endpoint(address, port);
        return connect(_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    }
    bool send(const Bytes& bytes) const {
        // MSG_NOSIGNAL turns a write to a closed connection into a false result instead of a
        // SIGPIPE that would end the test process. A partial send is false too.
        return ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // Up to `size` bytes within the time; fewer when the time passed or the peer closed.
    Bytes read(size_t size, unsigned timeOutMs) const {
        Bytes out;
        // One deadline for the whole read: with 1000 ms, a piece arriving after 700 leaves 300 for
        // the rest.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeOutMs);
        while (out.size() < size) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  end - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0 || !readable(_fd, unsigned(left))) break;
            uint8_t buffer[4096];
            // Never takes more than was asked for, so later bytes wait for the next read: 5000
            // bytes come as at most 4096, then the rest.
            const ssize_t n = recv(_fd, buffer, std::min(sizeof buffer, size - out.size()), 0);
            if (n <= 0) break;
            out.insert(out.end(), buffer, buffer + n);
        }
        return out;
    }
    // True when the peer closed the connection within the time.
    bool closedByPeer(unsigned timeOutMs) const {
        if (!readable(_fd, timeOutMs)) return false;
        uint8_t byte;
        // The peek leaves the byte in place for read(). Unread data gives false even if the peer
        // closed after sending it, and so does a reset connection.
        return recv(_fd, &byte, 1, MSG_PEEK) == 0;
    }
    int fd() const { return _fd; }

private:
    int _fd = -1;
};

// A listening TCP server on the host side for reverse connections.
class Listener {
public:
    explicit Listener(const std::string& address) {
        _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in local = endpoint(address, 0);
        bind(_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        listen(_fd, 4);
    }
    ~Listener() { close(_fd); }
    uint16_t port() const {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        getsockname(_fd, reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }
    // The next connection within the time (-1 when none) and its peer address.
    int accept(unsigned timeOutMs, std::string* peer) const {
        // The caller owns the returned descriptor; on a timeout `peer` is not written.
        if (!readable(_fd, timeOutMs)) return -1;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int fd = ::accept(_fd, reinterpret_cast<sockaddr*>(&from), &length);
        if (peer) *peer = inet_ntoa(from.sin_addr);
        return fd;
    }

private:
    int _fd = -1;
};

}  // namespace EmulatorTest
