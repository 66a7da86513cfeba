#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sends UDP datagrams through a raw IPv4 socket with a header built here, so that a
// test chooses both the source and the destination address (needs root; meant for
// a network namespace of the test's own).
class RawUdpSender {
public:
    RawUdpSender();
    ~RawUdpSender();
    RawUdpSender(const RawUdpSender&) = delete;
    RawUdpSender& operator=(const RawUdpSender&) = delete;

    bool isReady() const { return _fd >= 0; }
    bool send(const std::string& source, const std::string& destination, uint16_t port,
              const std::vector<uint8_t>& payload) const;

private:
    int _fd = -1;
};
