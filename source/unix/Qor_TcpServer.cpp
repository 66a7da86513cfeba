/*
 * Opens an IPv4 listening socket and hands accepted connections to other socket objects. listen()
 * has to succeed before accept(), which works on the descriptor held by the Qor_Socket base.
 */
#include "Network/Qor_TcpServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ostream>

#include "Network/Qor_TcpSocket.h"
#include "Qor_SocketPlateform.h"
#include "Runtime/Qor_Debug.h"

Qor_TcpServer::Qor_TcpServer()
    : Qor_Object("Qor_TcpServer"), Qor_Socket(Tcp, Qor_HostAddress::Ipv4) {}

Qor_TcpServer::~Qor_TcpServer() = default;

bool Qor_TcpServer::listen(uint16_t port, int backlog) {
    if (!pOpenDescriptor(Qor_HostAddress::Ipv4, "[Qor_Socket::listen]socket creation error"))
        return false;
    const int fd = getPlateform()->descriptor;
    // Must be set before bind: it lets a restarted server take its port while old connections are
    // still in TIME_WAIT.
    const int one = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) {
        Qor_Debug::writeErrorLine(this, "", "[error][Qor_TcpServer::listen]reuseaddr error");
        Qor_LoadErrno();
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Accepts connections on every local IPv4 address; with port 0 the system picks a free port.
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        Qor_Debug::writeErrorLine(this, "", "[error][Qor_TcpServer::listen]bind error");
        Qor_LoadErrno();
        return false;
    }
    if (::listen(fd, backlog) != 0) {
        Qor_LoadErrno();
        return false;
    }
    return true;
}

// Both arguments are optional. The peer address is filled in, and true returned, even when no
// socket takes the connection.
bool Qor_TcpServer::accept(Qor_TcpSocket* socket, Qor_HostAddress* peer) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const int fd =
        ::accept(Qor_SocketDescriptor(*this), reinterpret_cast<sockaddr*>(&from), &length);
    if (fd == -1) {
        Qor_LoadErrno();
        return false;
    }
    if (peer) peer->assignFrom(&from, sizeof from);
    if (socket && socket->getPlateform()) {
        // Ownership of fd passes to the given socket, whose close() now releases it.
        socket->getPlateform()->descriptor = fd;
    } else {
        // Nobody takes the connection: close it rather than leak the descriptor.
        ::close(fd);
    }
    return true;
}
