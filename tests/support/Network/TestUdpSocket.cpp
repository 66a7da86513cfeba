/*
 * Makes a bound IPv4 UDP socket for test helpers; the caller owns the descriptor and must close
 * it.
 */
#include "support/Network/TestUdpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int bindTestUdpSocket(const std::string& address, uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // An empty address keeps INADDR_ANY. Text that is not an IPv4 address fails before bind is
    // tried, and both failures release the descriptor.
    if ((!address.empty() && inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
