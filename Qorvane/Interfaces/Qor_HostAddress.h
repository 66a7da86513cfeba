#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Qorvane {

// An IPv4 address the library made for this object; handed back when released.
// 32-bit values are in host order: 192.168.1.10 is 0xC0A8010A.
class Qor_HostAddress {
public:
    // Adopts a handle a library getter made for the caller.
    struct NewHandle {
        uint64_t handle;
    };

    Qor_HostAddress();  // an empty, invalid address
    explicit Qor_HostAddress(NewHandle adopted) : handle(adopted.handle) {}
    // Narrowed to 32 bits.
    explicit Qor_HostAddress(uint64_t ip);
    // ip0 is the first byte of the dotted form; each narrowed to a byte.
    Qor_HostAddress(uint64_t ip0, uint64_t ip1, uint64_t ip2, uint64_t ip3);
    ~Qor_HostAddress();
    Qor_HostAddress(const Qor_HostAddress&) = delete;
    Qor_HostAddress& operator=(const Qor_HostAddress&) = delete;

    void assignFrom(uint32_t ipv4);
    void assignFrom(uint8_t ip0, uint8_t ip1, uint8_t ip2, uint8_t ip3);
    std::string toString() const;
    bool isIpv4() const;
    bool isIpv6() const;
    bool isValid() const;
    // The library's socket-address record, valid while this object lives; null when none.
    const void* getData() const;
    uint32_t toIPv4Address() const;
    bool isLoopbackAddress() const;
    // The library resolves the name; an empty address when it does not resolve.
    std::shared_ptr<Qor_HostAddress> getHostByName(const std::string& hostName) const;
    uint64_t getHandle() const { return handle; }

private:
    uint64_t handle;
};

}  // namespace Qorvane
