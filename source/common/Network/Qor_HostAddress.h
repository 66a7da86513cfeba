#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Qor_ApiObject.h"

class Qor_HostAddressPlateform;
class Qor_WString;

// A host address as one platform socket address (IPv4 or IPv6, with an optional
// port). The library works in IPv4: comparisons and the loopback test only
// treat IPv4 values as real addresses.
class Qor_HostAddress : public Qor_ApiObject {
public:
    enum IpVersion : int { Unknown = 0, Ipv4 = 1, Ipv6 = 2 };

    Qor_HostAddress();
    Qor_HostAddress(const Qor_HostAddress& other);
    Qor_HostAddress& operator=(const Qor_HostAddress& other);
    // Host order, first octet most significant: 192.168.1.10 is 0xC0A8010A.
    explicit Qor_HostAddress(uint32_t ipv4);
    Qor_HostAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
    Qor_HostAddress(uint16_t g0, uint16_t g1, uint16_t g2, uint16_t g3, uint16_t g4, uint16_t g5,
                    uint16_t g6, uint16_t g7);
    // Sixteen bytes of an IPv6 address in network order.
    explicit Qor_HostAddress(const uint8_t* ipv6);
    ~Qor_HostAddress() override;

    void assignFrom(uint32_t ipv4);
    void assignFrom(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
    void assignFrom(uint16_t g0, uint16_t g1, uint16_t g2, uint16_t g3, uint16_t g4, uint16_t g5,
                    uint16_t g6, uint16_t g7);
    void assignFrom(const uint8_t* ipv6);
    // A socket address the system returned, copied unchanged (at most 128 bytes).
    void assignFrom(const void* socketAddress, uint32_t length);

    Qor_HostAddressPlateform* getData() { return _data; }
    const Qor_HostAddressPlateform* getData() const { return _data; }

    bool isIpv4() const;
    bool isIpv6() const;
    bool isValid() const;
    IpVersion getIpVersion() const;
    uint32_t toIPv4Address() const;
    bool isLoopbackAddress() const;
    bool isAnyAddress() const;
    // Stored as given, not in network byte order; the sockets take their port apart.
    void setPort(uint16_t port);
    uint16_t getPort() const;
    std::string toString() const;
    Qor_HostAddress toIpV6Address() const;
    void toRawIpv6Address(uint16_t groups[8]) const;

    bool operator==(const Qor_HostAddress& other) const;
    bool operator!=(const Qor_HostAddress& other) const;
    bool operator<(const Qor_HostAddress& other) const;

    static Qor_HostAddress getHostByName(const std::string& name);
    static Qor_HostAddress getHostByName(const Qor_WString& name);
    static std::vector<Qor_HostAddress> getHostsByName(const std::string& name);
    static void loadEaiError(int eaiError);

    static const Qor_HostAddress& NoAddress();
    static const Qor_HostAddress& Ipv4BroadcastAddress();
    static const Qor_HostAddress& Ipv4LoopBackAddress();
    static const Qor_HostAddress& Ipv4AnyAddress();
    static const Qor_HostAddress& Ipv6AnyAddress();
    static const Qor_HostAddress& Ipv6LoopbackAddress();

private:
    void pReset();
    int pFamily() const;

    Qor_HostAddressPlateform* _data = nullptr;
};
