#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Network/Qor_UdpSocket.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"
#include "Qor_SocketPlateform.h"
#include "Runtime/Qor_Object.h"
#include "support/Network/TestNetNamespace.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A plain socket on loopback that reads back every datagram that reached it, in order.
class Receiver {
public:
    explicit Receiver(uint32_t address = INADDR_LOOPBACK)
        : _fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(address);
        socklen_t length = sizeof local;
        // Room for a whole batch before the test reads (forced where allowed).
        const int size = 4 << 20;
        if (setsockopt(_fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
            setsockopt(_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        if (bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
            getsockname(_fd, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            port = ntohs(local.sin_port);
    }
    ~Receiver() { close(_fd); }
    std::vector<Bytes> take() {
        std::vector<Bytes> got;
        pollfd entry{_fd, POLLIN, 0};
        for (int i = 0; i < 1000 && ::poll(&entry, 1, 200) > 0; ++i) {
            Bytes data(70000);
            const ssize_t n = recv(_fd, data.data(), data.size(), 0);
            if (n < 0) break;
            data.resize(size_t(n));
            got.push_back(std::move(data));
        }
        return got;
    }
    uint16_t port = 0;

private:
    int _fd;
};

Bytes datagram(size_t length, int seed) {
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + size_t(seed) * 31);
    return bytes;
}

// A universe that only counts the frames the batch reports.
class CountingUniverse : public Qor_OrbNetDmxUniverse {
public:
    CountingUniverse()
        : Qor_Object("CountingUniverse"), Qor_OrbNetDmxUniverse(0, nullptr, nullptr) {}
    uint32_t getHwDmxBufferSize() const override { return 512; }
};

struct Send {
    int receiver;  // index into the receivers
    size_t length;
};

class OrbNetDatagramBatch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(socket.openClient()) << Qor_Object::getLastErrorDescription();
        ASSERT_NE(first.port, 0);
        ASSERT_NE(second.port, 0);
    }
    // How a datagram is queued: a copy, a copy after its device's own last one, or written
    // in the place the batch gives (as a device's enciphered frames are made).
    enum class Queue { Copied, BySource, Placed };
    // Queues the sends in a batch and flushes it; each receiver must then hold its own
    // datagrams, whole and in order. By source, each receiver stands for a device that
    // queues as a device does: after its own last datagram without naming the place again.
    void sendAndCompare(const std::vector<Send>& sends, Queue queue = Queue::Copied) {
        const bool bySource = queue != Queue::Copied;
        std::vector<Bytes> expected[2];
        const uint64_t before = universe.getFramesCount();
        {
            Qor_OrbNetDatagramBatch batch;
            for (size_t i = 0; i < sends.size(); ++i) {
                const Bytes bytes = datagram(sends[i].length, int(i));
                Receiver& to = sends[i].receiver == 0 ? first : second;
                const auto length = uint32_t(bytes.size());
                const bool afterOwn = i > 0 && sends[i - 1].receiver == sends[i].receiver;
                if (queue == Queue::Placed) {
                    size_t at = batch.placeToLastTarget(&to, &socket, length, &universe);
                    ASSERT_EQ(at != Qor_OrbNetDatagramBatch::npos, afterOwn);
                    if (!afterOwn)
                        at = batch.place(&socket, length, loopback, to.port, &universe, &to);
                    ASSERT_NE(at, Qor_OrbNetDatagramBatch::npos);
                    std::copy(bytes.begin(), bytes.end(), batch.room(at));
                } else if (bySource) {
                    ASSERT_EQ(batch.addToLastTarget(&to, &socket, bytes.data(), length, &universe),
                              afterOwn);
                }
                if (queue == Queue::Copied || (queue == Queue::BySource && !afterOwn)) {
                    ASSERT_TRUE(batch.add(&socket, bytes.data(), length, loopback, to.port,
                                          &universe, bySource ? &to : nullptr));
                }
                expected[sends[i].receiver].push_back(bytes);
            }
            EXPECT_TRUE(batch.flush()) << Qor_Object::getLastErrorDescription();
        }
        EXPECT_EQ(universe.getFramesCount(), before + sends.size());
        EXPECT_EQ(first.take(), expected[0]);
        EXPECT_EQ(second.take(), expected[1]);
    }

    Qor_UdpSocket socket;
    Qor_HostAddress loopback{127, 0, 0, 1};
    CountingUniverse universe;
    Receiver first, second;
};

// A run of one length to one peer may leave as one buffer the kernel cuts; the peers still
// get the datagrams one by one, whole, in order, however the runs are broken.
TEST_F(OrbNetDatagramBatch, EveryDatagramArrivesWholeAndInOrder) {
    const std::vector<std::pair<const char*, std::vector<Send>>> cases = {
        {"one run", std::vector<Send>(5, {0, 576})},
        {"one datagram", {{0, 576}}},
        {"lengths change", {{0, 576}, {0, 576}, {0, 100}, {0, 576}, {0, 576}}},
        {"peers alternate", {{0, 576}, {1, 576}, {0, 576}, {0, 576}, {1, 576}, {1, 576}}},
        {"more than one call", std::vector<Send>(150, {1, 576})},
        {"more than a packet", std::vector<Send>(20, {0, 4000})},
        {"a shorter last one", {{0, 576}, {0, 576}, {0, 575}}},
    };
    for (const auto& [name, sends] : cases)
        for (const auto& [queue, how] : {std::pair{Queue::Copied, ""},
                                         {Queue::BySource, ", by source"},
                                         {Queue::Placed, ", placed"}}) {
            SCOPED_TRACE(std::string(name) + how);
            sendAndCompare(sends, queue);
        }
}

// Datagrams taken back before the flush never leave; those queued after them still do, and a
// place the batch grew past keeps what was written there before.
TEST_F(OrbNetDatagramBatch, DatagramsTakenBackDoNotLeave) {
    std::vector<Bytes> expected;
    {
        Qor_OrbNetDatagramBatch batch;
        for (int i = 0; i < 3; ++i) {
            const Bytes bytes = datagram(576, i);
            const size_t at = batch.place(&socket, 576, loopback, first.port, &universe, &first);
            ASSERT_NE(at, Qor_OrbNetDatagramBatch::npos);
            std::copy(bytes.begin(), bytes.end(), batch.room(at));
            if (i == 0) expected.push_back(bytes);
        }
        batch.takeBack(2);
        EXPECT_EQ(batch.size(), 1u);
        for (int i = 3; i < 200; ++i) {
            const Bytes bytes = datagram(576, i);
            ASSERT_TRUE(batch.addToLastTarget(&first, &socket, bytes.data(), 576, &universe));
            expected.push_back(bytes);
        }
        EXPECT_TRUE(batch.flush()) << Qor_Object::getLastErrorDescription();
    }
    EXPECT_EQ(first.take(), expected);
}

// A socket the kernel will not cut for (no UDP checksums): the same datagrams, one message
// each.
TEST_F(OrbNetDatagramBatch, DatagramsStillLeaveWhereTheKernelRefusesToCutThem) {
    const int one = 1;
    ASSERT_EQ(setsockopt(Qor_SocketDescriptor(socket), SOL_SOCKET, SO_NO_CHECK, &one, sizeof one),
              0);
    sendAndCompare(std::vector<Send>(20, {0, 576}));
    sendAndCompare({{0, 576}, {1, 576}, {1, 576}, {0, 300}}, Queue::Placed);
}

// A datagram that cannot be addressed fails the flush; those before and after it still go.
TEST_F(OrbNetDatagramBatch, AnUnaddressableDatagramFailsAloneInsideARun) {
    const Bytes bytes = datagram(576, 1);
    Qor_OrbNetDatagramBatch batch;
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(batch.add(&socket, bytes.data(), uint32_t(bytes.size()),
                              i == 3 ? Qor_HostAddress() : loopback, first.port, &universe));
    EXPECT_FALSE(batch.flush());
    EXPECT_EQ(first.take().size(), 5u);
    EXPECT_EQ(batch.size(), 0u);
}

// A link whose MTU is below one datagram refuses the run cut to its size: the datagrams go
// uncut, whole, with no error left, and the next tick's batch sends them so at once.
class OrbNetDatagramBatchLowMtu : public NetNamespaceTest {};

TEST_F(OrbNetDatagramBatchLowMtu, RunsToALinkBelowOneSegmentGoUncutAndTheRefusalIsKept) {
    TestNetNamespace far;
    ASSERT_TRUE(far.isReady());
    ASSERT_TRUE(ns->addVethPair({"10.81.0.1/24"}));
    ASSERT_TRUE(ns->ip("link set vb netns " + far.name()));
    ASSERT_TRUE(far.ip("addr add 10.81.0.2/24 dev vb") && far.ip("link set vb mtu 200 up"));
    ASSERT_TRUE(ns->ip("link set va mtu 200"));
    std::unique_ptr<Receiver> receiver;
    ASSERT_TRUE(far.run([&] { receiver = std::make_unique<Receiver>(0x0A510002); }));
    ASSERT_NE(receiver->port, 0);
    const Qor_HostAddress peer{10, 81, 0, 2};
    CountingUniverse universe;
    Qor_UdpSocket socket;
    for (int tick = 0; tick < 2; ++tick) {
        SCOPED_TRACE(tick);
        std::vector<Bytes> expected;
        bool flushed = false;
        Qor_ErrorCode error = Qor_Error_NoError;
        bool refused = false;
        ASSERT_TRUE(ns->run([&] {
            if (!socket.isValidSocket() && !socket.openClient()) return;
            Qor_Object::setErrorD(Qor_Error_NoError, std::string());
            Qor_OrbNetDatagramBatch batch;
            for (int i = 0; i < 6; ++i) {
                expected.push_back(datagram(530, i + tick * 10));
                batch.add(&socket, expected.back().data(), 530, peer, receiver->port, &universe);
            }
            flushed = batch.flush();
            error = Qor_Object::getLastError();
            refused = Qor_OrbNetDatagramBatch::segmentsRefusedTo(&socket, peer, receiver->port);
        }));
        EXPECT_TRUE(flushed);
        EXPECT_EQ(error, Qor_Error_NoError) << int(error);
        EXPECT_TRUE(refused);
        EXPECT_EQ(receiver->take(), expected);
    }
    EXPECT_EQ(universe.getFramesCount(), 12u);
    EXPECT_FALSE(Qor_OrbNetDatagramBatch::segmentsRefusedTo(&socket, peer, 1));
}

}  // namespace
