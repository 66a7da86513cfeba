#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Network/Qor_Socket.h"

// A TCP client connection: connect (blocking or bounded), send a whole buffer,
// receive an exact count. Also the socket an accepted connection is handed to.
class Qor_TcpSocket : public Qor_Socket {
public:
    Qor_TcpSocket();
    ~Qor_TcpSocket() override;

    virtual bool connectToHost(const Qor_HostAddress& address, unsigned port);
    virtual bool connectToHost(const Qor_HostAddress& address, unsigned port, unsigned timeOutMs);

    bool sendAll(const void* data, unsigned length, unsigned* sent = nullptr);
    bool send(const std::vector<uint8_t>& data);
    bool send(const std::string& data);
    bool receiveAll(void* buffer, unsigned size, int flags);
    bool enableNoDelay();
    bool disableNoDelay();

    // How long sendAll waits for the connection to take data.
    static constexpr unsigned SendReadyTimeOutMs = 10500;

private:
    bool pCreateDescriptor();
    bool pSetNoDelay(int value);
    void pLogConnectionError() const;
};
