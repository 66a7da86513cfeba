#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Network/Qor_Socket.h"

class Qor_Delayer;
class Qor_Network;

// A datagram socket. The buses bind one on their well-known port with address
// reuse, broadcast their polls on it and receive every reply through it.
class Qor_UdpSocket : public Qor_Socket {
public:
    explicit Qor_UdpSocket(Qor_HostAddress::IpVersion ipVersion = Qor_HostAddress::Ipv4);
    Qor_UdpSocket(const Qor_UdpSocket&) = delete;
    Qor_UdpSocket& operator=(const Qor_UdpSocket&) = delete;
    ~Qor_UdpSocket() override;

    // The base receive stays visible beside the datagram form.
    using Qor_Socket::receive;

    // A socket without a descriptor gets one only once it is bound: a thread that finds the
    // socket valid never sends from an unbound descriptor. A failed bind leaves none.
    bool bind(uint16_t port, const Qor_HostAddress& address, bool reuse);
    bool bind(uint16_t port, bool reuse);
    // Puts a newly bound socket (the port on every address, the time-out, broadcast when asked)
    // in place of the current one under the same descriptor number: a send running meanwhile
    // goes out through the old socket or the new one, never through a closed or reused number.
    // A receive blocked on the old socket is woken. Callers serialise renewals and close.
    bool renew(uint16_t port, bool reuse, bool broadcast);
    bool openClient();
    bool enableBroadcast();
    bool sendTo(const void* data, unsigned length, const Qor_HostAddress& address, uint16_t port);
    bool sendBroadcast(const void* data, unsigned length, uint16_t port,
                       const std::list<const Qor_Network*>& networks,
                       Qor_Delayer* delayer = nullptr);
    bool sendBroadcast(const std::vector<uint8_t>& data, uint16_t port,
                       const std::list<const Qor_Network*>& networks);
    bool receive(std::vector<uint8_t>& datagram, Qor_HostAddress& sender);
    uint16_t getLocalPort() const;
    uint8_t* getRecvBuffer();

    // Longer datagrams are cut to this many bytes when read.
    static constexpr unsigned RecvBufferSize = 1022;

private:
    bool pBindDescriptor(int fd, uint16_t port, const Qor_HostAddress& address, bool reuse);
    // One datagram out through the adapter of this system number, else (0) as routing picks.
    bool pSendThrough(const void* data, unsigned length, const Qor_HostAddress& target,
                      uint16_t port, unsigned adapter);

    uint8_t* _recvBuffer = nullptr;
};
