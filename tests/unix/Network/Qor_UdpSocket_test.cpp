/*
 * Drives Qor_UdpSocket against real kernel sockets and checks what arrives, not just what the
 * calls return. The broadcast tests run inside network namespaces with veth adapters, so the
 * routes and addresses are the test's own. There a recorder, a capture or plain receiving sockets
 * must be in place before the send, since a datagram to a port nobody holds is dropped.
 * sendBroadcast is then judged on three things: its result, the number of pauses it took and the
 * destinations seen. The remaining tests use loopback ports chosen by the kernel and cover port
 * sharing, truncation, time-out and refused arguments.
 */
#include "Network/Qor_UdpSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <list>
#include <string>
#include <vector>

#include "Dmx/Qor_Delayer.h"
#include "Network/Qor_Network.h"
#include "support/Network/PacketCapture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/Network/TestUdpSocket.h"

namespace {

// Counts the pauses sendBroadcast takes. As it pauses once per target tried, the count also shows
// targets whose send failed and which no receiver can see.
struct CountingDelayer : Qor_Delayer {
    void delay() override { ++count; }
    int count = 0;
};

// Receives on every address of a port and reports each datagram's destination.
class DestinationRecorder {
public:
    // Without IP_PKTINFO the kernel attaches no destination to a received datagram, and
    // destinations() would return an empty list although datagrams came. Tests must check bound
    // first, for the same reason.
    explicit DestinationRecorder(uint16_t port) {
        _fd = bindTestUdpSocket(std::string(), port);
        bound = _fd >= 0;
        const int one = 1;
        if (bound) setsockopt(_fd, IPPROTO_IP, IP_PKTINFO, &one, sizeof one);
    }
    ~DestinationRecorder() { close(_fd); }
    std::vector<std::string> destinations() {
        std::vector<std::string> result;
        pollfd entry{_fd, POLLIN, 0};
        // Reading ends after 300 ms of silence or 64 datagrams, so a call that meets fewer takes
        // at least 300 ms. It also empties the queue: a second call reports just what was sent
        // after the first, which lets one test check several broadcasts in turn.
        for (int i = 0; i < 64 && ::poll(&entry, 1, 300) > 0; ++i) {
            char data[64];
            char control[128];
            iovec io{data, sizeof data};
            msghdr message{};
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            if (recvmsg(_fd, &message, 0) < 0) break;
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                    const auto* info = reinterpret_cast<const in_pktinfo*>(CMSG_DATA(c));
                    char text[INET_ADDRSTRLEN];
                    inet_ntop(AF_INET, &info->ipi_addr, text, sizeof text);
                    result.push_back(text);
                }
        }
        return result;
    }
    bool bound = false;

private:
    int _fd;
};

// A network as the adapter list gives it: a name, an IPv4 address and its prefix length.
Qor_Network network(const std::string& name, const Qor_HostAddress& address, unsigned prefix) {
    const uint32_t mask = prefix == 0 ? 0 : ~uint32_t(0) << (32 - prefix);
    return Qor_Network(name, address, Qor_HostAddress(mask), {});
}

// Broadcasts inside a namespace of our own, to the networks of its adapter va.
class UdpBroadcastTest : public NetNamespaceTest {
protected:
    // The kernel refuses a send to a broadcast address until the socket has been given permission.
    // The test for missing permission therefore calls openClient() alone.
    static bool openBroadcaster(Qor_UdpSocket& socket) {
        return socket.openClient() && socket.enableBroadcast();
    }
    const Qor_Network lan{
        "va", Qor_HostAddress(192, 168, 1, 20), Qor_HostAddress(255, 255, 255, 0), {}};
    const Qor_Network wide{"va", Qor_HostAddress(10, 1, 2, 3), Qor_HostAddress(255, 0, 0, 0), {}};
};

