#include <netinet/in.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>

#include <cstdlib>

#include "Network/Qor_TcpSocket.h"
#include "OrbNetBusFixture.h"
#include "Runtime/Qor_Object.h"
#include "support/ChildTest.h"
#include "support/DescriptorsExhausted.h"
#include "support/RefusedThreads.h"

namespace {

uint64_t threadCpuMs(std::thread& thread) {
    clockid_t clock;
    timespec now{};
    if (pthread_getcpuclockid(thread.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &now) != 0)
        return 0;
    return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

}  // namespace

// A device's connection the system cannot hand over for want of descriptors stays queued:
// the wait for it must not spin on the refused accept, and takes the connection once a
// descriptor is free again.
// A connection of the device at the host's address, queued on the bus's server.
int connectAsDevice(uint16_t port) {
    const int device = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(0x0A4D0001u);
    if (device >= 0 &&
        ::connect(device, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(device);
        return -1;
    }
    return device;
}

// A device's connection the system cannot hand over for want of descriptors stays queued:
// the wait for it must not spin on the refused accept, and takes the connection once a
// descriptor is free again.
TEST_F(OrbNetBusFixture, ReverseConnectionWaitsWithoutSpinningWhileDescriptorsRunOut) {
    const uint16_t port = bus()->getUsedTcpPort();
    ASSERT_NE(port, 0);
    ASSERT_NE(bus()->getUdpSocket(), nullptr);
    const Qor_HostAddress host(10, 77, 0, 1);
    // The request goes to a port nobody listens on; the connection is queued beforehand.
    auto reverse = [&] {
        return bus()->createReverseCommunication(Qor_OrbNetConstant::NetDevice_Varn1A, host, 2431,
                                                 host, port);
    };
    // Once with descriptors to spare: the sanitizers check each object type once, with a
    // pipe, and would take a refused pipe for a broken object.
    int device = connectAsDevice(port);
    ASSERT_GE(device, 0);
    delete reverse();
    ::close(device);
    device = connectAsDevice(port);
    ASSERT_GE(device, 0);

    Qor_TcpSocket* accepted = nullptr;
    uint64_t spentMs = 0;
    std::atomic<bool> go{false};
    std::thread waiter([&] {
        while (!go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        accepted = reverse();
    });
    {
        DescriptorsExhausted exhausted;
        EXPECT_TRUE(exhausted.active());
        go = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        spentMs = threadCpuMs(waiter);
    }
    waiter.join();
    ::close(device);
    // Spinning takes the whole wait; a paced retry a few milliseconds.
    EXPECT_LT(spentMs, 300u);
    ASSERT_NE(accepted, nullptr) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(accepted->isValidSocket());
    delete accepted;
}

// A device's parked connection that the device has ended since is not one to build its link
// on: the alive's look for a newer connection would rebuild on it and lose the device again.
TEST_F(OrbNetBusFixture, AParkedConnectionItsDeviceEndedNoLongerWaits) {
    const uint16_t port = bus()->getUsedTcpPort();
    ASSERT_NE(port, 0);
    const Qor_HostAddress host(10, 77, 0, 1);
    const int device = connectAsDevice(port);
    ASSERT_GE(device, 0);
    EXPECT_TRUE(bus()->hasConnectionWaitingFrom(host));
    ::close(device);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool waiting = true;
    while (waiting && std::chrono::steady_clock::now() < deadline)
        waiting = bus()->hasConnectionWaitingFrom(host);
    EXPECT_FALSE(waiting);
    // One the device keeps still waits.
    const int kept = connectAsDevice(port);
    ASSERT_GE(kept, 0);
    EXPECT_TRUE(bus()->hasConnectionWaitingFrom(host));
    ::close(kept);
}

// The child: the bus's socket asked while the system makes no thread, then once it makes them
// again.
TEST_F(OrbNetBusFixture, ChildOpensTheBusWhileNoThreadCanBeMade) {
    if (!std::getenv("QOR_BUS_NO_THREAD_CHILD")) GTEST_SKIP() << "run by the parent test";
    auto five = startDevice(5);
    {
        RefusedThreads refused;
        ASSERT_TRUE(refused.active());
        EXPECT_EQ(bus()->getUdpSocket(), nullptr);
        EXPECT_EQ(Qor_GetLastError(), Qor_Error_TryAgain);  // the system's EAGAIN
    }
    ASSERT_NE(bus()->getUdpSocket(), nullptr) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(enumerateQuickly(800), 1u) << errorLines();
}

// The bus's socket opened while the system refuses its receive thread (memory or the thread
// limit run out, a long session) fails with the system's reason, and a later call starts the
// thread: the socket was handed out with no thread to hear the devices, and none was started
// again, so no device was ever found for the rest of the session.
TEST(OrbNetBusThreads, ABusWhoseReceiveThreadIsRefusedFailsAndALaterCallStartsIt) {
    const int status = ChildTest::run("OrbNetBusFixture.ChildOpensTheBusWhileNoThreadCanBeMade",
                                      "QOR_BUS_NO_THREAD_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}

// The child: an enumeration while the system makes no thread, then once it makes them again.
TEST_F(OrbNetBusFixture, ChildEnumeratesWhileNoThreadCanBeMade) {
    if (!std::getenv("QOR_ENUMERATION_NO_THREAD_CHILD")) GTEST_SKIP() << "run by the parent test";
    auto five = startDevice(5);
    ASSERT_NE(bus()->getUdpSocket(), nullptr);
    bus()->setEnumerationDelay(800);
    {
        RefusedThreads refused;
        ASSERT_TRUE(refused.active());
        EXPECT_FALSE(bus()->enumerate(false, false));
        EXPECT_EQ(Qor_GetLastError(), Qor_Error_TryAgain);  // the system's EAGAIN
    }
    EXPECT_EQ(enumerateQuickly(800), 1u) << errorLines();
}

// An enumeration whose collecting thread the system refuses fails with the system's reason: it
// ended at once with success and no device, as if none had answered.
TEST(OrbNetBusThreads, AnEnumerationWhoseCollectorIsRefusedFailsAndTheNextOneFindsTheDevices) {
    const int status = ChildTest::run("OrbNetBusFixture.ChildEnumeratesWhileNoThreadCanBeMade",
                                      "QOR_ENUMERATION_NO_THREAD_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}
