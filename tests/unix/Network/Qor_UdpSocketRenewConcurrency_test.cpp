#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "Network/Qor_UdpSocket.h"
#include "Runtime/Qor_MasterObject.h"

namespace {

// A plain loopback socket on an ephemeral port that keeps the source port of each datagram.
class SourcePortSink {
public:
    SourcePortSink() {
        _fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof local;
        if (bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
            getsockname(_fd, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            port = ntohs(local.sin_port);
    }
    ~SourcePortSink() { close(_fd); }
    SourcePortSink(const SourcePortSink&) = delete;
    SourcePortSink& operator=(const SourcePortSink&) = delete;

    // Reads until nothing came for the given time; bounded by the count.
    void drain(int quietMs, std::set<uint16_t>& sources, size_t& count) {
        pollfd entry{_fd, POLLIN, 0};
        for (int i = 0; i < 100000 && ::poll(&entry, 1, quietMs) > 0; ++i) {
            char data[16];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            if (recvfrom(_fd, data, sizeof data, 0, reinterpret_cast<sockaddr*>(&from), &length) <
                0)
                break;
            sources.insert(ntohs(from.sin_port));
            ++count;
        }
    }
    void sendTo(uint16_t target, char byte) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(target);
        sendto(_fd, &byte, 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

    uint16_t port = 0;

private:
    int _fd = -1;
};

}  // namespace

// Senders, a receive and other threads opening sockets, all while the socket is renewed over
// and over: no send fails or leaves from another socket (a descriptor number closed and taken
// by another socket meanwhile), and the receive, woken off the old socket, reads what comes
// to the port after the renewals.
TEST(UdpSocketRenewConcurrency, SendsAndTheReceiveGoOnThroughRenewals) {
    Qor_MasterObject::instance();
    Qor_UdpSocket socket;
    ASSERT_TRUE(socket.bind(0, true));
    const uint16_t port = socket.getLocalPort();
    ASSERT_NE(port, 0);
    ASSERT_TRUE(socket.setTimeOut(200));
    SourcePortSink sink;
    ASSERT_NE(sink.port, 0);
    const Qor_HostAddress loopback(0x7F000001u);

    std::atomic<bool> renewing{true};
    std::atomic<int> failedSends{0}, sends{0}, received{0};
    std::atomic<bool> receiving{true};
    std::thread receiver([&] {
        std::vector<uint8_t> datagram;
        Qor_HostAddress sender;
        for (int i = 0; i < 10000 && receiving; ++i)
            if (socket.receive(datagram, sender) && datagram.size() == 1 && datagram[0] == 'r')
                ++received;
    });
    std::vector<std::thread> senders;
    for (int s = 0; s < 2; ++s)
        senders.emplace_back([&] {
            const char byte = 's';
            for (int i = 0; i < 20000 && renewing; ++i) {
                ++sends;
                if (!socket.sendTo(&byte, 1, loopback, sink.port)) ++failedSends;
            }
        });
    // Takes every descriptor number that comes free, as another part of the program would.
    std::thread opener([&] {
        for (int i = 0; i < 20000 && renewing; ++i) {
            const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
            if (other >= 0) ::close(other);
        }
    });
    // Each renewal once the senders went on a little, so that sends run through every one.
    int renewals = 0;
    for (; renewals < 150; ++renewals) {
        const int before = sends;
        for (int wait = 0; wait < 1000 && sends < before + 20; ++wait)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (!socket.renew(port, true, true)) break;
    }
    renewing = false;
    for (std::thread& sender : senders) sender.join();
    opener.join();

    EXPECT_EQ(renewals, 150) << Qor_Object::getLastErrorDescription();
    EXPECT_GT(sends.load(), 0);
    EXPECT_EQ(failedSends.load(), 0);
    std::set<uint16_t> sources;
    size_t count = 0;
    sink.drain(300, sources, count);
    EXPECT_GT(count, 0u);
    EXPECT_EQ(sources, std::set<uint16_t>{port});

    for (int i = 0; i < 50 && received == 0; ++i) {
        sink.sendTo(port, 'r');
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    receiving = false;
    // Wakes a receive still blocked (on whatever socket its descriptor number now names).
    socket.shutdown(true, false);
    receiver.join();
    EXPECT_GT(received.load(), 0);
}
