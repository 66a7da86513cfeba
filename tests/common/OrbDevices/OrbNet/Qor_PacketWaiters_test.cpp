// The dispatcher and its waiters over a real loopback TCP connection; the
// test plays the device side with raw bytes.
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiters.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Network/Qor_HostAddress.h"
#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetWaiterDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiterBugOpCode.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDeviceInfoWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetPacketSizes.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetRawPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_MutexLocker.h"
#include "common/OrbDevices/OrbNet/OrbNetBytes.h"
#include "common/OrbDevices/OrbNet/OrbNetFakeDevice.h"
#include "support/ChildTest.h"
#include "support/RefusedThreads.h"

namespace {

using C = Qor_OrbNetConstant;
using OrbNetBytes::Bytes;
using OrbNetBytes::pattern;

const std::string kStampA = " 01 00 00 00 00 00 00 00 ";
const std::string kStampB = " 02 00 00 00 00 00 00 00 ";
constexpr uint64_t kShortWaitMs = 300;

using FakeDevice = OrbNetFakeDevice;

// A library socket connected to a raw peer descriptor on loopback.
struct Connection {
    Qor_TcpSocket socket;
    int peer = -1;

    Connection() {
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(listener, 1) == 0 &&
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            socket.connectToHost(Qor_HostAddress(0x7F000001u), ntohs(address.sin_port), 2000))
            peer = ::accept(listener, nullptr, nullptr);
        ::close(listener);
    }
    ~Connection() { closePeer(); }
    void send(const Bytes& bytes) const {
        ASSERT_EQ(::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    void closePeer() {
        if (peer >= 0) ::close(peer);
        peer = -1;
    }
};

class QorPacketWaitersConcurrency : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(connection.peer, 0) << "no loopback connection";
        device.socket = &connection.socket;
        ASSERT_TRUE(dispatcher.subscribeTcpSocket(&connection.socket));
    }
    void TearDown() override {
        dispatcher.unsubscribeTcpSocket(&connection.socket,
                                        Qor_Error_Qor_Network_ConnectionAborted);
    }

    // Registers, lets the peer send, waits, removes: what a caller does.
    bool exchange(Qor_OrbNetAbstractPacketWaiter& waiter, const Bytes& reply, uint64_t timeOutMs) {
        dispatcher.addPacketWaiter(&waiter);
        Qor_PacketWaiterRemover remover(&waiter, &device);
        if (!reply.empty()) connection.send(reply);
        return waiter.wait(timeOutMs);
    }

    Qor_PacketWaiters dispatcher;
    Connection connection;
    FakeDevice device{&dispatcher};
};

Bytes stampedReply(const std::string& family, const std::string& opCode, const std::string& stamp) {
    return pattern("'" + family + "' " + opCode + stamp + "00 00 00 00");
}

}  // namespace

TEST_F(QorPacketWaitersConcurrency, StampedReplyReachesItsWaiter) {
    Qor_OrbNetStampedHeaderPacketWaiter waiter(C::OpGetCryptoState, 1, false, &device);
    ASSERT_TRUE(exchange(waiter, stampedReply("Parvo11A", "10 00", kStampA), 5000));
    EXPECT_EQ(OrbNetBytes::hex(waiter.getData()),
              OrbNetBytes::hex(stampedReply("Parvo11A", "10 00", kStampA)));
    EXPECT_FALSE(dispatcher.hasPacketWaiter(&waiter));
}

TEST_F(QorPacketWaitersConcurrency, ForeignStampIsDroppedAndTheStreamRecovers) {
    Qor_OrbNetStampedHeaderPacketWaiter wrong(C::OpGetCryptoState, 1, false, &device);
    EXPECT_FALSE(exchange(wrong, stampedReply("Parvo11A", "10 00", kStampB), kShortWaitMs));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_TRUE(wrong.hasExpired());
    // The unclaimed 22 bytes went one by one; the next reply is read whole.
    Qor_OrbNetStampedHeaderPacketWaiter next(C::OpGetCryptoState, 2, false, &device);
    EXPECT_TRUE(exchange(next, stampedReply("Parvo11A", "10 00", kStampB), 5000));
}

