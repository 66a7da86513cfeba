#include "Qorvane/Interfaces/Qor_HostAddress.h"

#include "Qorvane/Interfaces/Qor_CHandle.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
int32_t byteOf(uint64_t value) { return static_cast<int32_t>(value & 0xFF); }
}  // namespace

Qor_HostAddress::Qor_HostAddress() : handle(Qor_HostAddress_NewHandle()) {}

Qor_HostAddress::Qor_HostAddress(uint64_t ip)
    : handle(Qor_HostAddress_Init_IP(static_cast<uint32_t>(ip))) {}

Qor_HostAddress::Qor_HostAddress(uint64_t ip0, uint64_t ip1, uint64_t ip2, uint64_t ip3)
    : handle(Qor_HostAddress_Init_DividedIP(byteOf(ip0), byteOf(ip1), byteOf(ip2), byteOf(ip3))) {}

Qor_HostAddress::~Qor_HostAddress() { Qor_CHandle::release(handle); }

void Qor_HostAddress::assignFrom(uint32_t ipv4) { Qor_HostAddress_assignFrom1(handle, ipv4); }

void Qor_HostAddress::assignFrom(uint8_t ip0, uint8_t ip1, uint8_t ip2, uint8_t ip3) {
    Qor_HostAddress_assignFrom2(handle, ip0, ip1, ip2, ip3);
}

std::string Qor_HostAddress::toString() const {
    return Qor_Text::takeBuffer(Qor_HostAddress_toString(handle));
}

bool Qor_HostAddress::isIpv4() const { return Qor_HostAddress_isIpv4(handle) != 0; }

bool Qor_HostAddress::isIpv6() const { return Qor_HostAddress_isIpv6(handle) != 0; }

bool Qor_HostAddress::isValid() const { return Qor_HostAddress_isValid(handle) != 0; }

const void* Qor_HostAddress::getData() const { return Qor_HostAddress_getData(handle); }

uint32_t Qor_HostAddress::toIPv4Address() const { return Qor_HostAddress_toIPv4Address(handle); }

bool Qor_HostAddress::isLoopbackAddress() const {
    return Qor_HostAddress_isLoopbackAddress(handle) != 0;
}

std::shared_ptr<Qor_HostAddress> Qor_HostAddress::getHostByName(const std::string& hostName) const {
    return std::make_shared<Qor_HostAddress>(
        NewHandle{Qor_HostAddress_getHostByName(handle, hostName.c_str())});
}

}  // namespace Qorvane
