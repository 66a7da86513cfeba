#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Wire.h"

// Small socket and address helpers shared by the parts of the emulator.
namespace emu {

inline void nonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

inline sockaddr_in socketAddress(in_addr_t address, uint16_t port) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_addr.s_addr = address;
    out.sin_port = htons(port);
    return out;
}

inline int boundUdp(in_addr_t address, uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    // The host's bus binds the same port with reuse; several emulators share
    // the broadcast addresses.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Room for tens of seconds of a busy tick's frames: a loaded host may keep the emulator off
    // its core for a second, which the default room (about a second of six universes) does not
    // outlast, and a datagram the kernel drops then was never received. Past the namespace's
    // limit where allowed (root).
    const int room = 4 << 20;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    // The kernel's arrival time on each datagram: the record's arrival is then the wire's, not
    // when the emulator got round to reading it.
    setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
#ifdef UDP_GRO
    // Datagrams a sender handed its kernel as one cut run arrive as that run, which
    // receiveUdp cuts: the sender's kernel is spared cutting them for us, as it is for a
    // device across a wire.
    setsockopt(fd, SOL_UDP, UDP_GRO, &on, sizeof on);
#endif
    const sockaddr_in local = socketAddress(address, port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return -1;
    }
    nonBlocking(fd);
    return fd;
}

// The address words of the protocol: first octet in the high byte of word A.
inline void putAddressWords(uint8_t* p, in_addr_t address) {
    const uint32_t host = ntohl(address);
    put16(p, uint16_t(host >> 16));
    put16(p + 2, uint16_t(host));
}

inline in_addr_t addressOfWords(const uint8_t* p) {
    return htonl(uint32_t(get16(p)) << 16 | get16(p + 2));
}

inline bool isLoopback(in_addr_t address) { return (ntohl(address) >> 24) == 127; }

}  // namespace emu
