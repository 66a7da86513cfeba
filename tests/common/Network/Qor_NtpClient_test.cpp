#include "Network/Qor_NtpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "support/Network/ChronyServer.h"
#include "support/Network/NtpResponder.h"
#include "support/Network/TestNetNamespace.h"

namespace {

TEST(Qor_NtpClient, RequestPacketLayout) {
    uint8_t packet[Qor_NtpClient::PacketSize];
    std::memset(packet, 0x55, sizeof packet);
    Qor_NtpClient::formatNtpPacket(packet);
    uint8_t expected[48] = {0xE3, 0x00, 0x06, 0xEC, 0, 0, 0, 0, 0, 0, 0, 0, '1', 'N', '1', '4'};
    EXPECT_EQ(std::memcmp(packet, expected, sizeof expected), 0);
}

// The server side runs on the loopback of a namespace of our own, where the
// responder may take UDP port 123.
using NtpClientTest = NetNamespaceTest;

TEST_F(NtpClientTest, TransmitSecondsBecomeUnixTime) {
    struct Case {
        uint32_t transmit;
        unsigned length;
        bool ok;
        uint64_t unix;
    };
    const Case cases[] = {
        {uint32_t(2208988800u + 1700000000u), 48, true, 1700000000u},
        {uint32_t(2208988800u), 48, true, 0},
        {uint32_t(2208988800u + 5), 68, true, 5},  // an extension field is fine
        {0, 48, false, 0},  // no transmit time: refused rather than wrapped around
        // 1968-1970: before the Unix epoch, refused rather than wrapped around.
        {uint32_t(2208988800u - 1), 48, false, 0},
        {0x80000000u, 48, false, 0},
        {0xFFFFFFFFu, 48, true, 0xFFFFFFFFull - 2208988800u},  // last second of the first era
        // Top bit clear: the era after 7 February 2036, 06:28:16 UTC.
        {100, 48, true, (1ull << 32) + 100 - 2208988800u},
        {0x7FFFFFFFu, 48, true, (1ull << 32) + 0x7FFFFFFFu - 2208988800u},
        {uint32_t(2208988800u + 5), 47, false, 0},
    };
    ASSERT_TRUE(ns->run([&cases] {
        NtpResponder server("127.0.0.1", 123);
        ASSERT_TRUE(server.isBound());
        Qor_NtpClient client;
        ASSERT_TRUE(client.openConnection());
        for (const Case& c : cases) {
            server.setTransmitSeconds(c.transmit);
            server.setAnswerLength(c.length);
            uint64_t unix = 12345;
            EXPECT_EQ(client.askNtpTimeToHost(unix, Qor_HostAddress::Ipv4LoopBackAddress()), c.ok)
                << c.length;
            if (c.ok)
                EXPECT_EQ(unix, c.unix);
            else
                EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationError);
        }
        EXPECT_EQ(server.lastRequestHex().substr(0, 32), "e30006ec0000000000000000314e3134");
    }));
}

TEST_F(NtpClientTest, ServerNameAndStaticExchange) {
    ASSERT_TRUE(ns->run([] {
        NtpResponder server("127.0.0.1", 123);
        ASSERT_TRUE(server.isBound());
        server.setTransmitSeconds(uint32_t(2208988800u + 42));
        uint64_t unix = 0;
        // Numeric text resolves without any lookup leaving the namespace.
        EXPECT_TRUE(Qor_NtpClient::getNtpTime(unix, "127.0.0.1"));
        EXPECT_EQ(unix, 42u);
        EXPECT_EQ(server.requestCount(), 1u);

        // Only IPv6 addresses: nothing is asked.
        Qor_NtpClient client;
        ASSERT_TRUE(client.openConnection());
        EXPECT_FALSE(client.askNtpTimeToServer(unix, "::1"));
        EXPECT_EQ(server.requestCount(), 1u);
    }));
}