TEST_F(UdpBroadcastTest, GoesToEveryNetworkInOrderWithAPauseEach) {
    ASSERT_TRUE(ns->addVethPair({"192.168.1.20/24", "10.1.2.3/8"}, true));
    ASSERT_TRUE(ns->run([this] {
        // The recorder is made inside run() because a socket belongs for good to the namespace it
        // was created in.
        DestinationRecorder recorder(2430);
        ASSERT_TRUE(recorder.bound);
        Qor_UdpSocket socket(Qor_HostAddress::Ipv4);
        ASSERT_TRUE(openBroadcaster(socket));
        // A default network has no IPv4 address. It sits between the two good ones to show that it
        // is passed over without a pause, a failure or an end to the list.
        const Qor_Network notIpv4;
        CountingDelayer delayer;
        const uint8_t poll[3] = {1, 2, 3};
        EXPECT_TRUE(socket.sendBroadcast(poll, 3, 2430, {&lan, &notIpv4, &wide}, &delayer));
        EXPECT_EQ(delayer.count, 3);
        EXPECT_EQ(recorder.destinations(),
                  (std::vector<std::string>{"255.255.255.255", "192.168.1.255", "10.255.255.255"}));

        CountingDelayer once;
        // With no networks listed the limited broadcast still goes out, here over the default
        // route, and that alone makes the call succeed.
        EXPECT_TRUE(socket.sendBroadcast(poll, 3, 2430, {}, &once));
        EXPECT_EQ(once.count, 1);
        EXPECT_EQ(recorder.destinations(), std::vector<std::string>{"255.255.255.255"});
    }));
}

// The same broadcast read back by tshark on the namespace's adapter: order,
// destination port and the size of each frame.
TEST_F(UdpBroadcastTest, FramesOnTheWire) {
    const std::string reason = PacketCapture::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    ASSERT_TRUE(ns->addVethPair({"192.168.1.20/24", "10.1.2.3/8"}, true));
    // The capture has to be running before the send, or the first frames would be missed.
    PacketCapture capture(*ns, "va");
    ASSERT_TRUE(capture.isReady()) << capture.log();
    ASSERT_TRUE(ns->run([this] {
        Qor_UdpSocket socket(Qor_HostAddress::Ipv4);
        ASSERT_TRUE(openBroadcaster(socket));
        std::vector<uint8_t> poll(14);
        // Bytes 0xA0 to 0xAD all differ, so a shortened or shifted payload shows in the hex text.
        for (size_t i = 0; i < poll.size(); ++i) poll[i] = uint8_t(0xA0 + i);
        EXPECT_TRUE(socket.sendBroadcast(poll, 2430, {&lan, &wide}));
    }));
    const std::vector<PacketCapture::Frame> frames = capture.stop(3);
    std::vector<std::string> destinations;
    for (const PacketCapture::Frame& frame : frames) {
        destinations.push_back(frame.destination);
        EXPECT_EQ(frame.destinationPort, 2430u);
        // The UDP length field counts its own 8-byte header, so 14 bytes of payload give 22.
        EXPECT_EQ(frame.udpLength, 8u + 14u);
        EXPECT_EQ(frame.payloadHex, "a0a1a2a3a4a5a6a7a8a9aaabacad");
    }
    EXPECT_EQ(destinations,
              (std::vector<std::string>{"255.255.255.255", "192.168.1.255", "10.255.255.255"}))
        << capture.log();
}

