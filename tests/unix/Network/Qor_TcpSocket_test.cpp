#include "Network/Qor_TcpSocket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <thread>

#include "Network/Qor_TcpServer.h"
#include "Network/Qor_UdpSocket.h"
#include "Qor_SocketPlateform.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "support/InterruptingSignal.h"
#include "support/Network/TestNetNamespace.h"

namespace {

// A listening server on a free loopback port and a client connected to it.
struct Connection {
    Connection() {
        for (uint16_t candidate = 42000; candidate < 42100 && port == 0; ++candidate)
            if (server.listen(candidate, 5)) port = candidate;
        if (port == 0) return;
        connected = client.connectToHost(Qor_HostAddress::Ipv4LoopBackAddress(), port) &&
                    server.accept(&accepted, &peer);
    }
    // Small buffers from client to accepted end, so that a peer that does not read soon
    // holds the sender up.
    bool shrinkBuffers() {
        return client.setSendBufferSize(4096) && accepted.setReceiveBufferSize(4096);
    }
    Qor_TcpServer server;
    Qor_TcpSocket client;
    Qor_TcpSocket accepted;
    Qor_HostAddress peer;
    uint16_t port = 0;
    bool connected = false;
};

TEST(Qor_TcpSocket, SendAllRefusesEmptyBuffersAndMissingDescriptors) {
    Qor_TcpSocket unopened;
    EXPECT_FALSE(unopened.sendAll("x", 1));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_Network_InvalidSocket);

