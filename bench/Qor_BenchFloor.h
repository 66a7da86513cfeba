#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

// The bare loop a tick's cost is held against: prepared datagrams handed to the kernel with
// sendmmsg, nothing else. The datagrams may be rewritten between sends (the messages point
// into them), but none may be added after the first send.
class BenchSendmmsgFloor {
public:
    BenchSendmmsgFloor() : _socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~BenchSendmmsgFloor() {
        if (_socket >= 0) close(_socket);
    }
    BenchSendmmsgFloor(const BenchSendmmsgFloor&) = delete;
    BenchSendmmsgFloor& operator=(const BenchSendmmsgFloor&) = delete;

    bool add(const std::string& address, uint16_t port, std::vector<uint8_t> bytes) {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return false;
        _datagrams.push_back(std::move(bytes));
        _targets.push_back(target);
        _messages.clear();
        return true;
    }
    std::vector<std::vector<uint8_t>>& datagrams() { return _datagrams; }
    size_t size() const { return _datagrams.size(); }

    bool send() {
        if (_socket < 0 || _datagrams.empty()) return false;
        if (_messages.empty()) pBuildMessages();
        size_t sent = 0;
        while (sent < _messages.size()) {
            const int n = sendmmsg(_socket, _messages.data() + sent,
                                   static_cast<unsigned>(_messages.size() - sent), 0);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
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

    int _socket;
    std::vector<std::vector<uint8_t>> _datagrams;
    std::vector<sockaddr_in> _targets;
    std::vector<iovec> _vectors;
    std::vector<mmsghdr> _messages;
};
