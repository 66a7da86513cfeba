#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A floor's UDP socket, closed with it.
struct BenchUdpSocket {
    BenchUdpSocket() = default;
    ~BenchUdpSocket() {
        if (fd >= 0) close(fd);
    }
    BenchUdpSocket(const BenchUdpSocket&) = delete;
    BenchUdpSocket& operator=(const BenchUdpSocket&) = delete;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
};

// A numeric IPv4 address and port as the kernel takes them; false if it is not one.
inline bool benchTarget(const std::string& address, uint16_t port, sockaddr_in& target) {
    target = {};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    return inet_pton(AF_INET, address.c_str(), &target.sin_addr) == 1;
}

// Every message handed to the kernel, as many a call as it takes.
inline bool benchSendAll(int fd, std::vector<mmsghdr>& messages) {
    size_t sent = 0;
    while (sent < messages.size()) {
        const int n =
            sendmmsg(fd, messages.data() + sent, static_cast<unsigned>(messages.size() - sent), 0);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// A destination's datagrams, all of one size, side by side: what a floor hands the kernel as
// messages it cuts into them (UDP_SEGMENT).
struct BenchGsoGroup {
    sockaddr_in target;
    size_t size;
    std::vector<uint8_t> bytes;
};

// The index of `target`'s group, made if it is new; groups.size() if the group's datagrams are
// of another size than `size`.
inline size_t benchGroupOf(std::vector<BenchGsoGroup>& groups, const sockaddr_in& target,
                           size_t size) {
    size_t g = 0;
    while (g < groups.size() && (groups[g].target.sin_port != target.sin_port ||
                                 groups[g].target.sin_addr.s_addr != target.sin_addr.s_addr))
        ++g;
    if (g == groups.size()) groups.push_back({target, size, {}});
    return groups[g].size == size ? g : groups.size();
}

// The room of a message's request to be cut.
struct BenchCutControl {
    alignas(cmsghdr) unsigned char bytes[CMSG_SPACE(sizeof(uint16_t))];
};

// Asks the kernel to cut the message into datagrams of `size` bytes.
inline void benchCutInto(msghdr& header, BenchCutControl& control, size_t size) {
    header.msg_control = control.bytes;
    header.msg_controllen = sizeof(control.bytes);
    cmsghdr* segment = CMSG_FIRSTHDR(&header);
    segment->cmsg_level = SOL_UDP;
    segment->cmsg_type = UDP_SEGMENT;
    segment->cmsg_len = CMSG_LEN(sizeof(uint16_t));
    const auto cut = static_cast<uint16_t>(size);
    std::memcpy(CMSG_DATA(segment), &cut, sizeof(cut));
}

// Prepared datagrams and their destinations, as a floor keeps them.
class BenchDatagrams {
public:
    bool add(const std::string& address, uint16_t port, std::vector<uint8_t> bytes) {
        sockaddr_in target{};
        if (!benchTarget(address, port, target)) return false;
        _datagrams.push_back(std::move(bytes));
        _targets.push_back(target);
        return true;
    }
    std::vector<std::vector<uint8_t>>& datagrams() { return _datagrams; }
    size_t size() const { return _datagrams.size(); }

protected:
    BenchUdpSocket _socket;
    std::vector<std::vector<uint8_t>> _datagrams;
    std::vector<sockaddr_in> _targets;
};

// Prepared datagrams handed to the kernel with sendmmsg, one message per datagram, nothing
// else. A sender that hands the kernel each destination's datagrams as one message it cuts
// does better; its floor is BenchGsoMmsgFloor. The datagrams may be rewritten between sends
// (the messages point into them), but none may be added after the first send.
class BenchSendmmsgFloor : public BenchDatagrams {
public:
    bool add(const std::string& address, uint16_t port, std::vector<uint8_t> bytes) {
        _messages.clear();
        return BenchDatagrams::add(address, port, std::move(bytes));
    }

    bool send() {
        if (_socket.fd < 0 || _datagrams.empty()) return false;
        if (_messages.empty()) pBuildMessages();
        return benchSendAll(_socket.fd, _messages);
    }

private:
    void pBuildMessages() {
        _vectors.resize(_datagrams.size());
        _messages.resize(_datagrams.size());
        for (size_t d = 0; d < _datagrams.size(); ++d) {
            _vectors[d] = {_datagrams[d].data(), _datagrams[d].size()};
            msghdr& header = _messages[d].msg_hdr;
            header = {};
            header.msg_name = &_targets[d];
            header.msg_namelen = sizeof(sockaddr_in);
            header.msg_iov = &_vectors[d];
            header.msg_iovlen = 1;
        }
    }

    std::vector<iovec> _vectors;
    std::vector<mmsghdr> _messages;
};

// Prepared datagrams each handed to the kernel by a sendto of its own: the plainest fast way for
// a sender whose every call must have sent its datagram before it returns.
class BenchSendtoFloor : public BenchDatagrams {
public:
    bool send() {
        if (_socket.fd < 0 || _datagrams.empty()) return false;
        for (size_t d = 0; d < _datagrams.size(); ++d) {
            const auto* target = reinterpret_cast<const sockaddr*>(&_targets[d]);
            if (sendto(_socket.fd, _datagrams[d].data(), _datagrams[d].size(), 0, target,
                       sizeof(sockaddr_in)) != ssize_t(_datagrams[d].size()))
                return false;
        }
        return true;
    }
};
