#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A tiny NTP server for tests: answers each request on its UDP socket with a
// server-mode packet whose transmit seconds and length the test chooses, or
// stays silent. Built from RFC 5905's packet layout, not from the library.
class NtpResponder {
public:
    // Binds the IPv4 address text and port in the calling thread's namespace.
    NtpResponder(const std::string& address, uint16_t port);
    ~NtpResponder();
    NtpResponder(const NtpResponder&) = delete;
    NtpResponder& operator=(const NtpResponder&) = delete;

    bool isBound() const { return _fd >= 0; }
    void setTransmitSeconds(uint32_t seconds) { _seconds = seconds; }
    void setAnswerLength(unsigned length) { _length = length; }
    void setSilent(bool silent) { _silent = silent; }
    unsigned requestCount() const { return _requests; }
    // The first bytes of the last request, for checking what the client sent.
    std::string lastRequestHex() const;

    // Builds an answer packet the way a server would.
    static std::string answer(uint32_t transmitSeconds, unsigned length);

private:
    void serve();

    int _fd = -1;
    std::atomic<uint32_t> _seconds{0};
    std::atomic<unsigned> _length{48};
    std::atomic<bool> _silent{false};
    std::atomic<bool> _stop{false};
    std::atomic<unsigned> _requests{0};
    unsigned char _lastRequest[48] = {};
    std::atomic<unsigned> _lastRequestLength{0};
    std::thread _thread;
};
