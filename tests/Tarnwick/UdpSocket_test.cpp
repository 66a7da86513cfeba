#include "Tarnwick/UdpSocket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct Counter : Tarnwick::UdpSocketDelegate {
    std::atomic<long> got{0};
    std::atomic<long> last{-1};
    void didReceiveData(const std::vector<std::uint8_t>& data, const std::string&) override {
        ++got;
        if (data.size() == 1) last = data[0];
    }
};

template <typename Done>
bool waitFor(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The bytes the kernel still holds for the UDP socket bound to `port`; -1 when none is.
long kernelQueued(std::uint16_t port) {
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);  // the header
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        const auto colon = local.find(':');
        const auto split = queues.find(':');
        if (colon == std::string::npos || split == std::string::npos) continue;
        if (std::stoul(local.substr(colon + 1), nullptr, 16) != port) continue;
        return std::stol(queues.substr(split + 1), nullptr, 16);
    }
    return -1;
}

// Any host may send to the socket while its queue is busy: what waits for the queue is
// bounded, and once the queue drains the socket hears again.
TEST(TarnwickUdpSocket, AFloodWhileTheQueueIsHeldIsBoundedAndTheSocketHearsAfter) {
    auto queue = Platform::DispatchQueue::makeSerial("held");
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    queue->async([&] {
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return open; });
    });
    auto counter = std::make_shared<Counter>();
    auto socket = Tarnwick::UdpSocket::make(counter, queue);
    std::error_code error;
    ASSERT_TRUE(socket->bindToPort(0, error)) << error.message();
    ASSERT_TRUE(socket->beginReceiving(error)) << error.message();

    const int peer = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(socket->localPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto send = [&](const std::vector<std::uint8_t>& bytes) {
        ::sendto(peer, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    };
    // Paced, so that the socket reads them all rather than the kernel dropping them.
    const std::vector<std::uint8_t> payload(1024, 0x5a);
    for (int i = 0; i < 4000; ++i) {
        send(payload);
        if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // Every datagram taken from the kernel, kept or dropped, before the queue drains: one still
    // there would be taken later and counted past the bound.
    ASSERT_TRUE(
        waitFor([&] { return kernelQueued(socket->localPort()) == 0; }, std::chrono::seconds(20)));
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(waitFor([&] { return counter->got.load() > 0; }, std::chrono::seconds(20)));
    long seen = -1;
    ASSERT_TRUE(waitFor([&] {
        const long now = counter->got.load();
        const bool settled = now == seen;
        seen = now;
        if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return settled;
    }));
    EXPECT_GT(counter->got.load(), 0);
    EXPECT_LE(counter->got.load(), 1024);

    send({7});
    EXPECT_TRUE(waitFor([&] { return counter->last.load() == 7; }));
    ::close(peer);
    socket->close();
}

}  // namespace

namespace {

// A receiving socket its owner lets go of without closing ends with the last reference: its
// port is free again and its delegate hears nothing more.
TEST(TarnwickUdpSocketConcurrency, TheLastReferenceGoneEndsAReceivingSocket) {
    auto queue = Platform::DispatchQueue::makeSerial("dropped");
    auto counter = std::make_shared<Counter>();
    auto socket = Tarnwick::UdpSocket::make(counter, queue);
    std::error_code error;
    ASSERT_TRUE(socket->bindToPort(0, error)) << error.message();
    ASSERT_TRUE(socket->beginReceiving(error)) << error.message();
    const std::uint16_t port = socket->localPort();
    std::weak_ptr<Tarnwick::UdpSocket> watched = socket;
    socket.reset();
    EXPECT_TRUE(waitFor([&] { return watched.expired(); }));
    // The port binds again without address reuse, once the I/O thread has closed it.
    const int again = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    EXPECT_TRUE(
        waitFor([&] { return ::bind(again, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0; }));
    ::close(again);
    EXPECT_EQ(counter->got.load(), 0);
}

}  // namespace
