#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Qor_BenchFloor.h"

// The plainest fast way to hand the kernel a tick of prepared datagrams from one thread: each
// destination's datagrams side by side in one buffer, sent as one message the kernel cuts into
// them (UDP_SEGMENT), every destination's message in one sendmmsg. One pass through the stack
// per destination instead of one per datagram, which is what a sender owning the tick can do.
// The datagrams may be rewritten between sends, but none may be added after the first send.
// A kernel that refuses the cut fails the send: a floor of one message per datagram would be
// a slower one.
class BenchGsoMmsgFloor {
public:
    // A destination's datagrams must all be as long as its first.
    bool add(const std::string& address, uint16_t port, const std::vector<uint8_t>& bytes) {
        sockaddr_in target{};
        if (!_messages.empty() || bytes.empty() || bytes.size() > kMaxBytes ||
            !benchTarget(address, port, target))
            return false;
        const size_t g = benchGroupOf(_groups, target, bytes.size());
        if (g == _groups.size()) return false;
        BenchGsoGroup& group = _groups[g];
        _places.push_back({g, group.bytes.size()});
        group.bytes.insert(group.bytes.end(), bytes.begin(), bytes.end());
        return true;
    }
    size_t size() const { return _places.size(); }
    // The d-th datagram added, in place.
    uint8_t* datagram(size_t d) {
        return _groups[_places[d].group].bytes.data() + _places[d].offset;
    }
    size_t datagramSize(size_t d) const { return _groups[_places[d].group].size; }

    bool send() {
        if (_socket.fd < 0 || _groups.empty()) return false;
        if (_messages.empty()) pBuildMessages();
        return benchSendAll(_socket.fd, _messages);
    }

private:
    // The kernel cuts at most 64 segments from a message, which stays one IPv4 payload.
    static constexpr size_t kMaxSegments = 64;
    static constexpr size_t kMaxBytes = 65507;

    struct Place {
        size_t group, offset;
    };

    void pBuildMessages() {
        size_t count = 0;
        for (const BenchGsoGroup& group : _groups) count += pRuns(group);
        _vectors.assign(count, {});
        _messages.assign(count, {});
        _controls.assign(count, {});
        size_t m = 0;
        for (BenchGsoGroup& group : _groups) {
            const size_t perRun = pPerRun(group) * group.size;
            for (size_t at = 0; at < group.bytes.size(); at += perRun, ++m) {
                const size_t length = std::min(perRun, group.bytes.size() - at);
                _vectors[m] = {group.bytes.data() + at, length};
                msghdr& header = _messages[m].msg_hdr;
                header.msg_name = &group.target;
                header.msg_namelen = sizeof(sockaddr_in);
                header.msg_iov = &_vectors[m];
                header.msg_iovlen = 1;
                if (length == group.size) continue;
                benchCutInto(header, _controls[m], group.size);
            }
        }
    }
    static size_t pPerRun(const BenchGsoGroup& group) {
        const size_t fit = kMaxBytes / group.size;
        return fit < kMaxSegments ? fit : kMaxSegments;
    }
    static size_t pRuns(const BenchGsoGroup& group) {
        const size_t perRun = pPerRun(group) * group.size;
        return (group.bytes.size() + perRun - 1) / perRun;
    }

    BenchUdpSocket _socket;
    std::vector<BenchGsoGroup> _groups;
    std::vector<Place> _places;
    std::vector<iovec> _vectors;
    std::vector<mmsghdr> _messages;
    std::vector<BenchCutControl> _controls;
};