    Connection c;
    ASSERT_TRUE(c.connected);
    std::ostringstream log;
    Qor_Object::setClassErrorStream(&log);
    EXPECT_FALSE(c.client.sendAll("x", 0));
    Qor_Object::setClassErrorStream(nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_NE(log.str().find("No data to send - buffer is empty"), std::string::npos);
}

TEST(Qor_TcpSocket, ReceiveAllAssemblesPiecesAndReportsClosedPeer) {
    Connection c;
    ASSERT_TRUE(c.connected);
    std::thread sender([&c] {
        c.accepted.sendAll("0123", 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        c.accepted.sendAll("456789", 6);
    });
    char buffer[10];
    EXPECT_TRUE(c.client.receiveAll(buffer, 10, 0));
    sender.join();
    EXPECT_EQ(std::string(buffer, 10), "0123456789");

    ASSERT_TRUE(c.accepted.sendAll("abcd", 4));
    c.accepted.close();
    EXPECT_FALSE(c.client.receiveAll(buffer, 10, 0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_ConnectionResetByPeer);
    EXPECT_TRUE(c.client.receiveAll(buffer, 0, 0));
}

TEST(Qor_TcpSocket, ReceiveAllTimeOutIsNetworkTimeOut) {
    Connection c;
    ASSERT_TRUE(c.connected);
    ASSERT_TRUE(c.client.setTimeOut(1000));
    const Qor_HighResolutionTimer timer;
    char buffer[4];
    EXPECT_FALSE(c.client.receiveAll(buffer, 4, 0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_TimeOut);
    EXPECT_GE(timer.getElapsedMilliSeconds(), 900u);
}

// A signal while a whole block goes out or comes in is no failure: the bytes so far stay
// counted and the rest follows, both ways.
TEST(Qor_TcpSocket, SendAllAndReceiveAllGoOnThroughSignals) {
    Connection c;
    ASSERT_TRUE(c.connected);
    // The reader starts late, so the sender waits on a full buffer while the signals come.
    ASSERT_TRUE(c.shrinkBuffers());
    ASSERT_TRUE(c.accepted.setTimeOut(3000));
    const std::string block(64 * 1024, 's');
    bool sentAll = false;
    unsigned sent = 0;
    std::thread sender(
        [&] { sentAll = c.client.sendAll(block.data(), unsigned(block.size()), &sent); });
    std::string got(block.size(), '\0');
    {
        InterruptingSignal signals(sender.native_handle());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(c.accepted.receiveAll(got.data(), unsigned(got.size()), 0));
        signals.stop();
        EXPECT_GT(signals.sent(), 0u);
    }
    sender.join();
    EXPECT_TRUE(sentAll);
    EXPECT_EQ(sent, block.size());
    EXPECT_TRUE(got == block);

    ASSERT_TRUE(c.client.setTimeOut(3000));
    char buffer[10] = {};
    bool receivedAll = false;
    std::thread receiver([&] { receivedAll = c.client.receiveAll(buffer, 10, 0); });
    {
        InterruptingSignal signals(receiver.native_handle());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(c.accepted.sendAll("0123", 4));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(c.accepted.sendAll("456789", 6));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    receiver.join();
    EXPECT_TRUE(receivedAll);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
}

TEST(Qor_TcpSocket, SendToClosedPeerFailsWithoutSignal) {
    Connection c;
    ASSERT_TRUE(c.connected);
    c.accepted.close();
    // The first send may still be taken; later ones fail with a broken pipe or reset.
    const std::string block(65536, 'b');
    bool failed = false;
    unsigned sent = 0;
    for (int i = 0; i < 50 && !failed; ++i) failed = !c.client.sendAll(block.data(), 65536, &sent);
    ASSERT_TRUE(failed);
    const Qor_ErrorCode code = Qor_Object::getLastError();
    EXPECT_TRUE(code == Qor_ErrorCode(7) || code == Qor_ErrorCode(13)) << code;
}

TEST(Qor_TcpSocket, SendAllReportsPartialCountAndFullBufferTimeOut) {
    Connection c;
    ASSERT_TRUE(c.connected);
    ASSERT_TRUE(c.shrinkBuffers());
    ASSERT_TRUE(c.client.setTimeOut(200));
    // The peer never reads: the blocking send stops at the send time-out part way.
    const std::string large(8 * 1024 * 1024, 'l');
    unsigned sent = 0;
    EXPECT_FALSE(c.client.sendAll(large.data(), unsigned(large.size()), &sent));
    EXPECT_GT(sent, 0u);
    EXPECT_LT(sent, large.size());

    // With the buffer still full, the writability wait gives up after 10.5 s.
    std::ostringstream log;
    Qor_Object::setClassErrorStream(&log);
    const Qor_HighResolutionTimer timer;
    EXPECT_FALSE(c.client.sendAll("x", 1));
    Qor_Object::setClassErrorStream(nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_TimeOut);
    EXPECT_GE(timer.getElapsedMilliSeconds(), 10400u);
    EXPECT_NE(log.str().find("Not ready to send data after 10.5 seconds."), std::string::npos);
}

TEST(Qor_TcpSocket, BoundedConnectOutcomes) {
    // Refused: the port is bound but nobody listens on it. Holding it bound keeps tests
    // running beside this one from taking it. The outcome is read back, so a refused
    // connection is not reported as made.
    const int bound = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(bound, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length), 0);
    Qor_TcpSocket refused;
    EXPECT_FALSE(refused.connectToHost(Qor_HostAddress::Ipv4LoopBackAddress(),
                                       ntohs(address.sin_port), 1000));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_ErrorCode(5));
    ::close(bound);

    Connection listening;
    ASSERT_NE(listening.port, 0);
    Qor_TcpSocket client;
    EXPECT_TRUE(client.connectToHost(Qor_HostAddress::Ipv4LoopBackAddress(), listening.port, 1000));
    EXPECT_EQ(fcntl(client.getPlateform()->descriptor, F_GETFL) & O_NONBLOCK, 0);
}

using TcpNamespaceTest = NetNamespaceTest;

TEST_F(TcpNamespaceTest, BoundedConnectToSilentAddressTimesOut) {
    // A veth pair whose far end has no address: the SYN goes nowhere.
    ASSERT_TRUE(ns->addVethPair({"192.168.77.1/24"}));
    ASSERT_TRUE(ns->run([] {
        Qor_TcpSocket socket;
        const Qor_HighResolutionTimer timer;
        EXPECT_FALSE(socket.connectToHost(Qor_HostAddress(192, 168, 77, 2), 2430, 500));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_TimeOut);
        EXPECT_GE(timer.getElapsedMilliSeconds(), 450u);
        EXPECT_LT(timer.getElapsedMilliSeconds(), 3000u);
    }));
}

TEST(Qor_TcpSocket, PlainConnectAppliesStoredTimeOut) {
    Connection listening;
    ASSERT_NE(listening.port, 0);
    Qor_TcpSocket client;
    ASSERT_TRUE(client.setTimeOut(750));
    ASSERT_TRUE(client.connectToHost(Qor_HostAddress::Ipv4LoopBackAddress(), listening.port));
    timeval value{};
    socklen_t length = sizeof value;
    ASSERT_EQ(
        getsockopt(client.getPlateform()->descriptor, SOL_SOCKET, SO_RCVTIMEO, &value, &length), 0);
    // The kernel may round the value up to its clock tick.
    EXPECT_EQ(value.tv_sec, 0);
    EXPECT_GE(value.tv_usec, 750000);
    EXPECT_LT(value.tv_usec, 760000);
    EXPECT_TRUE(client.enableNoDelay());
    EXPECT_TRUE(client.disableNoDelay());
}

TEST(Qor_TcpServer, ListenAcceptAndPortRules) {
    Connection c;
    ASSERT_TRUE(c.connected);
    EXPECT_EQ(c.peer.toString(), "127.0.0.1");
    EXPECT_EQ(c.peer.toIPv4Address(), 0x7F000001u);
    ASSERT_TRUE(c.accepted.isValidSocket());
    ASSERT_TRUE(c.client.sendAll("ping", 4));
    char buffer[4];
    ASSERT_TRUE(c.accepted.receiveAll(buffer, 4, 0));
    EXPECT_EQ(std::string(buffer, 4), "ping");

    // A second listener on the same port is refused.
    Qor_TcpServer second;
    EXPECT_FALSE(second.listen(c.port, 5));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_AddressInUse);

    // Nothing pending on a non-blocking server: try again.
    ASSERT_TRUE(c.server.setNonBlocking());
    Qor_TcpSocket none;
    EXPECT_FALSE(c.server.accept(&none, nullptr));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);

