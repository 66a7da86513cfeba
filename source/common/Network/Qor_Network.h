#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "Runtime/Qor_ApiObject.h"

// One local network: an adapter's name, IPv4 address, mask and hardware address.
// Two networks are equal when address and mask are; name and MAC do not count.
class Qor_Network : public Qor_ApiObject {
public:
    Qor_Network();
    Qor_Network(const std::string& name, const Qor_HostAddress& address,
                const Qor_HostAddress& mask, const std::vector<uint8_t>& macAddress);
    Qor_Network(const Qor_Network& other);
    Qor_Network& operator=(const Qor_Network& other);
    ~Qor_Network() override;

    const std::string& getName() const { return _name; }
    const Qor_HostAddress& getAddress() const { return _address; }
    const Qor_HostAddress& getNetworkMask() const { return _mask; }
    const std::vector<uint8_t>& getMacAddress() const { return _macAddress; }

    Qor_HostAddress getNetworkBroadcastAddress() const;
    bool isReachable(const Qor_HostAddress& address) const;
    bool isLoopBack() const;
    bool operator==(const Qor_Network& other) const;

    static std::string stringifyMac(const std::vector<uint8_t>& macAddress);

private:
    std::string _name;
    Qor_HostAddress _address;
    Qor_HostAddress _mask;
    std::vector<uint8_t> _macAddress;
};
