#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "OlderDeviceNamespace.h"
#include "Platform/DispatchQueue.h"
#include "Tarnwick/SocketManager.h"

namespace OlderDeviceTest {

// A UDP peer bound to an address of its own; on loopback it stands in for
// the device: the library's wildcard socket on the test port sends to it and
// hears it.
class UdpPeer {
public:
    UdpPeer(const char* address, std::uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &local.sin_addr);
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    }
    ~UdpPeer() { ::close(m_fd); }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;
    bool bound() const { return m_bound; }
    std::uint16_t port() const {
        sockaddr_in local{};
        socklen_t size = sizeof local;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &size);
        return ntohs(local.sin_port);
    }
    void sendTo(const Bytes& data, std::uint16_t port, const char* host = "127.0.0.1") const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, host, &to.sin_addr);
        ::sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    std::optional<Bytes> receive(int milliseconds) const {
        pollfd wait{m_fd, POLLIN, 0};
        if (::poll(&wait, 1, milliseconds) != 1) return std::nullopt;
        Bytes data(65536);
        const auto got = ::recv(m_fd, data.data(), data.size(), 0);
        if (got < 0) return std::nullopt;
        data.resize(static_cast<std::size_t>(got));
        return data;
    }

private:
    int m_fd = -1;
    bool m_bound = false;
};

// The device class's port moved to one of the test's own (the port is a class
// setting), with the device played by a peer on 127.0.0.2.
template <typename Device>
class DevicePortLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        installMainQueue();
        peer = std::make_unique<UdpPeer>("127.0.0.2", 0);  // on a free port
        ASSERT_TRUE(peer->bound());
        port = peer->port();
        saved = Device::PORT;
        Device::PORT = port;
    }
    void TearDown() override { Device::PORT = saved; }

    // Makes the port's current socket receive, as a discovery run does.
    void receiveOnPort() {
        std::error_code error;
        ASSERT_TRUE(
            Tarnwick::SocketManager::sharedInstance().getUdpSocket(port)->beginReceiving(error))
            << error.message();
    }
    // Waits for the main queue to have delivered what arrived.
    static void settle(int milliseconds = 150) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        Platform::DispatchQueue::main()->sync([] {});
    }

    std::uint16_t port = 0, saved = 0;
    std::unique_ptr<UdpPeer> peer;
};

}  // namespace OlderDeviceTest