TEST_F(QorPacketWaitersConcurrency, FamilyRules) {
    // Bound to the socket with "VORN_ALL": any family, as login replies come back.
    Qor_OrbNetStampedHeaderPacketWaiter login(C::OpAuthenticate, 1, C::getKemId(C::NetDevice_All),
                                              8, &connection.socket);
    EXPECT_TRUE(exchange(login, stampedReply("Drune_5A", "48 00", kStampA), 5000));
    // Bound to the device: its own family only.
    Qor_OrbNetStampedHeaderPacketWaiter own(C::OpAuthenticate, 1, false, &device);
    EXPECT_FALSE(exchange(own, stampedReply("Drune_5A", "48 00", kStampA), kShortWaitMs));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_TimeOut);
}

TEST_F(QorPacketWaitersConcurrency, TwoRepliesInOneSegmentAreBothDelivered) {
    Qor_OrbNetStampedHeaderPacketWaiter first(C::OpGetCryptoState, 1, false, &device);
    Qor_OrbNetStampedHeaderPacketWaiter second(C::OpActivateCrypto, 2, false, &device);
    dispatcher.addPacketWaiter(&first);
    dispatcher.addPacketWaiter(&second);
    Bytes both = stampedReply("Parvo11A", "10 00", kStampA);
    Bytes other = stampedReply("Parvo11A", "11 00", kStampB);
    both.insert(both.end(), other.begin(), other.end());
    connection.send(both);
    EXPECT_TRUE(first.wait(5000));
    EXPECT_TRUE(second.wait(5000));
    EXPECT_TRUE(dispatcher.removePacketWaiter(&first));
    EXPECT_TRUE(dispatcher.removePacketWaiter(&second));
    EXPECT_FALSE(dispatcher.removePacketWaiter(&second));
}

TEST_F(QorPacketWaitersConcurrency, ReplyInPiecesIsDeliveredWhole) {
    // Cut inside the header, then inside the body, with pauses that let the
    // dispatcher see each piece on its own.
    const Bytes reply = stampedReply("Parvo11A", "10 00", kStampA);
    Qor_OrbNetStampedHeaderPacketWaiter waiter(C::OpGetCryptoState, 1, false, &device);
    dispatcher.addPacketWaiter(&waiter);
    for (auto [from, to] : {std::pair{0, 5}, {5, 20}, {20, 22}}) {
        connection.send(Bytes(reply.begin() + from, reply.begin() + to));
        Qor_Thread::msleep(30);
    }
    EXPECT_TRUE(waiter.wait(5000));
    EXPECT_EQ(waiter.getData(), reply);
    dispatcher.removePacketWaiter(&waiter);
}

TEST_F(QorPacketWaitersConcurrency, FrameForAnotherWaiterDoesNotEndAWait) {
    // A permanent waiter registered first takes an alive echo; the reply waiter
    // behind it finds nothing left and must keep waiting for its own reply.
    Qor_OrbNetHeaderWaiter alive(C::OpAlive, false, &device);
    alive.setPersistent(true);
    dispatcher.addPacketWaiter(&alive);
    Qor_OrbNetStampedHeaderPacketWaiter reply(C::OpGetCryptoState, 1, false, &device);
    dispatcher.addPacketWaiter(&reply);
    connection.send(pattern("'Parvo11A' 12 00" + kStampB));
    for (int i = 0; i < 200 && device.frames == 0; ++i) Qor_Thread::msleep(5);
    EXPECT_EQ(device.frames, 1);
    connection.send(stampedReply("Parvo11A", "10 00", kStampA));
    EXPECT_TRUE(reply.wait(5000));
    dispatcher.removePacketWaiter(&reply);
    dispatcher.removePacketWaiter(&alive);
}