// A lighting network without a gateway: 255.255.255.255 has no route there, but each
// network's own broadcast carries the datagram, so the broadcast went out. Only when no
// network beyond this host took it is it a failure.
TEST_F(UdpBroadcastTest, WithoutAGatewayTheNetworksOwnBroadcastsCarryIt) {
    ASSERT_TRUE(ns->addVethPair({"2.0.0.1/8", "192.168.9.1/32"}));
    ASSERT_TRUE(ns->run([] {
        DestinationRecorder recorder(2430);
        ASSERT_TRUE(recorder.bound);
        Qor_UdpSocket socket(Qor_HostAddress::Ipv4);
        ASSERT_TRUE(openBroadcaster(socket));
        const Qor_Network artNet = network("va", Qor_HostAddress(2, 0, 0, 1), 8);
        const Qor_Network loopback = network("lo", Qor_HostAddress(127, 0, 0, 1), 8);
        const Qor_Network host = network("va", Qor_HostAddress(192, 168, 9, 1), 32);
        CountingDelayer delayer;
        EXPECT_TRUE(socket.sendBroadcast("x", 1, 2430, {&loopback, &artNet}, &delayer));
        // Three pauses but two arrivals: the limited broadcast is tried and paused after although
        // it has no route.
        EXPECT_EQ(delayer.count, 3);
        EXPECT_EQ(recorder.destinations(),
                  (std::vector<std::string>{"127.255.255.255", "2.255.255.255"}));

        const struct {
            const char* what;
            std::list<const Qor_Network*> networks;
        } nowhere[] = {{"no network", {}},
                       {"the loopback network only", {&loopback}},
                       {"a /32 network: its broadcast is this host", {&host}}};
        for (const auto& entry : nowhere) {
            SCOPED_TRACE(entry.what);
            EXPECT_FALSE(socket.sendBroadcast("x", 1, 2430, entry.networks));
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_is_unreachable);
        }
    }));
}

// Two adapters on one subnet, each to a network of its own (two Art-Net networks on 2.x):
// each network's broadcast leaves through its own adapter, so both networks are polled.
TEST_F(UdpBroadcastTest, EachNetworksBroadcastLeavesThroughItsOwnAdapter) {
    TestNetNamespace first, second;
    ASSERT_TRUE(first.isReady() && second.isReady());
    const struct {
        const TestNetNamespace& peer;
        const char *own, *theirs;
    } sides[] = {{first, "2.0.0.10/8", "2.0.0.20/8"}, {second, "2.0.0.11/8", "2.0.0.21/8"}};
    std::vector<int> receivers;
    for (size_t i = 0; i < 2; ++i) {
        const std::string near = std::string("n").append(std::to_string(i)),
                          far = std::string("f").append(std::to_string(i));
        // The far end is created straight in the peer's namespace, so that n0 leads to the first
        // network and n1 to the second.
        ASSERT_TRUE(ns->ip("link add " + near + " type veth peer name " + far + " netns " +
                           sides[i].peer.name()));
        // "brd +" has ip derive the broadcast address from the prefix, here 2.255.255.255.
        ASSERT_TRUE(ns->ip(std::string("addr add ") + sides[i].own + " brd + dev " + near));
        ASSERT_TRUE(ns->ip("link set " + near + " up"));
        ASSERT_TRUE(
            sides[i].peer.ip(std::string("addr add ") + sides[i].theirs + " brd + dev " + far));
        ASSERT_TRUE(sides[i].peer.ip("link set " + far + " up"));
        int fd = -1;
        // The descriptor is opened in the peer's namespace and stays tied to it, which is why it
        // can be read further down from outside run().
        ASSERT_TRUE(sides[i].peer.run([&fd] {
            fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in any{};
            any.sin_family = AF_INET;
            any.sin_port = htons(2430);
            // A failed bind is turned into -1 so that the check after run() stops the test.
            if (bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
                close(fd);
                fd = -1;
            }
        }));
        ASSERT_GE(fd, 0);
        receivers.push_back(fd);
    }
    ASSERT_TRUE(ns->run([] {
        Qor_UdpSocket socket(Qor_HostAddress::Ipv4);
        ASSERT_TRUE(openBroadcaster(socket));
        // A network keeps the name it was first seen under: its address may have moved to
        // another adapter since, and that adapter is the one it leaves through.
        const Qor_Network one = network("gone0", Qor_HostAddress(2, 0, 0, 10), 8);
        const Qor_Network two = network("gone1", Qor_HostAddress(2, 0, 0, 11), 8);
        EXPECT_TRUE(socket.sendBroadcast("x", 1, 2430, {&one, &two}));
    }));
    for (const int fd : receivers) {
        int count = 0;
        pollfd entry{fd, POLLIN, 0};
        for (char byte; count < 8 && ::poll(&entry, 1, 300) > 0 && recv(fd, &byte, 1, 0) == 1;)
            ++count;
        // Exactly one each: 0 and 2 would mean that both broadcasts left through the same adapter.
        // The limited broadcast adds nothing, as there is no default route.
        EXPECT_EQ(count, 1);
        close(fd);
    }
}

