// The announcer's platform part: datagrams received with their destination address.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "InterCom/Qor_InterCom.h"
#include "Network/Qor_UdpSocket.h"
#include "Qor_SocketPlateform.h"

bool Qor_InterCom::pEnableDestinationInfo() {
    const int on = 1;
    if (setsockopt(Qor_SocketDescriptor(*_socket), IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0)
        return true;
    Qor_LoadErrno();
    return false;
}

// The caller holds the socket lock for reading and has checked that there is a socket.
bool Qor_InterCom::pReceive(std::vector<uint8_t>& datagram, Qor_HostAddress& sender,
                            Qor_HostAddress& destination) {
    uint8_t* buffer = _socket->getRecvBuffer();
    iovec part{buffer, Qor_UdpSocket::RecvBufferSize};
    sockaddr_storage from{};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t count = recvmsg(Qor_SocketDescriptor(*_socket), &message, 0);
    if (count < 0) {
        Qor_LoadReceiveError(errno, _socket->getTimeOut() != 0);
        datagram.clear();
        return false;
    }
    datagram.assign(buffer, buffer + count);
    sender.assignFrom(&from, message.msg_namelen);
    // No destination told: an invalid address, which no check accepts.
    destination = Qor_HostAddress();
    for (cmsghdr* entry = CMSG_FIRSTHDR(&message); entry; entry = CMSG_NXTHDR(&message, entry)) {
        if (entry->cmsg_level != IPPROTO_IP || entry->cmsg_type != IP_PKTINFO) continue;
        in_pktinfo info;
        std::memcpy(&info, CMSG_DATA(entry), sizeof info);
        destination.assignFrom(static_cast<uint32_t>(ntohl(info.ipi_addr.s_addr)));
    }
    return true;
}
