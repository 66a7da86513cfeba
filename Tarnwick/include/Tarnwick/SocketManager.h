#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Tarnwick/TcpSocket.h"
#include "Tarnwick/UdpSocket.h"

namespace Tarnwick {

// The older devices' sockets: one UDP socket per local port, one TCP socket
// per remote host and port, created on first request. It receives (and
// drops) a socket's callbacks until a user takes them over.
class SocketManager : public UdpSocketDelegate,
                      public TcpSocketDelegate,
                      public std::enable_shared_from_this<SocketManager> {
public:
    static SocketManager& sharedInstance();

    // Bound with address reuse; a closed one is replaced. Bind failures are
    // printed, the socket is returned all the same.
    std::shared_ptr<UdpSocket> getUdpSocket(std::uint16_t port);
    std::shared_ptr<TcpSocket> getTcpSocket(const std::string& host, std::uint16_t port);

    // Bytes from `startIndex` to the first zero, at most 10 and at most
    // `size` of them, inside the buffer; empty when not UTF-8.
    static std::string getNameFromByteArray(const std::uint8_t* buffer, std::size_t bufferSize,
                                            std::size_t startIndex, std::size_t size);

    void didReceiveData(const std::vector<std::uint8_t>&, const std::string&) override {}
    void didReadData(const std::vector<std::uint8_t>&, long) override {}
    void didDisconnect(std::error_code) override {}

private:
    SocketManager() = default;
    std::shared_ptr<UdpSocket> makeBoundUdp(std::uint16_t port, const char* failure);
    std::mutex m_mutex;
    std::map<std::uint16_t, std::shared_ptr<UdpSocket>> m_listUdpSocket;
    std::map<std::string, std::shared_ptr<TcpSocket>> m_listTcpSocket;
};

}  // namespace Tarnwick