// An adapter taken down keeps its address and stays listed, but nothing leaves through it:
// its network is passed over, and the broadcast stands by the networks whose datagram went
// out, with or without a gateway, each of them sent as before.
TEST_F(UdpBroadcastTest, ANetworkWhoseAdapterIsDownFailsNotTheOthers) {
    for (const bool gateway : {false, true}) {
        SCOPED_TRACE(gateway ? "a default route over the good adapter" : "no gateway");
        // A fresh namespace per pass, so the second pass does not meet the adapters and routes of
        // the first.
        TestNetNamespace host;
        ASSERT_TRUE(host.isReady());
        ASSERT_TRUE(host.addVethPair({"192.168.1.20/24"}, gateway));
        ASSERT_TRUE(host.ip("link add h14c type veth peer name h14d"));
        ASSERT_TRUE(host.ip("addr add 10.5.0.1/16 dev h14c"));
        ASSERT_TRUE(host.ip("link set h14d up"));
        ASSERT_TRUE(host.ip("link set h14c down"));
        ASSERT_TRUE(host.run([this, gateway] {
            DestinationRecorder recorder(2430);
            ASSERT_TRUE(recorder.bound);
            Qor_UdpSocket socket(Qor_HostAddress::Ipv4);
            ASSERT_TRUE(openBroadcaster(socket));
            const Qor_Network down = network("h14c", Qor_HostAddress(10, 5, 0, 1), 16);
            CountingDelayer delayer;
            EXPECT_TRUE(socket.sendBroadcast("x", 1, 2430, {&down, &lan}, &delayer));
            // The downed network still costs its pause: limited broadcast, down and lan make
            // three, with or without a gateway.
            EXPECT_EQ(delayer.count, 3);
            std::vector<std::string> expected{"192.168.1.255"};
            // The limited broadcast is sent ahead of the networks, so it is expected at the front.
            if (gateway) expected.insert(expected.begin(), "255.255.255.255");
            EXPECT_EQ(recorder.destinations(), expected);

            // The downed network alone: only the gateway's limited broadcast can leave.
            EXPECT_EQ(socket.sendBroadcast("x", 1, 2430, {&down}), gateway);
            if (!gateway) {
                EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_is_unreachable);
            }
            recorder.destinations();
        }));
    }
}

TEST_F(UdpBroadcastTest, WithoutPermissionFailsButTriesEveryTarget) {
    ASSERT_TRUE(ns->addVethPair({"192.168.1.20/24"}, true));
    ASSERT_TRUE(ns->run([this] {
        Qor_UdpSocket socket(Qor_HostAddress::Ipv4);
        ASSERT_TRUE(socket.openClient());
        CountingDelayer delayer;
        EXPECT_FALSE(socket.sendBroadcast("x", 1, 2430, {&lan}, &delayer));
        // The refused limited broadcast does not end the call; lan is tried as well, which makes
        // two pauses.
        EXPECT_EQ(delayer.count, 2);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_ErrorCode(10));
    }));
}

