#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/DispatchQueue.h"

namespace Tarnwick {

// A receiver of a TCP socket's callbacks; they run on the socket's queue.
class TcpSocketDelegate {
public:
    virtual ~TcpSocketDelegate() = default;
    virtual void didConnect(const std::string& /*host*/, std::uint16_t /*port*/) {}
    virtual void didReadData(const std::vector<std::uint8_t>& data, long tag) = 0;
    virtual void didWriteData(long /*tag*/) {}
    // Without an error when closed on request.
    virtual void didDisconnect(std::error_code error) = 0;
};

// An asynchronous IPv4 TCP client socket. Writes asked before the connection
// completes are sent, in order, once it does. Hosts are numeric only.
class TcpSocket : public std::enable_shared_from_this<TcpSocket> {
public:
    static std::shared_ptr<TcpSocket> make(std::weak_ptr<TcpSocketDelegate> delegate,
                                           std::shared_ptr<Platform::DispatchQueue> queue);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    void setDelegate(std::weak_ptr<TcpSocketDelegate> delegate,
                     std::shared_ptr<Platform::DispatchQueue> queue);
    // False at once for a host that is not a dotted IPv4 address or when
    // already connecting.
    bool connect(const std::string& host, std::uint16_t port, std::error_code& error);
    bool isConnected() const;
    bool isDisconnected() const;
    void writeData(const std::vector<std::uint8_t>& data, double timeout, long tag);
    // One read of what has arrived, reported through didReadData.
    void readData(double timeout, long tag);
    void disconnect();

private:
    struct Impl;
    TcpSocket(std::weak_ptr<TcpSocketDelegate> delegate,
              std::shared_ptr<Platform::DispatchQueue> queue);
    template <typename Call>
    void deliver(Call call);
    void writeNext();
    void startRead(long tag);
    void failed(std::error_code error);
    // Shared with the operations in flight, which keep only a weak reference to the socket:
    // an owner letting go closes it whatever is pending.
    std::shared_ptr<Impl> m_impl;
};

}  // namespace Tarnwick