TEST_F(QorPacketWaitersConcurrency, Acknowledgements) {
    const Bytes echo = pattern("'Parvo11A' 05 00 02 00");
    Qor_OrbNetAckPacketWaiter good(C::OpSetMode, echo, 12, 12, false, &device);
    EXPECT_TRUE(exchange(good, echo, 5000));

    Qor_OrbNetAckPacketWaiter different(C::OpSetMode, echo, 12, 12, false, &device);
    EXPECT_FALSE(exchange(different, pattern("'Parvo11A' 05 00 03 00"), 5000));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_CommunicationError);

    // Older firmware: one opcode byte, a 9-byte head.
    const Bytes shortEcho = pattern("'Parvo11A' 21");
    Qor_OrbNetAckPacketWaiterBugOpCode old(C::OpEraseShow, shortEcho, 9, 9, false, &device);
    EXPECT_TRUE(exchange(old, shortEcho, 5000));
}

TEST_F(QorPacketWaitersConcurrency, VersionedRepliesReadTheirAnnouncedLength) {
    Qor_OrbNetVersionedStampedHeaderPacketWaiter zero(C::OpGetRtc, 1, false, &device);
    EXPECT_FALSE(
        exchange(zero, pattern("'Parvo11A' 0c 01" + kStampA + "01 00 00 00"), kShortWaitMs));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_TimeOut);

    Qor_OrbNetVersionedStampedHeaderPacketWaiter rtc(C::OpGetRtc, 2, false, &device);
    Bytes reply = pattern("'Parvo11A' 0c 01" + kStampB + "01 00 1e 00 00 00 00 00 aa bb cc dd");
    ASSERT_TRUE(exchange(rtc, reply, 5000));
    EXPECT_EQ(rtc.getRawDataSize(), 30u);
}

TEST_F(QorPacketWaitersConcurrency, PermanentAndSpecialKinds) {
    // A header waiter hands its frame to the device's frame handler.
    Qor_OrbNetHeaderWaiter quit(C::OpQuit, false, &device);
    EXPECT_TRUE(exchange(quit, pattern("'Parvo11A' 3c 00 00 00 00 00"), 5000));
    EXPECT_EQ(device.frames, 1);

    Qor_OrbNetRawPacketWaiter raw(pattern("'Parvo11A' 99 99 01"), &device);
    raw.setStopTcpComWhenDestroyed(false);
    EXPECT_TRUE(exchange(raw, pattern("'Parvo11A' 99 99 01"), 5000));

    Bytes record = pattern("'Parvo11A' c9 00 'Name' 00*6 00*10 7b 00 00*24 5c 09");
    ASSERT_EQ(record.size(), 58u);
    const int framesBefore = device.frames;
    Qor_OrbNetDeviceInfoWaiter info(&device);
    info.setStopTcpComWhenDestroyed(false);
    ASSERT_TRUE(exchange(info, record, 5000));
    EXPECT_TRUE(info.isDeviceInfoValid());
    EXPECT_EQ(+info.getDeviceDeviceInfo().directPort, 2396);
    EXPECT_EQ(device.frames, framesBefore);  // the record stays with the waiter

    // 57 bytes are not a record: nothing is filled in.
    Qor_OrbNetDeviceInfoWaiter shortInfo(&device);
    shortInfo.setStopTcpComWhenDestroyed(false);
    EXPECT_FALSE(exchange(shortInfo, Bytes(record.begin(), record.end() - 1), kShortWaitMs));
    EXPECT_FALSE(shortInfo.isDeviceInfoValid());
}

TEST_F(QorPacketWaitersConcurrency, PeerCloseRaisesDisconnection) {
    Qor_OrbNetStampedHeaderPacketWaiter waiter(C::OpGetCryptoState, 1, false, &device);
    dispatcher.addPacketWaiter(&waiter);
    connection.closePeer();
    EXPECT_FALSE(waiter.wait(5000));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_System_Network_ConnectionResetByPeer);
    dispatcher.removePacketWaiter(&waiter);
    // No reply can come any more: a new waiter fails at once.
    Qor_OrbNetStampedHeaderPacketWaiter late(C::OpGetCryptoState, 2, false, &device);
    EXPECT_FALSE(exchange(late, {}, 5000));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_System_Network_ConnectionResetByPeer);
}