    // Closing frees the port at once for a new listener.
    const uint16_t port = c.port;
    c.server.close();
    Qor_TcpServer again;
    EXPECT_TRUE(again.listen(port, 5));
}

// Every transport line opens with the stamp, the level and the thread, then the text.
TEST(Qor_TcpSocket, TransportErrorLinesAreStamped) {
    Connection c;
    ASSERT_TRUE(c.connected);
    std::ostringstream log;
    Qor_Object::setClassErrorStream(&log);
    EXPECT_FALSE(c.client.sendAll("x", 0));
    Qor_TcpServer second;
    EXPECT_FALSE(second.listen(c.port, 5));
    Qor_UdpSocket first(Qor_HostAddress::Ipv4), clash(Qor_HostAddress::Ipv4);
    const bool firstBound = first.bind(0, Qor_HostAddress::Ipv4LoopBackAddress(), false);
    EXPECT_FALSE(clash.bind(first.getLocalPort(), Qor_HostAddress::Ipv4LoopBackAddress(), false));
    c.accepted.close();
    char buffer[1];
    EXPECT_FALSE(c.client.receiveAll(buffer, 1, 0));
    Qor_Object::setClassErrorStream(nullptr);
    ASSERT_TRUE(firstBound);

    const std::string prefix = R"(\[[0-9]{2,}:[0-9]{2}:[0-9]{2}:[0-9]{3}\]\[\+([0-9]{5}|-----)\])"
                               R"(\[Erro\]\[[^\]]*\])";
    const char* texts[] = {
        R"(\[Qor_Socket::sendAll\] No data to send - buffer is empty)",
        R"(\[error\]\[Qor_TcpServer::listen\]bind error)",
        R"(\[Qor_UdpSocket::bind\]socket bind error)",
        R"(\[Qor_TcpSocket::receiveAll\] recv return 0, means the peer has closed its half side )"
        R"(of the connection)",
    };
    std::istringstream lines(log.str());
    std::string line;
    for (const char* text : texts) {
        ASSERT_TRUE(std::getline(lines, line)) << text;
        EXPECT_TRUE(std::regex_match(line, std::regex(prefix + text))) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST_F(TcpNamespaceTest, ServerAcceptsOnAnyLocalAddress) {
    ASSERT_TRUE(ns->addVethPair({"192.168.78.1/24"}));
    ASSERT_TRUE(ns->run([] {
        Qor_TcpServer server;
        ASSERT_TRUE(server.listen(2430, 5));
        Qor_TcpSocket client;
        ASSERT_TRUE(client.connectToHost(Qor_HostAddress(192, 168, 78, 1), 2430));
        Qor_TcpSocket accepted;
        Qor_HostAddress peer;
        ASSERT_TRUE(server.poll(1000, true, true));
        ASSERT_TRUE(server.accept(&accepted, &peer));
        EXPECT_EQ(peer.toString(), "192.168.78.1");
    }));
}

}  // namespace
