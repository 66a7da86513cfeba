#include "Network/Qor_Network.h"

#include <cstdio>

Qor_Network::Qor_Network() : Qor_Object("Qor_Network") {}

Qor_Network::Qor_Network(const std::string& name, const Qor_HostAddress& address,
                         const Qor_HostAddress& mask, const std::vector<uint8_t>& macAddress)
    : Qor_Object("Qor_Network"),
      _name(name),
      _address(address),
      _mask(mask),
      _macAddress(macAddress) {}

Qor_Network::Qor_Network(const Qor_Network& other)
    : Qor_Object(other),
      Qor_ApiObject(other),
      _name(other._name),
      _address(other._address),
      _mask(other._mask),
      _macAddress(other._macAddress) {}

Qor_Network& Qor_Network::operator=(const Qor_Network& other) {
    if (this != &other) {
        Qor_ApiObject::operator=(other);
        _name = other._name;
        _address = other._address;
        _mask = other._mask;
        _macAddress = other._macAddress;
    }
    return *this;
}

Qor_Network::~Qor_Network() = default;

Qor_HostAddress Qor_Network::getNetworkBroadcastAddress() const {
    if (!_address.isIpv4() || !_mask.isIpv4()) return Qor_HostAddress::NoAddress();
    return Qor_HostAddress(_address.toIPv4Address() | ~_mask.toIPv4Address());
}

bool Qor_Network::isReachable(const Qor_HostAddress& address) const {
    if (!_address.isIpv4() || !address.isIpv4()) return false;
    const uint32_t mask = _mask.toIPv4Address();
    return (address.toIPv4Address() & mask) == (_address.toIPv4Address() & mask);
}

bool Qor_Network::isLoopBack() const {
    return _address.isIpv4() && (_address.toIPv4Address() >> 24) == 127;
}

bool Qor_Network::operator==(const Qor_Network& other) const {
    return _address == other._address && _mask == other._mask;
}

std::string Qor_Network::stringifyMac(const std::vector<uint8_t>& macAddress) {
    if (macAddress.empty()) return "Invalid Mac Address";
    std::string text;
    for (size_t i = 0; i < macAddress.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X", macAddress[i]);
        if (i) text += ':';
        text += byte;
    }
    return text;
}
