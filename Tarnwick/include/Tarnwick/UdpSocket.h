#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/DispatchQueue.h"

namespace Tarnwick {

// A receiver of a UDP socket's callbacks; they run on the socket's queue.
class UdpSocketDelegate {
public:
    virtual ~UdpSocketDelegate() = default;
    virtual void didReceiveData(const std::vector<std::uint8_t>& data,
                                const std::string& fromHost) = 0;
    virtual void didSendData(long /*tag*/) {}
    virtual void didNotSendData(long /*tag*/, std::error_code /*error*/) {}
    virtual void didClose(std::error_code /*error*/) {}
};

// An asynchronous IPv4 UDP socket whose callbacks go to one delegate on a
// chosen queue. Hosts are numeric dotted addresses; names are never resolved.
class UdpSocket : public std::enable_shared_from_this<UdpSocket> {
public:
    static std::shared_ptr<UdpSocket> make(std::weak_ptr<UdpSocketDelegate> delegate,
                                           std::shared_ptr<Platform::DispatchQueue> queue);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    void setDelegate(std::weak_ptr<UdpSocketDelegate> delegate);
    bool enableReusePort(std::error_code& error);
    bool bindToPort(std::uint16_t port, std::error_code& error);
    void setIPv6Enabled(bool) {}  // IPv4 only
    bool beginReceiving(std::error_code& error);
    bool enableBroadcast(bool enable, std::error_code& error);
    // A negative time-out is none.
    void sendData(const std::vector<std::uint8_t>& data, const std::string& host,
                  std::uint16_t port, double timeout, long tag);
    void close();
    bool isClosed() const;
    std::uint16_t localPort() const;

private:
    struct Impl;
    UdpSocket(std::weak_ptr<UdpSocketDelegate> delegate,
              std::shared_ptr<Platform::DispatchQueue> queue);
    // The receive loop holds the state, not the socket: the last reference gone ends it.
    static void receiveNext(const std::shared_ptr<Impl>& impl);
    static void queueReceived(Impl& impl, std::size_t size);
    template <typename Call>
    static void deliver(Impl& impl, Call call);
    template <typename Call>
    void deliver(Call call) {
        deliver(*m_impl, std::move(call));
    }
    std::shared_ptr<Impl> m_impl;
};

}  // namespace Tarnwick
