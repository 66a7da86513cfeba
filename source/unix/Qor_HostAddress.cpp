#include "Network/Qor_HostAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <ostream>

#include "Qor_HostAddressPlateform.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_WString.h"

namespace {
// ::ffff:0.0.0.0, the mapped form of the IPv4 any-address.
const uint8_t v4_anyaddr[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0};

sockaddr_in* asV4(Qor_HostAddressPlateform* data) {
    return reinterpret_cast<sockaddr_in*>(&data->storage);
}
sockaddr_in6* asV6(Qor_HostAddressPlateform* data) {
    return reinterpret_cast<sockaddr_in6*>(&data->storage);
}
}  // namespace

Qor_HostAddress::Qor_HostAddress()
    : Qor_Object("Qor_HostAddress"), _data(new (std::nothrow) Qor_HostAddressPlateform()) {}

Qor_HostAddress::Qor_HostAddress(const Qor_HostAddress& other)
    : Qor_Object(other),
      Qor_ApiObject(other),
      _data(new (std::nothrow) Qor_HostAddressPlateform()) {
    if (_data && other._data) *_data = *other._data;
}

Qor_HostAddress& Qor_HostAddress::operator=(const Qor_HostAddress& other) {
    if (this == &other) return *this;
    Qor_ApiObject::operator=(other);
    if (!_data) _data = new (std::nothrow) Qor_HostAddressPlateform();
    if (_data) {
        if (other._data)
            *_data = *other._data;
        else
            pReset();
    }
    return *this;
}

Qor_HostAddress::Qor_HostAddress(uint32_t ipv4) : Qor_HostAddress() { assignFrom(ipv4); }

Qor_HostAddress::Qor_HostAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d) : Qor_HostAddress() {
    assignFrom(a, b, c, d);
}

Qor_HostAddress::Qor_HostAddress(uint16_t g0, uint16_t g1, uint16_t g2, uint16_t g3, uint16_t g4,
                                 uint16_t g5, uint16_t g6, uint16_t g7)
    : Qor_HostAddress() {
    assignFrom(g0, g1, g2, g3, g4, g5, g6, g7);
}

Qor_HostAddress::Qor_HostAddress(const uint8_t* ipv6) : Qor_HostAddress() { assignFrom(ipv6); }

Qor_HostAddress::~Qor_HostAddress() {
    delete _data;
    _data = nullptr;
}

void Qor_HostAddress::pReset() {
    if (_data) std::memset(&_data->storage, 0, sizeof _data->storage);
}

int Qor_HostAddress::pFamily() const { return _data ? _data->storage.ss_family : 0; }

void Qor_HostAddress::assignFrom(uint32_t ipv4) {
    if (!_data) return;
    pReset();
    asV4(_data)->sin_family = AF_INET;
    asV4(_data)->sin_addr.s_addr = htonl(ipv4);
}

void Qor_HostAddress::assignFrom(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    assignFrom((uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | uint32_t(d));
}

void Qor_HostAddress::assignFrom(uint16_t g0, uint16_t g1, uint16_t g2, uint16_t g3, uint16_t g4,
                                 uint16_t g5, uint16_t g6, uint16_t g7) {
    const uint16_t groups[8] = {g0, g1, g2, g3, g4, g5, g6, g7};
    uint8_t bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = uint8_t(groups[i] >> 8);
        bytes[2 * i + 1] = uint8_t(groups[i]);
    }
    assignFrom(bytes);
}

void Qor_HostAddress::assignFrom(const uint8_t* ipv6) {
    if (!_data || !ipv6) return;
    pReset();
    asV6(_data)->sin6_family = AF_INET6;
    std::memcpy(&asV6(_data)->sin6_addr, ipv6, 16);
}

void Qor_HostAddress::assignFrom(const void* socketAddress, uint32_t length) {
    if (!_data || !socketAddress) return;
    if (length < sizeof _data->storage) pReset();
    std::memcpy(&_data->storage, socketAddress,
                length < sizeof _data->storage ? length : sizeof _data->storage);
}