// An urgent byte from the peer is no broken connection: the waiters go on waiting, the
// dispatcher does not spin on it, and the stream around it is read as ever.
TEST_F(QorPacketWaitersConcurrency, UrgentByteNeitherEndsWaitsNorSpins) {
    Qor_OrbNetStampedHeaderPacketWaiter waiter(C::OpGetCryptoState, 1, false, &device);
    dispatcher.addPacketWaiter(&waiter);
    Qor_PacketWaiterRemover remover(&waiter, &device);
    ASSERT_EQ(::send(connection.peer, "u", 1, MSG_OOB | MSG_NOSIGNAL), 1);
    clockid_t clock;
    ASSERT_EQ(pthread_getcpuclockid(pthread_t(dispatcher.getID()), &clock), 0);
    auto cpuMs = [clock] {
        timespec now{};
        clock_gettime(clock, &now);
        return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
    };
    const uint64_t before = cpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_LT(cpuMs() - before, 150u);
    connection.send(stampedReply("Parvo11A", "10 00", kStampA));
    EXPECT_TRUE(waiter.wait(5000)) << Qor_GetLastError();
}

TEST_F(QorPacketWaitersConcurrency, UnsubscribingEndsTheThreadAndRaisesTheCode) {
    Qor_OrbNetStampedHeaderPacketWaiter waiter(C::OpGetCryptoState, 1, false, &device);
    dispatcher.addPacketWaiter(&waiter);
    EXPECT_TRUE(dispatcher.unsubscribeTcpSocket(&connection.socket,
                                                Qor_Error_Qor_Network_ConnectionAborted));
    EXPECT_FALSE(dispatcher.hasPacketWaiter(&waiter));
    EXPECT_FALSE(waiter.wait(5000));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_Network_ConnectionAborted);
    EXPECT_FALSE(dispatcher.isRunning());

    // Never subscribed: the code still reaches its waiters, and the answer is false.
    Qor_OrbNetStampedHeaderPacketWaiter stray(C::OpGetCryptoState, 2, false, &device);
    waiter.reset();
    dispatcher.addPacketWaiter(&stray);
    EXPECT_FALSE(dispatcher.unsubscribeTcpSocket(&connection.socket, Qor_Error_Qor_InternalError));
    EXPECT_FALSE(dispatcher.hasPacketWaiter(&stray));
    EXPECT_FALSE(stray.wait(0));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_InternalError);

    // Subscribing again starts a new thread that delivers replies.
    ASSERT_TRUE(dispatcher.subscribeTcpSocket(&connection.socket));
    EXPECT_FALSE(dispatcher.subscribeTcpSocket(&connection.socket));
    Qor_OrbNetStampedHeaderPacketWaiter again(C::OpGetCryptoState, 1, false, &device);
    EXPECT_TRUE(exchange(again, stampedReply("Parvo11A", "10 00", kStampA), 5000));
}

TEST_F(QorPacketWaitersConcurrency, ManyCallersOnOneConnection) {
    // The peer echoes every 18-byte stamped request as a 22-byte reply.
    std::thread peer([this] {
        uint8_t request[18];
        while (::recv(connection.peer, request, sizeof(request), MSG_WAITALL) ==
               ssize_t(sizeof(request))) {
            uint8_t reply[22] = {};
            std::memcpy(reply, request, sizeof(request));
            if (::send(connection.peer, reply, sizeof(reply), MSG_NOSIGNAL) !=
                ssize_t(sizeof(reply)))
                return;
        }
    });
    Qor_Mutex channel;  // the device's command channel: one sender at a time
    std::atomic<int> delivered{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&, t] {
            for (uint64_t i = 0; i < 50; ++i) {
                uint64_t stamp = uint64_t(t) << 32 | i;
                C::TcpGetCryptoState request(C::NetDevice_Parvo11A, stamp);
                Qor_OrbNetStampedHeaderPacketWaiter waiter(request, false, &device);
                dispatcher.addPacketWaiter(&waiter);
                {
                    Qor_MutexLocker locker(channel);
                    connection.socket.sendAll(&request, sizeof(request));
                }
                if (waiter.wait(5000) && waiter.getRawDataSize() == 22) ++delivered;
                dispatcher.removePacketWaiter(&waiter);
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
    ::shutdown(connection.peer, SHUT_RDWR);
    peer.join();
    EXPECT_EQ(delivered, 200);
}

TEST(QorPacketWaiter, WaitAndReset) {
    Qor_OrbNetHeaderWaiter waiter(C::OpAlive, C::NetDevice_Parvo11A, nullptr);
    EXPECT_FALSE(waiter.wait(0));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_TimeOut);
    waiter.setPacket({1, 2, 3});
    EXPECT_TRUE(waiter.wait(0));
    EXPECT_EQ(waiter.getRawDataSize(), 3u);
    waiter.reset();
    EXPECT_FALSE(waiter.hasReceivedPacket());
    waiter.raiseError(Qor_Error_Qor_CommunicationError);
    EXPECT_FALSE(waiter.wait(5000));  // at once: the error ends the wait
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_CommunicationError);
}