// Sharing needs the reuse flag on both sides: second asks for it and gets the port, plain does not
// and is refused although first allowed it.
TEST(Qor_UdpSocket, ReuseLetsTwoSocketsShareAPort) {
    Qor_UdpSocket first, second, plain;
    ASSERT_TRUE(first.bind(0, Qor_HostAddress::Ipv4LoopBackAddress(), true));
    const uint16_t port = first.getLocalPort();
    ASSERT_NE(port, 0);
    EXPECT_TRUE(second.bind(port, Qor_HostAddress::Ipv4LoopBackAddress(), true));
    EXPECT_FALSE(plain.bind(port, Qor_HostAddress::Ipv4LoopBackAddress(), false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_AddressInUse);
}

TEST(Qor_UdpSocket, DatagramRoundTripTruncationAndSender) {
    Qor_UdpSocket receiver, sender;
    ASSERT_TRUE(receiver.bind(0, Qor_HostAddress::Ipv4LoopBackAddress(), false));
    ASSERT_TRUE(receiver.setTimeOut(1000));
    ASSERT_TRUE(sender.bind(0, Qor_HostAddress::Ipv4LoopBackAddress(), false));
    std::vector<uint8_t> large(1500);
    for (size_t i = 0; i < large.size(); ++i) large[i] = uint8_t(i);
    ASSERT_TRUE(sender.sendTo(large.data(), unsigned(large.size()),
                              Qor_HostAddress::Ipv4LoopBackAddress(), receiver.getLocalPort()));
    // An empty datagram is queued behind the large one, to show that receiving it is a success
    // with an empty vector and not a time-out.
    ASSERT_TRUE(
        sender.sendTo("", 0, Qor_HostAddress::Ipv4LoopBackAddress(), receiver.getLocalPort()));

    std::vector<uint8_t> datagram;
    Qor_HostAddress from;
    ASSERT_TRUE(receiver.receive(datagram, from));
    // receive() hands over at most 1022 bytes. The other 478 of the 1500 are lost and do not turn
    // up in the next call, which returns the empty datagram.
    ASSERT_EQ(datagram.size(), 1022u);
    EXPECT_TRUE(std::equal(datagram.begin(), datagram.end(), large.begin()));
    EXPECT_EQ(from.toString(), "127.0.0.1");
    // The sender's port is kept in network byte order while getLocalPort() answers in host order,
    // hence the ntohs on one side.
    EXPECT_EQ(ntohs(from.getPort()), sender.getLocalPort());
    ASSERT_TRUE(receiver.receive(datagram, from));
    EXPECT_TRUE(datagram.empty());

    // Nothing more: the receive time-out is the network time-out, the vector emptied.
    datagram.assign(3, 7);
    // The vector holds three bytes beforehand, so finding it empty proves that a failed receive
    // clears old data.
    EXPECT_FALSE(receiver.receive(datagram, from));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_TimeOut);
    EXPECT_TRUE(datagram.empty());
}

TEST(Qor_UdpSocket, RefusedArguments) {
    Qor_UdpSocket noVersion(Qor_HostAddress::Unknown);
    EXPECT_FALSE(noVersion.bind(0, Qor_HostAddress::Ipv4AnyAddress(), false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    // The refused version leaves no descriptor open behind it.
    EXPECT_FALSE(noVersion.isValidSocket());

    Qor_UdpSocket unopened;
    EXPECT_FALSE(unopened.sendTo("x", 1, Qor_HostAddress::Ipv4LoopBackAddress(), 9));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_Network_InvalidSocket);
    EXPECT_EQ(unopened.getLocalPort(), 0);
    // The missing descriptor is reported ahead of the empty network list, which on an open socket
    // without a route gives the unreachable error instead.
    EXPECT_FALSE(unopened.sendBroadcast("x", 1, 9, {}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_Network_InvalidSocket);

    // From here the socket is open despite its name, so the next refusal can come from the address
    // alone.
    ASSERT_TRUE(unopened.openClient());
    EXPECT_FALSE(unopened.sendTo("x", 1, Qor_HostAddress::NoAddress(), 9));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);

    // IPv6 binds are refused by the system: the library passes the IPv4 length.
    Qor_UdpSocket v6(Qor_HostAddress::Ipv6);
    EXPECT_FALSE(v6.bind(0, false));
}

TEST(Qor_UdpSocket, LocalPortOfAChosenPort) {
    Qor_UdpSocket probe;
    ASSERT_TRUE(probe.bind(0, Qor_HostAddress::Ipv4LoopBackAddress(), false));
    const uint16_t port = probe.getLocalPort();
    // The probe just finds a free port. It must be closed before the second bind, which asks for
    // no sharing and would otherwise be refused.
    probe.close();
    Qor_UdpSocket socket;
    ASSERT_TRUE(socket.bind(port, Qor_HostAddress::Ipv4LoopBackAddress(), false));
    EXPECT_EQ(socket.getLocalPort(), port);
}

}  // namespace
