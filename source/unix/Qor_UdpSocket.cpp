#include "Network/Qor_UdpSocket.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "Dmx/Qor_Delayer.h"
#include "Network/Qor_Network.h"
#include "Qor_SocketPlateform.h"
#include "Runtime/Qor_CancellationPoint.h"
#include "Runtime/Qor_Debug.h"

namespace {

bool setOption(int fd, int option) {
    const int one = 1;
    return setsockopt(fd, SOL_SOCKET, option, &one, sizeof one) == 0;
}

// The system number of the adapter that holds this IPv4 address now (a network keeps the
// name it was first seen under, which may no longer be its adapter's); 0 when none does.
unsigned adapterHolding(const ifaddrs* adapters, uint32_t address) {
    for (const ifaddrs* entry = adapters; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name) continue;
        if (ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr) !=
            address)
            continue;
        // A label such as "eth0:1" names its adapter before the colon.
        const std::string label = entry->ifa_name;
        return if_nametoindex(label.substr(0, label.find(':')).c_str());
    }
    return 0;
}
}  // namespace

Qor_UdpSocket::Qor_UdpSocket(Qor_HostAddress::IpVersion ipVersion)
    : Qor_Object("Qor_UdpSocket"), Qor_Socket(Udp, ipVersion) {}

Qor_UdpSocket::~Qor_UdpSocket() {
    delete[] _recvBuffer;
    _recvBuffer = nullptr;
}

bool Qor_UdpSocket::bind(uint16_t port, const Qor_HostAddress& address, bool reuse) {
    const Qor_HostAddress::IpVersion version = getIpVersion();
    if (version != Qor_HostAddress::Ipv4 && version != Qor_HostAddress::Ipv6) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    if (!getPlateform()) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    // A client descriptor (openClient) is bound in place.
    const bool fresh = !isValidSocket();
    const int fd =
        fresh ? ::socket(version == Qor_HostAddress::Ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM, 0)
              : Qor_SocketDescriptor(*this);
    if (fd == -1) {
        Qor_Debug::writeErrorLine(this, "", "[Qor_UdpSocket::bind]socket creation error");
        Qor_LoadErrno();
        return false;
    }
    if (!pBindDescriptor(fd, port, address, reuse)) {
        if (fresh) ::close(fd);
        return false;
    }
    if (fresh) getPlateform()->descriptor = fd;
    setNoSigPipe();
    return true;
}

bool Qor_UdpSocket::pBindDescriptor(int fd, uint16_t port, const Qor_HostAddress& address,
                                    bool reuse) {
    if (reuse) {
        if (!setOption(fd, SO_REUSEADDR)) {
            Qor_Debug::writeErrorLine(this, "", "[error][Qor_UdpSocket::bind]reuseaddr error");
            Qor_LoadErrno();
            return false;
        }
        if (!setOption(fd, SO_REUSEPORT)) {
            Qor_Debug::writeErrorLine(this, "", "[erro][Qor_UdpSocket::bind]reuseport failed:");
            Qor_LoadErrno();
            return false;
        }
    }
    sockaddr_storage target{};
    if (!toConnectionAddress(target, address, port)) return false;
    // The IPv4 length always: the library binds IPv4 only.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(sockaddr_in)) != 0) {
        Qor_Debug::writeErrorLine(this, "", "[Qor_UdpSocket::bind]socket bind error");
        Qor_LoadErrno();
        return false;
    }
    return true;
}

bool Qor_UdpSocket::renew(uint16_t port, bool reuse, bool broadcast) {
    if (!isValidSocket()) return bind(port, reuse) && (!broadcast || enableBroadcast());
    Qor_UdpSocket fresh(getIpVersion());
    if (!fresh.bind(port, reuse) || (broadcast && !fresh.enableBroadcast()) ||
        (getTimeOut() != 0 && !fresh.setTimeOut(getTimeOut())))
        return false;
    const int number = Qor_SocketDescriptor(*this);
    // A second hold of the old socket, to wake its receive once the number is the new one's.
    const int old = ::fcntl(number, F_DUPFD_CLOEXEC, 0);
    if (::dup2(Qor_SocketDescriptor(fresh), number) == -1) {
        Qor_LoadErrno();
        if (old != -1) ::close(old);
        return false;
    }
    if (old != -1) {
        // The read side only: a send still running on the old socket must not fail.
        ::shutdown(old, SHUT_RD);
        ::close(old);
    }
    // The fresh object closes its own number; the socket lives on under this one's.
    return true;
}

bool Qor_UdpSocket::bind(uint16_t port, bool reuse) {
    switch (getIpVersion()) {
        case Qor_HostAddress::Ipv4:
            return bind(port, Qor_HostAddress::Ipv4AnyAddress(), reuse);
        case Qor_HostAddress::Ipv6:
            return bind(port, Qor_HostAddress::Ipv6AnyAddress(), reuse);
        default:
            return false;
    }
}

bool Qor_UdpSocket::openClient() {
    return pOpenDescriptor(Qor_HostAddress::Ipv4, "[Qor_Socket::openClient]socket creation error");
}

bool Qor_UdpSocket::enableBroadcast() {
    if (!setOption(Qor_SocketDescriptor(*this), SO_BROADCAST)) {
        Qor_LoadErrno();
        return false;
    }
    return true;
}

