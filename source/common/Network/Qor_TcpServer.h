#pragma once

#include <cstdint>

#include "Network/Qor_Socket.h"

class Qor_TcpSocket;

// A listening TCP socket on every local IPv4 address; accepted connections are
// handed to Qor_TcpSocket objects that own them from then on.
class Qor_TcpServer : public Qor_Socket {
public:
    Qor_TcpServer();
    ~Qor_TcpServer() override;

    bool listen(uint16_t port, int backlog);
    bool accept(Qor_TcpSocket* socket = nullptr, Qor_HostAddress* peer = nullptr);
};