bool Qor_HostAddress::isIpv4() const { return pFamily() == AF_INET; }
bool Qor_HostAddress::isIpv6() const { return pFamily() == AF_INET6; }
bool Qor_HostAddress::isValid() const { return isIpv4() || isIpv6(); }

Qor_HostAddress::IpVersion Qor_HostAddress::getIpVersion() const {
    return isIpv4() ? Ipv4 : isIpv6() ? Ipv6 : Unknown;
}

uint32_t Qor_HostAddress::toIPv4Address() const {
    return _data ? ntohl(asV4(_data)->sin_addr.s_addr) : 0;
}

bool Qor_HostAddress::isLoopbackAddress() const {
    return isIpv4() && (toIPv4Address() >> 24) == 127;
}

bool Qor_HostAddress::isAnyAddress() const {
    if (isIpv4()) return toIPv4Address() == 0;
    if (isIpv6()) return std::memcmp(&asV6(_data)->sin6_addr, v4_anyaddr, 16) == 0;
    return false;
}

void Qor_HostAddress::setPort(uint16_t port) {
    if (_data) asV4(_data)->sin_port = port;
}

uint16_t Qor_HostAddress::getPort() const { return _data ? asV4(_data)->sin_port : 0; }

std::string Qor_HostAddress::toString() const {
    const int family = pFamily();
    if (family == 0) return "Invalid Address";
    char buffer[INET6_ADDRSTRLEN] = {};
    const void* source = nullptr;
    socklen_t size = 0;
    if (family == AF_INET) {
        source = &asV4(_data)->sin_addr;
        size = INET_ADDRSTRLEN;
    } else if (family == AF_INET6) {
        source = &asV6(_data)->sin6_addr;
        size = INET6_ADDRSTRLEN;
    } else {
        return "Unknown address format";
    }
    if (!inet_ntop(family, source, buffer, size)) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        return std::string();
    }
    return buffer;
}

Qor_HostAddress Qor_HostAddress::toIpV6Address() const {
    if (isIpv6()) return *this;
    if (isLoopbackAddress()) return Ipv6LoopbackAddress();
    if (isAnyAddress()) return Ipv6AnyAddress();
    const uint32_t v4 = toIPv4Address();
    uint8_t bytes[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    bytes[12] = uint8_t(v4 >> 24);
    bytes[13] = uint8_t(v4 >> 16);
    bytes[14] = uint8_t(v4 >> 8);
    bytes[15] = uint8_t(v4);
    return Qor_HostAddress(bytes);
}

void Qor_HostAddress::toRawIpv6Address(uint16_t groups[8]) const {
    const Qor_HostAddress v6 = toIpV6Address();
    if (!v6._data) return;
    const uint8_t* bytes = asV6(v6._data)->sin6_addr.s6_addr;
    for (int i = 0; i < 8; ++i) groups[i] = uint16_t((bytes[2 * i] << 8) | bytes[2 * i + 1]);
}

bool Qor_HostAddress::operator==(const Qor_HostAddress& other) const {
    if (isIpv4() && other.isIpv4()) return toIPv4Address() == other.toIPv4Address();
    QOR_ERROR_LINE(this, "todo IPv6");
    return false;
}

bool Qor_HostAddress::operator!=(const Qor_HostAddress& other) const {
    if (isIpv4() && other.isIpv4()) return toIPv4Address() != other.toIPv4Address();
    if (isIpv6()) QOR_ERROR_LINE(this, "todo IPv6");
    return true;
}

bool Qor_HostAddress::operator<(const Qor_HostAddress& other) const {
    if (isIpv4() && other.isIpv4()) return toIPv4Address() < other.toIPv4Address();
    QOR_ERROR_LINE(this, "todo IPv6");
    return false;
}

Qor_HostAddress Qor_HostAddress::getHostByName(const std::string& name) {
    Qor_HostAddress result;
    addrinfo* list = nullptr;
    const int status = getaddrinfo(name.c_str(), nullptr, nullptr, &list);
    if (status != 0) {
        loadEaiError(status);
        return result;
    }
    if (!list) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        return result;
    }
    result.assignFrom(list->ai_addr, list->ai_addrlen);
    freeaddrinfo(list);
    return result;
}