TEST_F(NtpClientTest, SilentServerFailsAfterAboutOneSecond) {
    ASSERT_TRUE(ns->run([] {
        NtpResponder server("127.0.0.1", 123);
        ASSERT_TRUE(server.isBound());
        server.setSilent(true);
        Qor_NtpClient client;
        ASSERT_TRUE(client.openConnection());
        const Qor_HighResolutionTimer timer;
        uint64_t unix = 0;
        EXPECT_FALSE(client.askNtpTimeToHost(unix, Qor_HostAddress::Ipv4LoopBackAddress()));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_TimeOut);
        EXPECT_GE(timer.getElapsedMilliSeconds(), 950u);
        EXPECT_LT(timer.getElapsedMilliSeconds(), 3000u);
        EXPECT_EQ(server.requestCount(), 1u);
    }));
}

TEST_F(NtpClientTest, AnswerFromAnotherSenderIsIgnored) {
    ASSERT_TRUE(ns->run([] {
        NtpResponder server("127.0.0.1", 123);
        ASSERT_TRUE(server.isBound());
        server.setTransmitSeconds(uint32_t(2208988800u + 7));
        Qor_NtpClient client;
        ASSERT_TRUE(client.openConnection());
        ASSERT_NE(client.getLocalPort(), 0);

        // A forged answer waits in the client's socket before the real one arrives.
        const int forger = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(client.getLocalPort());
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const std::string forged = NtpResponder::answer(uint32_t(2208988800u + 999), 48);
        ASSERT_EQ(sendto(forger, forged.data(), forged.size(), 0,
                         reinterpret_cast<sockaddr*>(&target), sizeof target),
                  48);
        close(forger);

        uint64_t unix = 0;
        EXPECT_TRUE(client.askNtpTimeToHost(unix, Qor_HostAddress::Ipv4LoopBackAddress()));
        EXPECT_EQ(unix, 7u);
    }));
}

TEST_F(NtpClientTest, BindsAPortTheSystemChooses) {
    ASSERT_TRUE(ns->run([] {
        unsigned low = 0, high = 0;
        std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
        ASSERT_GT(high, 0u);
        // Several clients at once, each on its own port of the system's ephemeral range.
        Qor_NtpClient clients[8];
        std::set<uint16_t> ports;
        for (Qor_NtpClient& client : clients) {
            ASSERT_TRUE(client.openConnection());
            EXPECT_GE(client.getLocalPort(), low);
            EXPECT_LE(client.getLocalPort(), high);
            ports.insert(client.getLocalPort());
        }
        EXPECT_EQ(ports.size(), 8u);
        clients[0].closeConnection();
        EXPECT_EQ(clients[0].getLocalPort(), 0);
    }));
}

TEST_F(NtpClientTest, UnknownNameFails) {
    ASSERT_TRUE(ns->run([] {
        uint64_t unix = 0;
        EXPECT_FALSE(Qor_NtpClient::getNtpTime(unix, "no-such-host.invalid"));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_is_unreachable);
    }));
}

// Against a real server: chronyd with a configuration of our own, inside the namespace.
class NtpClientChronyTest : public NetNamespaceTest {
protected:
    void SetUp() override {
        const std::string reason = ChronyServer::unavailableReason();
        if (!reason.empty()) GTEST_SKIP() << reason;
        NetNamespaceTest::SetUp();
    }
};

TEST_F(NtpClientChronyTest, ChronydTellsTheTime) {
    ChronyServer chronyd(ns->name());
    ASSERT_TRUE(chronyd.isStarted());
    ASSERT_TRUE(ns->run([&chronyd] {
        Qor_NtpClient client;
        ASSERT_TRUE(client.openConnection());
        // chronyd needs a moment to bind; each try waits at most one second.
        uint64_t unix = 0;
        bool answered = false;
        for (int attempt = 0; attempt < 10 && !answered; ++attempt)
            answered = client.askNtpTimeToHost(unix, Qor_HostAddress::Ipv4LoopBackAddress());
        ASSERT_TRUE(answered) << chronyd.log();
        const int64_t now = int64_t(std::time(nullptr));
        EXPECT_LE(std::llabs(int64_t(unix) - now), 2) << unix << " vs " << now;

        // The whole exchange by name, with a client of its own.
        uint64_t byName = 0;
        EXPECT_TRUE(Qor_NtpClient::getNtpTime(byName, "127.0.0.1"));
        EXPECT_LE(std::llabs(int64_t(byName) - int64_t(std::time(nullptr))), 2);
    }));
}

}  // namespace
