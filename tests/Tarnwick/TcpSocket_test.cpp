#include "Tarnwick/TcpSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Reads : Tarnwick::TcpSocketDelegate {
    std::mutex mutex;
    std::vector<long> tags;
    void didReadData(const std::vector<std::uint8_t>&, long tag) override {
        std::lock_guard lock(mutex);
        tags.push_back(tag);
    }
    void didDisconnect(std::error_code) override {}
    size_t count() {
        std::lock_guard lock(mutex);
        return tags.size();
    }
};

// A listening socket on a free loopback port, which `at` is set to; -1 when none is had.
int listenOnLoopback(sockaddr_in& at) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        if (listener >= 0) ::close(listener);
        return -1;
    }
    return listener;
}

// Reads asked one after another are each answered in turn, whatever their tags: a negative
// tag is the caller's as much as any other.
TEST(TarnwickTcpSocket, QueuedReadsAreAnsweredInOrderWhateverTheirTags) {
    sockaddr_in at{};
    const int listener = listenOnLoopback(at);
    ASSERT_GE(listener, 0);
    auto reads = std::make_shared<Reads>();
    // Each byte goes once the read before it was answered, so that no read takes two.
    std::thread peer([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) return;
        for (size_t i = 0; i < 4; ++i) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (reads->count() < i && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const char byte = char('a' + i);
            ::send(connection, &byte, 1, MSG_NOSIGNAL);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (reads->count() < 4 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::close(connection);
    });

    auto socket = Tarnwick::TcpSocket::make(reads, Platform::DispatchQueue::makeSerial("tcp"));
    std::error_code error;
    if (!socket->connect("127.0.0.1", ntohs(at.sin_port), error)) {
        // The peer waits in accept: the listener shut lets it go.
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        peer.join();
        FAIL() << error.message();
    }
    for (long tag : {1L, -1L, 7L, -100L}) socket->readData(-1, tag);
    peer.join();
    socket->disconnect();
    ::close(listener);
    std::lock_guard lock(reads->mutex);
    EXPECT_EQ(reads->tags, (std::vector<long>{1, -1, 7, -100}));
}

// A connection the peer refuses is told to the owner with its error and leaves the socket
// disconnected, so that the next connect is made afresh and succeeds.
TEST(TarnwickTcpSocket, ARefusedConnectionIsToldAndTheNextConnectSucceeds) {
    struct Told : Reads {
        std::vector<std::error_code> disconnects;
        int connects = 0;
        void didConnect(const std::string&, std::uint16_t) override {
            std::lock_guard lock(mutex);
            ++connects;
        }
        void didDisconnect(std::error_code error) override {
            std::lock_guard lock(mutex);
            disconnects.push_back(error);
        }
    };
    const auto waitFor = [](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    // A loopback port nobody listens on any more.
    sockaddr_in at{};
    const int closed = listenOnLoopback(at);
    ASSERT_GE(closed, 0);
    ::close(closed);
    auto told = std::make_shared<Told>();
    auto socket = Tarnwick::TcpSocket::make(told, Platform::DispatchQueue::makeSerial("tcp"));
    std::error_code error;
    ASSERT_TRUE(socket->connect("127.0.0.1", ntohs(at.sin_port), error)) << error.message();
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(told->mutex);
        return !told->disconnects.empty();
    }));
    {
        std::lock_guard lock(told->mutex);
        ASSERT_EQ(told->disconnects.size(), 1u);
        EXPECT_EQ(told->disconnects[0].value(), ECONNREFUSED) << told->disconnects[0].message();
        EXPECT_EQ(told->connects, 0);
    }
    EXPECT_TRUE(socket->isDisconnected());

    at = {};
    const int listener = listenOnLoopback(at);
    ASSERT_GE(listener, 0);
    ASSERT_TRUE(socket->connect("127.0.0.1", ntohs(at.sin_port), error)) << error.message();
    const int connection = ::accept(listener, nullptr, nullptr);
    EXPECT_GE(connection, 0);
    EXPECT_TRUE(waitFor([&] { return socket->isConnected(); }));
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard lock(told->mutex);
        return told->connects == 1;
    }));
    socket->disconnect();
    if (connection >= 0) ::close(connection);
    ::close(listener);
}

// An owner that lets go of its socket while a read waits on a quiet peer frees the
// connection: the peer sees it close, where it stayed open until the peer spoke.
TEST(TarnwickTcpSocket, ASocketDroppedWithAReadPendingClosesItsConnection) {
    sockaddr_in at{};
    const int listener = listenOnLoopback(at);
    ASSERT_GE(listener, 0);
    auto reads = std::make_shared<Reads>();
    auto socket = Tarnwick::TcpSocket::make(reads, Platform::DispatchQueue::makeSerial("tcp"));
    std::error_code error;
    ASSERT_TRUE(socket->connect("127.0.0.1", ntohs(at.sin_port), error)) << error.message();
    const int connection = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    ASSERT_GE(connection, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!socket->isConnected() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(socket->isConnected());
    socket->readData(-1, 100);
    socket.reset();
    // Bounded only so that a socket kept open fails the test in place of hanging it.
    timeval wait{20, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char byte = 0;
    EXPECT_EQ(::recv(connection, &byte, 1, 0), 0);
    ::close(connection);
    EXPECT_EQ(reads->count(), 0u);
}

}  // namespace