Qor_HostAddress Qor_HostAddress::getHostByName(const Qor_WString& name) {
    return getHostByName(name.toString());
}

std::vector<Qor_HostAddress> Qor_HostAddress::getHostsByName(const std::string& name) {
    std::vector<Qor_HostAddress> result;
    addrinfo* list = nullptr;
    const int status = getaddrinfo(name.c_str(), nullptr, nullptr, &list);
    if (status != 0) {
        loadEaiError(status);
        if (list) freeaddrinfo(list);
        return result;
    }
    if (!list) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        return result;
    }
    std::ostream& info = Qor_StaticInfoStream("Qor_HostAddress");
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        Qor_HostAddress address;
        address.assignFrom(entry->ai_addr, entry->ai_addrlen);
        info << result.size() << ") " << address.toString() << std::endl;
        result.push_back(address);
    }
    freeaddrinfo(list);
    return result;
}

void Qor_HostAddress::loadEaiError(int eaiError) {
    switch (eaiError) {
        case EAI_ADDRFAMILY:
            QOR_SET_ERROR(Qor_ErrorCode(79), "EAI_ADDRFAMILY");
            break;
        case EAI_AGAIN:
            QOR_SET_ERROR(Qor_ErrorCode(29), "");
            break;
        case EAI_BADFLAGS:
            QOR_SET_ERROR(Qor_ErrorCode(28), "");
            break;
        case EAI_FAIL:
            QOR_SET_ERROR(Qor_ErrorCode(1), "");
            break;
        case EAI_FAMILY:
            QOR_SET_ERROR(Qor_ErrorCode(79), "EAI_FAMILY");
            break;
        case EAI_MEMORY:
            QOR_SET_ERROR(Qor_ErrorCode(11), "");
            break;
        case EAI_NODATA:
            QOR_SET_ERROR(Qor_ErrorCode(79), "EAI_NODATA");
            break;
        case EAI_NONAME:
            QOR_SET_ERROR(Qor_ErrorCode(79), "EAI_NONAME");
            break;
        case EAI_SERVICE:
            QOR_SET_ERROR(Qor_ErrorCode(79), "EAI_SERVICE");
            break;
        case EAI_SOCKTYPE:
            QOR_SET_ERROR(Qor_ErrorCode(79), "EAI_SOCKTYPE");
            break;
        case EAI_SYSTEM:
            QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
            break;
        default:
            Qor_StaticInfoStream("Qor_HostAddress")
                << "[Qor_HostAddress::loadEaiError] unknown EAI error:" << eaiError << std::endl;
            QOR_SET_ERROR(Qor_ErrorCode(1), "Unknown EAI Error");
            break;
    }
}

// Never destroyed: buses and devices still send while the statics go away at exit (the
// library is torn down after them).
const Qor_HostAddress& Qor_HostAddress::NoAddress() {
    static const Qor_HostAddress* const address = new Qor_HostAddress();
    return *address;
}
const Qor_HostAddress& Qor_HostAddress::Ipv4BroadcastAddress() {
    static const Qor_HostAddress* const address = new Qor_HostAddress(0xFFFFFFFFu);
    return *address;
}
const Qor_HostAddress& Qor_HostAddress::Ipv4LoopBackAddress() {
    static const Qor_HostAddress* const address = new Qor_HostAddress(127, 0, 0, 1);
    return *address;
}
const Qor_HostAddress& Qor_HostAddress::Ipv4AnyAddress() {
    static const Qor_HostAddress* const address = new Qor_HostAddress(0u);
    return *address;
}
const Qor_HostAddress& Qor_HostAddress::Ipv6AnyAddress() {
    static const Qor_HostAddress* const address = new Qor_HostAddress(0, 0, 0, 0, 0, 0, 0, 0);
    return *address;
}
const Qor_HostAddress& Qor_HostAddress::Ipv6LoopbackAddress() {
    static const Qor_HostAddress* const address = new Qor_HostAddress(0, 0, 0, 0, 0, 0, 0, 1);
    return *address;
}
