#include "Tarnwick/TcpSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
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

// Reads asked one after another are each answered in turn, whatever their tags: a negative
// tag is the caller's as much as any other.
TEST(TarnwickTcpSocket, QueuedReadsAreAnsweredInOrderWhateverTheirTags) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof at;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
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

}  // namespace
