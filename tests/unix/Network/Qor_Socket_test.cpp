/*
 * Checks the socket layer on real descriptors: waiting with select and poll, interruption,
 * timeouts, draining and pattern reads. Most tests use a local connected pair, where the raw end
 * plays the remote side and the library end is the object under test. Failures are read from
 * Qor_Object::getLastError, which has to be consulted before another call replaces it. The timing
 * tests use generous lower bounds and run the wait in one thread while another disturbs or ends
 * it.
 */
#include "Network/Qor_Socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "Network/Qor_InterruptSelect.h"
#include "Network/Qor_SocketFlag.h"
#include "Network/Qor_TcpSocket.h"
#include "Qor_SocketPlateform.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "support/InterruptingSignal.h"

namespace {

// A connected stream pair: one end in a library socket, the other a raw descriptor.
struct SocketPair {
    SocketPair() {
        int ends[2];
        // If the pair cannot be created, peer stays -1, which the destructor takes as nothing to
        // close.
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0) {
            socket.getPlateform()->descriptor = ends[0];
            peer = ends[1];
        }
    }
    ~SocketPair() {
        // Only the raw end is closed here. A test that closes it earlier must set peer to -1, or
        // the same number would be closed twice, by then perhaps belonging to another descriptor.
        if (peer >= 0) close(peer);
    }
    Qor_TcpSocket socket;
    int peer = -1;
};

using FlagSet = std::set<Qor_SocketFlag>;

TEST(Qor_Socket, SelectWakesOnlyOnInterruptAndCountsEachByte) {
    Qor_InterruptSelect channel;
    ASSERT_TRUE(channel.open());
    FlagSet read, write, except;

    // Two bytes before the waits: two waits return at once, the third times out.
    ASSERT_TRUE(Qor_Socket::interruptSelect(&channel));
    ASSERT_TRUE(Qor_Socket::interruptSelect(&channel));
    // The three sets are empty, so only the channel can end this infinite wait. Each successful
    // wait uses up one byte, which is why a second one also succeeds and the third times out.
    EXPECT_TRUE(Qor_Socket::select(read, write, except, Qor_Socket::InfiniteTimeOut, &channel));
    EXPECT_TRUE(Qor_Socket::select(read, write, except, Qor_Socket::InfiniteTimeOut, &channel));
    EXPECT_FALSE(Qor_Socket::select(read, write, except, 50, &channel));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);

    // An infinite wait ends when another thread interrupts it.
    const Qor_HighResolutionTimer timer;
    std::thread waker([&channel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Qor_Socket::interruptSelect(&channel);
    });
    EXPECT_TRUE(Qor_Socket::select(read, write, except, Qor_Socket::InfiniteTimeOut, &channel));
    waker.join();
    // The waker sleeps for 100 ms; the limit of 90 leaves room for timer granularity while still
    // proving that select really waited.
    EXPECT_GE(timer.getElapsedMilliSeconds(), 90u);
}

TEST(Qor_Socket, SelectFlagsReadySocketsOnly) {
    SocketPair quiet, busy;
    ASSERT_EQ(write(busy.peer, "x", 1), 1);
    FlagSet read{Qor_SocketFlag(&quiet.socket), Qor_SocketFlag(&busy.socket)};
    FlagSet write, except;
    ASSERT_TRUE(Qor_Socket::select(read, write, except, 1000));
    for (const Qor_SocketFlag& flag : read)
        EXPECT_EQ(flag.getFlag(), flag.getSocket() == &busy.socket);
    Qor_Socket::resetSocketFlag(read);
    for (const Qor_SocketFlag& flag : read) EXPECT_FALSE(flag.getFlag());
}