TEST(QorPacketWaiter, TextsAndChannelRelease) {
    Qor_PacketWaiters dispatcher;
    FakeDevice device(&dispatcher);
    {
        Qor_OrbNetStampedHeaderPacketWaiter stamped(C::OpGetCryptoState, 42, &device);
        EXPECT_EQ(stamped.toString(), "Qor_OrbNetStampedHeaderPacketWaiter OpCode 16, stamp 42");
        Qor_OrbNetHeaderWaiter header(C::OpAlive, false, &device);
        EXPECT_EQ(header.toString(), "Qor_OrbNetHeaderWaiter OpCode 18");
        Qor_OrbNetAckPacketWaiter ack(C::OpSetMode, pattern("'AB'"), 2, 12, false, &device);
        EXPECT_EQ(ack.toString(), "Qor_OrbNetAckPacketWaiter AB");
        Qor_OrbNetDeviceInfoWaiter info(C::NetDevice_Parvo11A, nullptr);
        EXPECT_EQ(info.toString(), "Qor_OrbNetDeviceInfoWaiter OpCode 201");
    }
    // Only the waiter made with the release flag gives the channel back.
    EXPECT_EQ(device.channelReleases, 1);
}

// The child: a subscription while the system makes no thread, then once it makes them again.
TEST(QorPacketWaiter, ChildSubscribesWhileNoThreadCanBeMade) {
    if (!std::getenv("QOR_WAITERS_NO_THREAD_CHILD")) GTEST_SKIP() << "run by the parent test";
    Connection connection;
    ASSERT_GE(connection.peer, 0) << "no loopback connection";
    Qor_PacketWaiters dispatcher;
    FakeDevice device{&dispatcher};
    device.socket = &connection.socket;
    RefusedThreads refused;
    ASSERT_TRUE(refused.active());
    EXPECT_FALSE(dispatcher.subscribeTcpSocket(&connection.socket));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_TryAgain);  // the system's EAGAIN
    EXPECT_FALSE(dispatcher.isSubscribed(&connection.socket));
    refused.restore();
    ASSERT_TRUE(dispatcher.subscribeTcpSocket(&connection.socket));
    Qor_OrbNetStampedHeaderPacketWaiter waiter(C::OpGetCryptoState, 1, false, &device);
    dispatcher.addPacketWaiter(&waiter);
    {
        Qor_PacketWaiterRemover remover(&waiter, &device);
        connection.send(stampedReply("Parvo11A", "10 00", kStampA));
        EXPECT_TRUE(waiter.wait(5000));
    }
    dispatcher.unsubscribeTcpSocket(&connection.socket, Qor_Error_Qor_Network_ConnectionAborted);
}

// A connection subscribed while the system refuses the dispatcher's thread (memory or the thread
// limit run out, a long session with many devices) fails with the system's reason and is not
// kept: it was kept with no thread to read it, so its replies and every later connection's
// timed out, the thread never started again.
TEST(QorPacketWaiter, ASubscriptionWhoseThreadIsRefusedFailsAndALaterOneStartsIt) {
    const int status = ChildTest::run("QorPacketWaiter.ChildSubscribesWhileNoThreadCanBeMade",
                                      "QOR_WAITERS_NO_THREAD_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}
