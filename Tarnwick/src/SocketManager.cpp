/*
 * Keeps one UDP socket per local port and one TCP socket per host and port, so callers that name
 * the same endpoint share a socket. Sockets are made on first request, with this manager as their
 * weakly held delegate and the main queue for callbacks.
 */
#include "Tarnwick/SocketManager.h"

#include <algorithm>
#include <cstdio>

#include "OlderDeviceBytes.h"

namespace Tarnwick {

SocketManager& SocketManager::sharedInstance() {
    // Held for the life of the process so sockets can keep a weak reference, and never freed:
    // a device's worker may still ask for its socket while the exit destroys the statics.
    static auto* instance = new std::shared_ptr<SocketManager>(new SocketManager());
    return **instance;
}

// Port reuse is enabled before the bind, as it has no effect on a bind already made. On failure
// the reason is printed and the socket is still returned.
std::shared_ptr<UdpSocket> SocketManager::makeBoundUdp(std::uint16_t port, const char* failure) {
    auto socket = UdpSocket::make(weak_from_this(), Platform::DispatchQueue::main());
    std::error_code error;
    if (!socket->enableReusePort(error) || !socket->bindToPort(port, error)) {
        std::printf("%s\n%s\n", failure, error.message().c_str());
        std::fflush(stdout);
    }
    return socket;
}

std::shared_ptr<UdpSocket> SocketManager::getUdpSocket(std::uint16_t port) {
    // Held across lookup and creation, so two threads asking for one port cannot both bind it.
    std::lock_guard lock(m_mutex);
    auto found = m_listUdpSocket.find(port);
    if (found == m_listUdpSocket.end()) {
        std::printf("create new socket\n");
        std::fflush(stdout);
        found = m_listUdpSocket.emplace(port, makeBoundUdp(port, "Socket bind error 1")).first;
    }
    if (found->second->isClosed()) found->second = makeBoundUdp(port, "Socket bind error 2");
    return found->second;
}

std::shared_ptr<TcpSocket> SocketManager::getTcpSocket(const std::string& host,
                                                       std::uint16_t port) {
    std::lock_guard lock(m_mutex);
    // Host "lamp" and port 7000 give the key "lamp-7000". The socket is returned without being
    // connected; that is left to the caller.
    const std::string key = host + "-" + std::to_string(port);
    auto& socket = m_listTcpSocket[key];
    if (!socket) socket = TcpSocket::make(weak_from_this(), Platform::DispatchQueue::main());
    return socket;
}

std::string SocketManager::getNameFromByteArray(const std::uint8_t* buffer, std::size_t bufferSize,
                                                std::size_t startIndex, std::size_t size) {
    if (!buffer || startIndex >= bufferSize) return {};
    // At most ten bytes, and never past the buffer: size 32 at index 14 of 20 bytes reads 6. The
    // check above keeps the subtraction from wrapping.
    const std::size_t width = std::min({size, std::size_t{10}, bufferSize - startIndex});
    return OlderDeviceBytes::utf8OrEmpty(OlderDeviceBytes::readText(buffer, startIndex, width));
}

}  // namespace Tarnwick
