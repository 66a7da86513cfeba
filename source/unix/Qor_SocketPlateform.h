#pragma once

#include <sys/socket.h>

#include <atomic>
#include <cerrno>

#include "Network/Qor_HostAddress.h"
#include "Network/Qor_Socket.h"

// The platform part of a socket: its descriptor, -1 when there is none. Atomic: senders read
// it while the owner opens or closes the socket.
class Qor_SocketPlateform {
public:
    Qor_SocketPlateform(Qor_Socket::Protocol protocol, Qor_HostAddress::IpVersion ipVersion)
        : protocol(protocol), ipVersion(ipVersion) {}
    virtual ~Qor_SocketPlateform() = default;

    std::atomic<int> descriptor{-1};
    Qor_Socket::Protocol protocol;
    Qor_HostAddress::IpVersion ipVersion;
};

// Linux has no per-socket no-SIGPIPE option: every send passes this flag, so a
// send on a connection the peer closed fails with EPIPE instead of killing the process.
constexpr int Qor_SendFlags = MSG_NOSIGNAL;

inline int Qor_SocketDescriptor(const Qor_Socket& socket) {
    return socket.getPlateform() ? socket.getPlateform()->descriptor.load() : -1;
}

inline void Qor_LoadErrno() { QOR_LOAD_SYSTEM_ERROR(uint32_t(errno)); }

// A failed receive of the exact-count and datagram reads: on a socket with a
// time-out, an expired wait (try again) is reported as the network time-out.
inline void Qor_LoadReceiveError(int error, bool timeOutSet) {
    QOR_LOAD_SYSTEM_ERROR(uint32_t(error));
    if (timeOutSet && Qor_Object::getLastError() == Qor_Error_TryAgain)
        QOR_SET_ERROR(Qor_Error_System_Network_TimeOut, "");
}