bool Qor_UdpSocket::sendTo(const void* data, unsigned length, const Qor_HostAddress& address,
                           uint16_t port) {
    if (!isValidSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "");
        return false;
    }
    if (!address.isValid()) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    sockaddr_storage target{};
    if (!toConnectionAddress(target, address, port)) return false;
    if (::sendto(Qor_SocketDescriptor(*this), data, length, Qor_SendFlags,
                 reinterpret_cast<const sockaddr*>(&target), sizeof(sockaddr_in)) < 0) {
        Qor_LoadErrno();
        return false;
    }
    return true;
}

bool Qor_UdpSocket::sendBroadcast(const void* data, unsigned length, uint16_t port,
                                  const std::list<const Qor_Network*>& networks,
                                  Qor_Delayer* delayer) {
    if (!isValidSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "");
        return false;
    }
    // Every target is tried; the result tells whether all of them took the datagram.
    bool ok = true;
    // A target with no route out (the limited broadcast on a network without a gateway, a
    // network whose adapter is down but keeps its address) is passed over: the others carry
    // the datagram, and only when none of them left this host does the missing route count.
    bool unrouted = false;
    bool leftThisHost = sendTo(data, length, Qor_HostAddress::Ipv4BroadcastAddress(), port);
    if (delayer) delayer->delay();
    if (!leftThisHost) unrouted = getLastError() == Qor_Error_System_Network_is_unreachable;
    // The error told is that of the last send that failed for another cause.
    Qor_ErrorCode failure = Qor_Error_NoError;
    if (!leftThisHost && !unrouted) {
        ok = false;
        failure = getLastError();
    }
    // Only networks sharing a broadcast address need their adapter named; the adapter list is
    // not read otherwise, as broadcast live output sends through here each frame.
    bool shared = false;
    for (auto a = networks.begin(); a != networks.end() && !shared; ++a)
        for (auto b = std::next(a); b != networks.end() && !shared; ++b)
            shared = *a && *b && (*a)->getAddress().isIpv4() &&
                     (*a)->getNetworkBroadcastAddress() == (*b)->getNetworkBroadcastAddress();
    ifaddrs* list = nullptr;
    if (!shared || getifaddrs(&list) != 0) list = nullptr;
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> adapters(list, &freeifaddrs);
    for (const Qor_Network* network : networks) {
        if (!network || !network->getAddress().isIpv4()) continue;
        const uint32_t own = network->getAddress().toIPv4Address();
        const uint32_t target = own | ~network->getNetworkMask().toIPv4Address();
        const bool sent = pSendThrough(data, length, Qor_HostAddress(target), port,
                                       adapterHolding(adapters.get(), own));
        if (delayer) delayer->delay();
        if (!sent) {
            if (getLastError() == Qor_Error_System_Network_is_unreachable)
                unrouted = true;
            else {
                ok = false;
                failure = getLastError();
            }
            continue;
        }
        if (!network->isLoopBack() && target != own) leftThisHost = true;
    }
    if (unrouted && !leftThisHost && ok) {
        QOR_SET_ERROR(Qor_Error_System_Network_is_unreachable, "");
        ok = false;
    }
    if (!ok && failure != Qor_Error_NoError && getLastError() != failure)
        QOR_SET_ERROR(failure, "");
    return ok;
}

// Routing sends every broadcast of one subnet through a single adapter: two adapters on one
// subnet, each to a network of its own, would leave the second network unpolled.
bool Qor_UdpSocket::pSendThrough(const void* data, unsigned length, const Qor_HostAddress& target,
                                 uint16_t port, unsigned adapter) {
    if (adapter == 0) return sendTo(data, length, target, port);
    sockaddr_storage to{};
    if (!toConnectionAddress(to, target, port)) return false;
    iovec part{const_cast<void*>(data), length};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = sizeof(sockaddr_in);
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = static_cast<int>(adapter);
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    if (::sendmsg(Qor_SocketDescriptor(*this), &message, Qor_SendFlags) >= 0) return true;
    // The adapter went since it was looked up: routing decides.
    if (errno == ENODEV || errno == ENXIO) return sendTo(data, length, target, port);
    Qor_LoadErrno();
    return false;
}

bool Qor_UdpSocket::sendBroadcast(const std::vector<uint8_t>& data, uint16_t port,
                                  const std::list<const Qor_Network*>& networks) {
    return sendBroadcast(data.data(), unsigned(data.size()), port, networks, nullptr);
}

uint8_t* Qor_UdpSocket::getRecvBuffer() {
    if (!_recvBuffer) _recvBuffer = new uint8_t[RecvBufferSize];
    return _recvBuffer;
}

bool Qor_UdpSocket::receive(std::vector<uint8_t>& datagram, Qor_HostAddress& sender) {
    uint8_t* buffer = getRecvBuffer();
    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    Qor_CancellationPoint point;
    const ssize_t count = ::recvfrom(Qor_SocketDescriptor(*this), buffer, RecvBufferSize, 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
    point.passed();
    if (count < 0) {
        Qor_LoadReceiveError(errno, getTimeOut() != 0);
        datagram.clear();
        return false;
    }
    datagram.assign(buffer, buffer + count);
    sender.assignFrom(&from, fromLength);
    return true;
}

uint16_t Qor_UdpSocket::getLocalPort() const {
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (getsockname(Qor_SocketDescriptor(*this), reinterpret_cast<sockaddr*>(&local), &length) ==
            0 &&
        local.ss_family == AF_INET && length == sizeof(sockaddr_in))
        return ntohs(reinterpret_cast<const sockaddr_in*>(&local)->sin_port);
    Qor_LoadErrno();
    return 0;
}