TEST(Qor_Socket, SelectAndInterruptRefuseBadChannels) {
    FlagSet read, write, except;
    Qor_InterruptSelect neverOpened;
    EXPECT_FALSE(Qor_Socket::select(read, write, except, 0, &neverOpened));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_FALSE(Qor_Socket::interruptSelect(&neverOpened));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // A null channel is an invalid argument, whereas one that was never opened is a usage error;
    // callers can tell the two apart.
    EXPECT_FALSE(Qor_Socket::interruptSelect(nullptr));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    // With no sockets, no channel and a zero timeout nothing can become ready, so select returns
    // at once with the timeout error.
    EXPECT_FALSE(Qor_Socket::select(read, write, except, 0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
}

TEST(Qor_Socket, SelectHandlesDescriptorsAbove1024) {
    // Push the pair's descriptors past the historic select ceiling.
    SocketPair pair;
    // F_DUPFD returns the lowest free descriptor from 1500 upwards and fails if the process limit
    // lies below that, hence the skip.
    const int high = fcntl(pair.socket.getPlateform()->descriptor, F_DUPFD, 1500);
    if (high < 0) GTEST_SKIP() << "descriptor limit too low";
    // The duplicate refers to the same open socket, so closing the old number does not end the
    // connection.
    close(pair.socket.getPlateform()->descriptor);
    pair.socket.getPlateform()->descriptor = high;
    ASSERT_EQ(write(pair.peer, "x", 1), 1);
    FlagSet read{Qor_SocketFlag(&pair.socket)}, write, except;
    ASSERT_TRUE(Qor_Socket::select(read, write, except, 1000));
    EXPECT_TRUE(read.begin()->getFlag());
    EXPECT_TRUE(pair.socket.sendAll("ok", 2));
}

TEST(Qor_Socket, CloseAndShutdownNeedADescriptor) {
    Qor_TcpSocket socket;
    EXPECT_FALSE(socket.close());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_Network_InvalidSocket);
    EXPECT_FALSE(socket.shutdown(true, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_Network_InvalidSocket);

    SocketPair pair;
    // Clears the error left by the failed calls above.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    // Asking for neither direction is accepted and does nothing; the second argument selects the
    // send side, as the read on the peer shows.
    EXPECT_TRUE(pair.socket.shutdown(false, false));
    EXPECT_TRUE(pair.socket.shutdown(false, true));
    char byte;
    // A read result of 0 is end of stream: the peer learns of the shutdown although the descriptor
    // is still open.
    EXPECT_EQ(read(pair.peer, &byte, 1), 0);  // the send side is shut
    EXPECT_TRUE(pair.socket.close());
    EXPECT_FALSE(pair.socket.isValidSocket());
    EXPECT_EQ(pair.socket.toString(), "SocID: invalid socket");
}

TEST(Qor_Socket, TimeOutIsStoredOrAppliedToBothDirections) {
    Qor_TcpSocket unopened;
    // Without a descriptor the value is only remembered, and the call still succeeds.
    EXPECT_TRUE(unopened.setTimeOut(1500));
    EXPECT_EQ(unopened.getTimeOut(), 1500u);

    // 480 000 ms does not fit 16 bits: it must reach the descriptor whole.
    const struct {
        uint32_t ms;
        long seconds, microseconds;
    } cases[] = {{1500, 1, 500000}, {480000, 480, 0}};
    for (const auto& c : cases) {
        SocketPair pair;
        ASSERT_TRUE(pair.socket.setTimeOut(c.ms));
        EXPECT_EQ(pair.socket.getTimeOut(), c.ms);
        for (int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
            timeval value{};
            socklen_t length = sizeof value;
            ASSERT_EQ(getsockopt(pair.socket.getPlateform()->descriptor, SOL_SOCKET, option, &value,
                                 &length),
                      0);
            EXPECT_EQ(value.tv_sec, c.seconds) << c.ms;
            EXPECT_EQ(value.tv_usec, c.microseconds) << c.ms;
        }
    }
}

TEST(Qor_Socket, ProtocolNames) {
    EXPECT_EQ(Qor_Socket::getProtocolOfName("udp"), Qor_Socket::Udp);
    EXPECT_EQ(Qor_Socket::getProtocolOfName("Tcp"), Qor_Socket::Tcp);
    // The whole name has to match, ignoring case; a known name followed by more characters is
    // unknown.
    EXPECT_EQ(Qor_Socket::getProtocolOfName("tcpx"), Qor_Socket::Unknown);
    EXPECT_EQ(Qor_Socket::getProtocoleOfName("UDP"), Qor_Socket::Udp);
    EXPECT_EQ(Qor_Socket::getNameOfProtocol(Qor_Socket::Unknown), "");
    EXPECT_EQ(Qor_Socket::getNameOfProtocol(Qor_Socket::Tcp), "TCP");
}

TEST(Qor_Socket, FlushReceiveDrainsPendingInputAndRestoresBlocking) {
    SocketPair pair;
    const std::string pending(100, 'p');
    ASSERT_EQ(write(pair.peer, pending.data(), pending.size()), 100);
    EXPECT_TRUE(pair.socket.flushReceive());
    // Draining must not leave the descriptor in non-blocking mode, or later receives would return
    // early instead of waiting.
    EXPECT_EQ(fcntl(pair.socket.getPlateform()->descriptor, F_GETFL) & O_NONBLOCK, 0);
    // Nothing is left: a fresh byte is the next one read.
    ASSERT_EQ(write(pair.peer, "n", 1), 1);
    char byte = 0;
    ASSERT_TRUE(pair.socket.receiveAll(&byte, 1, 0));
    EXPECT_EQ(byte, 'n');
    // An empty queue counts as success, and the call must return without waiting for input.
    EXPECT_TRUE(pair.socket.flushReceive());  // nothing pending
}

TEST(Qor_Socket, ReceiveWithExpiredTimeOutReportsNoData) {
    SocketPair pair;
    // Without this timeout the receive below would block for good, since the peer never writes.
    ASSERT_TRUE(pair.socket.setTimeOut(100));
    char buffer[8];
    unsigned received = 99;
    EXPECT_FALSE(pair.socket.receive(buffer, sizeof buffer, received, 0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NoDataToRead);
}

TEST(Qor_Socket, ReceiveUntilPatternKeepsEveryByte) {
    SocketPair pair;
    const std::string stream = "abc\r\nrest";
    ASSERT_EQ(write(pair.peer, stream.data(), stream.size()), ssize_t(stream.size()));
    std::vector<uint8_t> output;
    ASSERT_TRUE(pair.socket.receiveUntilPatern({'\r', '\n'}, output));
    // The pattern is part of the output, and reading stops right behind it. The bytes "rest" must
    // stay available for the next call.
    EXPECT_EQ(std::string(output.begin(), output.end()), "abc\r\n");

    // The peer closes before the pattern: error 13.
    output.clear();
    // Data sent before the close can still be read, so the second call first collects "rest" and
    // then meets the end of the stream.
    close(pair.peer);
    pair.peer = -1;
    EXPECT_FALSE(pair.socket.receiveUntilPatern({'\r', '\n'}, output));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_ConnectionResetByPeer);
    // Bytes received before the failure remain in the output, so a caller may find partial data
    // there after a false result.
    EXPECT_EQ(std::string(output.begin(), output.end()), "rest");
}

TEST(Qor_Socket, PollTimesOutWithNetworkTimeOut) {
    SocketPair pair;
    EXPECT_FALSE(pair.socket.poll(20, true, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_TimeOut);
    // Nothing has been sent, so the send buffer has room and write readiness is reported at once.
    EXPECT_TRUE(pair.socket.poll(20, false, true));
}

// A signal during the wait is no answer: the wait goes on for what is left of it.
TEST(Qor_Socket, PollWaitsThroughSignals) {
    SocketPair pair;
    bool ready = false;
    Qor_ErrorCode code = Qor_Error_NoError;
    uint64_t elapsedMs = 0;
    std::thread waiter([&] {
        const Qor_HighResolutionTimer timer;
        ready = pair.socket.poll(300, true, false);
        // The error is read in the thread that made the call and handed out through a captured
        // variable; the main thread reads it only after join.
        code = Qor_Object::getLastError();
        elapsedMs = timer.getElapsedMilliSeconds();
    });
    {
        InterruptingSignal signals(waiter.native_handle());
        // Signals go on for 400 ms, longer than the 300 ms wait, so they cover all of it. The
        // block ends before join, because the thread handle is no longer usable afterwards.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    waiter.join();
    EXPECT_FALSE(ready);
    EXPECT_EQ(code, Qor_Error_System_Network_TimeOut);
    // A wait cut short by a signal would return well before 280 ms.
    EXPECT_GE(elapsedMs, 280u);

    std::thread reader([&] { ready = pair.socket.poll(3000, true, false); });
    {
        InterruptingSignal signals(reader.native_handle());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The byte arrives after about 100 ms of a 3000 ms wait, so success means that poll saw
        // the data in spite of the signals.
        EXPECT_EQ(::write(pair.peer, "x", 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reader.join();
    EXPECT_TRUE(ready);
}

TEST(Qor_Socket, UseCountFollowsSockets) {
    const unsigned before = Qor_Socket::getUseCount();
    {
        Qor_TcpSocket a;
        // A copy of an unopened socket counts as a further socket, though it has no descriptor, so
        // the count rises by 2.
        Qor_TcpSocket b(a);
        EXPECT_EQ(Qor_Socket::getUseCount(), before + 2);
        EXPECT_FALSE(b.isValidSocket());
    }
    // Measured against the starting value, since sockets from elsewhere in the process may already
    // be counted.
    EXPECT_EQ(Qor_Socket::getUseCount(), before);
}

}  // namespace
