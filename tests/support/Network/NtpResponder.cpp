/*
 * Answers NTP requests from a background thread, with settings the test may change between
 * requests through atomics. The constructor binds the socket before it starts the thread, and the
 * destructor stops and joins the thread before it closes the socket. Each request is recorded and
 * counted before its answer leaves, so a client holding an answer finds it counted.
 */
#include "support/Network/NtpResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "support/Network/TestUdpSocket.h"

NtpResponder::NtpResponder(const std::string& address, uint16_t port) {
    _fd = bindTestUdpSocket(address, port);
    if (_fd < 0) return;
    _thread = std::thread([this] { serve(); });
}

NtpResponder::~NtpResponder() {
    _stop = true;
    // No thread exists when the bind failed. Otherwise the join takes up to about one poll
    // interval of 50 ms.
    if (_thread.joinable()) _thread.join();
    if (_fd >= 0) close(_fd);
}

std::string NtpResponder::answer(uint32_t transmitSeconds, unsigned length) {
    // At least 48 bytes are built so that the fixed offsets below exist; the resize at the end
    // cuts to a shorter length. A length of 20 gives the first 20 bytes, 60 gives 12 more zero
    // bytes.
    std::string packet(length < 48 ? 48 : length, '\0');
    packet[0] = char(0x24);  // no warning, version 4, server mode
    packet[1] = 2;           // stratum
    // Receive and transmit timestamps: seconds then fraction, big-endian.
    for (size_t offset : {size_t(32), size_t(40)}) {
        packet[offset] = char(transmitSeconds >> 24);
        packet[offset + 1] = char(transmitSeconds >> 16);
        packet[offset + 2] = char(transmitSeconds >> 8);
        packet[offset + 3] = char(transmitSeconds);
    }
    packet.resize(length);
    return packet;
}

std::string NtpResponder::lastRequestHex() const {
    std::string text;
    const unsigned length = _lastRequestLength;
    // The stored length is that of the whole datagram and can exceed the buffer: a request of 60
    // bytes gives the 96 digits of its first 48.
    for (unsigned i = 0; i < length && i < sizeof _lastRequest; ++i) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", _lastRequest[i]);
        text += byte;
    }
    return text;
}

void NtpResponder::serve() {
    // Bounded: a forgotten responder stops on its own after a minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!_stop && std::chrono::steady_clock::now() < deadline) {
        pollfd entry{_fd, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0) continue;
        unsigned char request[512];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t count = recvfrom(_fd, request, sizeof request, 0,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (count <= 0) continue;
        for (ssize_t i = 0; i < count && i < ssize_t(sizeof _lastRequest); ++i)
            _lastRequest[i] = request[i];
        _lastRequestLength = unsigned(count);
        ++_requests;
        // A silent responder has still recorded and counted the request.
        if (_silent) continue;
        const std::string packet = answer(_seconds, _length);
        sendto(_fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&from),
               fromLength);
    }
}
