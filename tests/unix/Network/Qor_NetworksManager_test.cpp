/*
 * Checks adapter listing, LAN probing, refresh and reachability against real kernel interfaces.
 * Most tests first shape a private namespace with the ip tool, then enter it through ns->run and
 * create the manager there, so that it sees just those adapters. The listing is compared with what
 * the ip tool prints, and the probe is observed by a bound UDP socket or a packet capture.
 * Addresses, link states and routes must be in place before the manager or a receiver is created,
 * since both depend on what the kernel holds at that moment.
 */
#include "Network/Qor_NetworksManager.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "Runtime/Qor_WString.h"
#include "support/Network/PacketCapture.h"
#include "support/Network/TestNetNamespace.h"

namespace {

// A namespace with a veth pair va/vb, both up, and no addresses yet.
class NetworksManagerTest : public NetNamespaceTest {
protected:
    void SetUp() override {
        NetNamespaceTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before ns is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(ns->addVethPair({}));
        // A fixed hardware address lets the tests expect an exact MAC instead of the random one a
        // veth gets.
        ASSERT_TRUE(ns->ip("link set va address 02:00:00:aa:bb:01"));
    }
};

// Turns the entries into "name address/mask" strings, so that lists are compared by content and
// order, not by pointer.
std::vector<std::string> texts(const Qor_NetworksManager::NetworkList& list) {
    std::vector<std::string> result;
    for (const Qor_Network* network : list)
        result.push_back(network->getName() + " " + network->getAddress().toString() + "/" +
                         network->getNetworkMask().toString());
    return result;
}

// Runs a shell command and returns its standard output. A missing tool, a failed popen and a
// command without output all give an empty string; callers treat that as no data. The timeout
// keeps a stuck command from hanging the test run.
std::string commandOutput(const std::string& command) {
    std::string text;
    FILE* pipe = popen(("timeout 10 " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    // fread may return fewer bytes than asked for, so exactly count bytes are appended each round;
    // 0 ends the loop at end of output or on an error.
    for (size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, count);
    pclose(pipe);
    return text;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

std::string maskOfPrefix(unsigned prefix) {
    // Shifting a 32-bit value by 32 is undefined, so prefix 0 is handled apart. For 24 the shift
    // is 8, giving 0xFFFFFF00, or 255.255.255.0. The prefix must not exceed 32.
    const uint32_t mask = prefix == 0 ? 0 : ~uint32_t(0) << (32 - prefix);
    return Qor_HostAddress(mask).toString();
}

// What the ip tool says the adapters are: "label address/mask" for every IPv4
// address of an interface that is not point-to-point, and each one's MAC.
struct IpToolView {
    // A multiset keeps equal entries apart, so an adapter listed twice by one side and once by the
    // other is noticed.
    std::multiset<std::string> adapters;
    // The key is the interface name without a label, since the hardware address belongs to the
    // interface and not to one of its addresses.
    std::map<std::string, std::string> macs;
};

// Links are read before addresses, because the second pass needs the names of the point-to-point
// interfaces to leave them out. The argument is the command prefix, so the same parser serves the
// current namespace and a named one.
IpToolView readIpTool(const std::string& ip) {
    IpToolView view;
    std::set<std::string> pointToPoint;
    std::istringstream links(commandOutput(ip + " -o link"));
    for (std::string line; std::getline(links, line);) {
        const std::vector<std::string> w = words(line);
        if (w.size() < 3) continue;
        // The second word looks like "va@vb:" or "lo:"; cutting at the first @ or : leaves "va" or
        // "lo".
        std::string name = w[1].substr(0, w[1].find_first_of("@:"));
        if (w[2].find("POINTOPOINT") != std::string::npos) pointToPoint.insert(name);
        // The address follows the keyword, so the bound i + 1 keeps w[i + 1] inside the line.
        for (size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i] == "link/ether" || w[i] == "link/loopback") {
                std::string mac = w[i + 1];
                // toupper needs a value in the unsigned char range. Upper case matches what
                // stringifyMac returns.
                for (char& c : mac) c = char(std::toupper(static_cast<unsigned char>(c)));
                view.macs[name] = mac;
            }
    }
    std::istringstream addresses(commandOutput(ip + " -4 -o addr"));
    for (std::string line; std::getline(addresses, line);) {
        const std::vector<std::string> w = words(line);
        if (w.size() < 4 || w[2] != "inet") continue;
        const std::string name = w[1];
        if (pointToPoint.count(name)) continue;
        std::string label = name;
        // In one-line output the tool marks a line break with a backslash, and the label is the
        // word joined to it, as in "vb:lab\". A backslash standing alone is passed over, and the
        // interface name then stays as the label.
        for (const std::string& word : w)
            if (word.size() > 1 && word.back() == '\\') label = word.substr(0, word.size() - 1);
        const size_t slash = w[3].find('/');
        // An address printed without a slash stands for a single host, so it gets prefix 32 and
        // the mask 255.255.255.255.
        const unsigned prefix = slash == std::string::npos
                                    ? 32
                                    : unsigned(std::strtoul(w[3].c_str() + slash + 1, nullptr, 10));
        view.adapters.insert(label + " " + w[3].substr(0, slash) + "/" + maskOfPrefix(prefix));
    }
    return view;
}

// getLocalNetworks against "ip -4 -o addr" and "ip -o link" of the same namespace.
void expectAdaptersMatchIpTool(const std::string& ip) {
    const IpToolView expected = readIpTool(ip);
    // Without this check, a missing tool and an empty listing would agree with each other and the
    // test would pass without comparing anything.
    ASSERT_FALSE(expected.adapters.empty()) << "no output from " << ip;
    // The vector is returned by pointer and the caller has to delete it; the unique_ptr does so on
    // each way out.
    std::unique_ptr<std::vector<Qor_Network>> local(Qor_NetworksManager::getLocalNetworks());
    ASSERT_TRUE(local);
    std::multiset<std::string> listed;
    for (const Qor_Network& network : *local) {
        listed.insert(network.getName() + " " + network.getAddress().toString() + "/" +
                      network.getNetworkMask().toString());
        // A labelled entry such as "vb:lab" belongs to interface vb. Without a colon find returns
        // npos, and substr then keeps the whole name.
        const std::string interfaceName = network.getName().substr(0, network.getName().find(':'));
        const auto mac = expected.macs.find(interfaceName);
        // Interfaces for which the tool shows neither link/ether nor link/loopback have no entry,
        // so their hardware address is not compared.
        if (mac != expected.macs.end()) {
            EXPECT_EQ(Qor_Network::stringifyMac(network.getMacAddress()), mac->second)
                << network.getName();
        }
    }
    // Multisets are sorted, so the order in which each side lists the adapters does not matter.
    EXPECT_EQ(listed, expected.adapters);
}

// Listens for the probe on 2.255.255.255, the broadcast of a 2.x lighting network alone.
struct ProbeReceiver {
    // fd is declared further down, but its initializer runs before this body, so the socket is
    // already open here.
    ProbeReceiver() {
        sockaddr_in local2430{};
        local2430.sin_family = AF_INET;
        local2430.sin_port = htons(2430);
        local2430.sin_addr.s_addr = htonl(0x02FFFFFF);
        // Bound to the broadcast address itself, the socket does not get datagrams sent to
        // 255.255.255.255. The kernel accepts the bind only if the address is local, so the 2.x
        // address must be configured first; callers assert bound.
        bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&local2430), sizeof local2430) == 0;
    }
    ~ProbeReceiver() { close(fd); }
    // A copy would close the same descriptor a second time.
    ProbeReceiver(const ProbeReceiver&) = delete;
    ProbeReceiver& operator=(const ProbeReceiver&) = delete;
    bool heard() const {
        pollfd entry{fd, POLLIN, 0};
        // Waits up to one second and leaves the datagram unread, so a second call would report the
        // same one again.
        return poll(&entry, 1, 1000) > 0;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool bound = false;
};

// Reading the adapters sends nothing, so this machine's own list is fair game.
TEST(Qor_NetworksManager, AdapterListMatchesTheIpToolHere) {
    if (commandOutput("ip -o link").empty()) GTEST_SKIP() << "the ip tool is missing";
    expectAdaptersMatchIpTool("ip");
}

TEST_F(NetworksManagerTest, AdapterListMatchesTheIpTool) {
    ASSERT_TRUE(ns->ip("addr add 192.168.1.20/24 dev va"));
    ASSERT_TRUE(ns->ip("addr add 192.168.1.21/24 dev va"));  // a secondary address
    ASSERT_TRUE(ns->ip("addr add 172.16.5.5/12 dev vb label vb:lab"));
    // Both sides must leave this one out: the tool is asked with -4, and the listing is expected
    // to hold IPv4 only.
    ASSERT_TRUE(ns->ip("addr add fd00::20/64 dev va"));
    // A point-to-point tunnel is left out of the list, where the kernel has them.
    if (ns->ip("tuntap add dev tp0 mode tun")) {
        ASSERT_TRUE(ns->ip("addr add 10.99.0.1 peer 10.99.0.2 dev tp0"));
        ASSERT_TRUE(ns->ip("link set tp0 up"));
    }
    const std::string ip = "ip -n " + ns->name();
    // The tool reaches the namespace by name through -n, while the library reads the one that run
    // enters, so both describe the same adapters.
    ASSERT_TRUE(ns->run([&ip] { expectAdaptersMatchIpTool(ip); }));
}

// va and vb are up but have no address, so they do not appear; loopback is listed as used yet does
// not count as a LAN.
TEST_F(NetworksManagerTest, LoopbackOnlyMachineHasNoLan) {
    ASSERT_TRUE(ns->run([] {
        Qor_NetworksManager manager;
        EXPECT_EQ(texts(manager.getUsedNetworks()),
                  std::vector<std::string>{"lo 127.0.0.1/255.0.0.0"});
        EXPECT_FALSE(manager.isLanAvailableInNetworkList());
        EXPECT_FALSE(manager.isLanAvailable());
        EXPECT_TRUE(manager.isMineIpAddress(Qor_HostAddress(127, 0, 0, 1)));
    }));
}

TEST_F(NetworksManagerTest, ListsIpv4AdaptersWithMacAndProbesTheLan) {
    ASSERT_TRUE(ns->ip("addr add 192.168.1.20/24 dev va"));
    ASSERT_TRUE(ns->ip("addr add fd00::20/64 dev va"));
    ASSERT_TRUE(ns->ip("route add default dev va"));
    ASSERT_TRUE(ns->run([] {
        std::unique_ptr<std::vector<Qor_Network>> local(Qor_NetworksManager::getLocalNetworks());
        ASSERT_TRUE(local);
        const Qor_Network* va = nullptr;
        for (const Qor_Network& network : *local) {
            EXPECT_TRUE(network.getAddress().isIpv4());
            // The pointer refers into the vector owned by local, so local has to outlive va.
            if (network.getName() == "va") va = &network;
        }
        ASSERT_NE(va, nullptr);
        EXPECT_EQ(va->getAddress().toString(), "192.168.1.20");
        EXPECT_EQ(va->getNetworkMask().toString(), "255.255.255.0");
        EXPECT_EQ(Qor_Network::stringifyMac(va->getMacAddress()), "02:00:00:AA:BB:01");

        // The probe: a single 0xD2 byte on UDP 2430, broadcast.
        const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local2430{};
        local2430.sin_family = AF_INET;
        local2430.sin_port = htons(2430);
        // The receiver must be bound before the probe goes out, as a datagram for a port without a
        // socket is dropped. The zeroed address means any, so this socket hears both the limited
        // and the subnet broadcast.
        ASSERT_EQ(bind(receiver, reinterpret_cast<sockaddr*>(&local2430), sizeof local2430), 0);
        Qor_NetworksManager manager;
        EXPECT_TRUE(manager.isLanAvailableInNetworkList());
        EXPECT_TRUE(manager.isLanAvailable());
        pollfd entry{receiver, POLLIN, 0};
        ASSERT_GT(poll(&entry, 1, 1000), 0);
        unsigned char probe[4];
        // The buffer is larger than the expected payload, so a longer datagram would return more
        // than 1 and fail.
        EXPECT_EQ(recv(receiver, probe, sizeof probe, 0), 1);
        EXPECT_EQ(probe[0], 0xD2);
        close(receiver);
    }));
}

// An adapter taken down keeps its address and stays in the listing, but carries no frame:
// alone, it is no network to probe, with or without a route left over it.
TEST_F(NetworksManagerTest, ADownedAdapterKeepingItsAddressIsNoLan) {
    ASSERT_TRUE(ns->ip("addr add 192.168.1.20/24 dev va"));
    ASSERT_TRUE(ns->ip("link set va down"));
    for (const bool route : {false, true}) {
        SCOPED_TRACE(route ? "a default route over it" : "no route");
        if (route) {
            // The kernel refuses a route over an interface that is down, so the link is raised for
            // the route and lowered again before the check.
            ASSERT_TRUE(ns->ip("link set va up"));
            ASSERT_TRUE(ns->ip("route add default dev va"));
            ASSERT_TRUE(ns->ip("link set va down"));
        }
        ASSERT_TRUE(ns->run([] {
            Qor_NetworksManager manager;
            const auto listed = texts(manager.getUsedNetworks());
            EXPECT_NE(std::find(listed.begin(), listed.end(), "va 192.168.1.20/255.255.255.0"),
                      listed.end());
            // The two questions part ways here: the first looks at the list, where va still
            // stands, the second needs a probe that can be sent.
            EXPECT_TRUE(manager.isLanAvailableInNetworkList());
            EXPECT_FALSE(manager.isLanAvailable());
        }));
    }
}

// Beside a network that carries frames, a downed adapter keeping its address, listed before
// it, hides no LAN, with or without a gateway; without one the probe reaches the good
// network by its own broadcast.
TEST_F(NetworksManagerTest, ADownedAdapterHidesNotTheLanBeside) {
    ASSERT_TRUE(ns->ip("addr add 10.5.0.1/16 dev va"));
    ASSERT_TRUE(ns->ip("link set va down"));
    // This pair is created after va, so its interface index is higher and va comes first in the
    // listing, which is the order the test needs.
    ASSERT_TRUE(ns->ip("link add h14c type veth peer name h14d"));
    ASSERT_TRUE(ns->ip("addr add 2.0.0.1/8 dev h14c"));
    ASSERT_TRUE(ns->ip("link set h14c up"));
    // A veth end has a carrier only while its peer is up too, so h14d is raised although it has no
    // address.
    ASSERT_TRUE(ns->ip("link set h14d up"));
    for (const bool gateway : {false, true}) {
        SCOPED_TRACE(gateway ? "a default route over the good adapter" : "no gateway");
        if (gateway) {
            ASSERT_TRUE(ns->ip("route add default dev h14c"));
        }
        ASSERT_TRUE(ns->run([gateway] {
            ProbeReceiver receiver;
            ASSERT_TRUE(receiver.bound);
            Qor_NetworksManager manager;
            const auto listed = texts(manager.getUsedNetworks());
            const auto down = std::find(listed.begin(), listed.end(), "va 10.5.0.1/255.255.0.0");
            // If va were missing, down would be end(), which is not less than any position in the
            // list, so this also proves that va is listed.
            EXPECT_LT(down, std::find(listed.begin(), listed.end(), "h14c 2.0.0.1/255.0.0.0"));
            EXPECT_TRUE(manager.isLanAvailable());
            // With a default route the limited broadcast can leave as well, so the subnet
            // broadcast is demanded only when there is no gateway.
            if (!gateway) {
                EXPECT_TRUE(receiver.heard());
            }
        }));
    }
}

// A lighting network with static addresses and no gateway is a LAN all the same: the probe
// reaches it by its own broadcast, though 255.255.255.255 has no route there.
TEST_F(NetworksManagerTest, ALanWithoutAGatewayIsALan) {
    ASSERT_TRUE(ns->ip("addr add 2.0.0.1/8 dev va"));
    ASSERT_TRUE(ns->run([] {
        ProbeReceiver receiver;
        ASSERT_TRUE(receiver.bound);
        Qor_NetworksManager manager;
        EXPECT_TRUE(manager.isLanAvailable());
        EXPECT_TRUE(receiver.heard());
    }));
}

// The probe as a dissector sees it on the namespace's adapter.
TEST_F(NetworksManagerTest, LanProbeFrameOnTheWire) {
    const std::string reason = PacketCapture::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    ASSERT_TRUE(ns->ip("addr add 192.168.1.20/24 dev va"));
    ASSERT_TRUE(ns->ip("route add default dev va"));
    // The capture has to be running before the probe is sent, because a frame that has already
    // passed cannot be recovered.
    PacketCapture capture(*ns, "va");
    ASSERT_TRUE(capture.isReady()) << capture.log();
    ASSERT_TRUE(ns->run([] {
        Qor_NetworksManager manager;
        EXPECT_TRUE(manager.isLanAvailable());
    }));
    const std::vector<PacketCapture::Frame> frames = capture.stop(1);
    ASSERT_FALSE(frames.empty()) << capture.log();
    for (const PacketCapture::Frame& frame : frames) {
        EXPECT_EQ(frame.destinationPort, 2430u);
        // The UDP length field counts its own 8-byte header as well as the single payload byte.
        EXPECT_EQ(frame.udpLength, 8u + 1u);
        EXPECT_EQ(frame.payloadHex, "d2");
    }
    // The loopback network comes first and takes the probe: only its limited
    // broadcast leaves through va.
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.front().destination, "255.255.255.255");
}

TEST_F(NetworksManagerTest, RefreshKeepsKnownNetworksAndOrdersUsedOnes) {
    ASSERT_TRUE(ns->ip("addr add 192.168.1.20/24 dev va"));
    ASSERT_TRUE(ns->run([this] {
        Qor_NetworksManager manager;
        EXPECT_EQ(
            texts(manager.getUsedNetworks()),
            (std::vector<std::string>{"lo 127.0.0.1/255.0.0.0", "va 192.168.1.20/255.255.255.0"}));
        // This pointer is kept across the refreshes below, so the test also requires known entries
        // to stay at the same memory address.
        const Qor_Network* first = manager.getUsedNetworks().back();

        // The adapter leaves: out of the used list, still known.
        ASSERT_TRUE(ns->ip("addr del 192.168.1.20/24 dev va"));
        // Passing true makes the manager read the adapters again; the earlier call without it used
        // the state before the address was removed.
        EXPECT_EQ(texts(manager.getUsedNetworks(true)),
                  std::vector<std::string>{"lo 127.0.0.1/255.0.0.0"});
        // This answer still counts the departed network, whereas isMineIpAddress on the next line
        // goes by the networks in use.
        EXPECT_TRUE(manager.isLanAvailableInNetworkList());
        EXPECT_FALSE(manager.isMineIpAddress(Qor_HostAddress(192, 168, 1, 20)));

        // It returns on another interface: the old entry, with its old name, re-enters.
        ASSERT_TRUE(ns->ip("addr add 192.168.1.20/24 dev vb"));
        ASSERT_TRUE(ns->ip("addr add 10.1.2.3/8 dev va"));
        const Qor_NetworksManager::NetworkList used = manager.getUsedNetworks(true);
        ASSERT_EQ(used.size(), 3u);
        EXPECT_EQ(std::count(used.begin(), used.end(), first), 1);
        EXPECT_EQ(first->getName(), "va");
        EXPECT_TRUE(manager.isMineIpAddress(Qor_HostAddress(192, 168, 1, 20)));

        // An address change makes a new network, last in use, and drops the old one.
        ASSERT_TRUE(ns->ip("addr del 10.1.2.3/8 dev va"));
        ASSERT_TRUE(ns->ip("addr add 10.1.2.4/8 dev va"));
        const std::vector<std::string> now = texts(manager.getUsedNetworks(true));
        ASSERT_EQ(now.size(), 3u);
        // The new address is expected at the end, so networks already in use keep their place
        // ahead of it.
        EXPECT_EQ(now.back(), "va 10.1.2.4/255.0.0.0");
        EXPECT_EQ(std::count(now.begin(), now.end(), "va 10.1.2.3/255.0.0.0"), 0);
        EXPECT_EQ(std::count(now.begin(), now.end(), "va 192.168.1.20/255.255.255.0"), 1);
    }));
}

TEST_F(NetworksManagerTest, SameAddressOnTwoInterfacesIsOneNetwork) {
    ASSERT_TRUE(ns->ip("addr add 192.168.5.5/24 dev va"));
    ASSERT_TRUE(ns->ip("addr add 192.168.5.5/24 dev vb"));
    ASSERT_TRUE(ns->run([] {
        std::unique_ptr<std::vector<Qor_Network>> local(Qor_NetworksManager::getLocalNetworks());
        ASSERT_TRUE(local);
        std::string firstName;
        // The raw listing may hold the address twice. The first holder's name is looked up instead
        // of assumed, and the empty() test keeps later matches from replacing it.
        for (const Qor_Network& network : *local)
            if (firstName.empty() && network.getAddress().toString() == "192.168.5.5")
                firstName = network.getName();
        Qor_NetworksManager manager;
        EXPECT_EQ(texts(manager.getUsedNetworks()),
                  (std::vector<std::string>{"lo 127.0.0.1/255.0.0.0",
                                            firstName + " 192.168.5.5/255.255.255.0"}));
    }));
}

TEST_F(NetworksManagerTest, ReachabilityAndMasks) {
    ASSERT_TRUE(ns->ip("addr add 192.168.1.20/24 dev va"));
    ASSERT_TRUE(ns->ip("addr add 192.168.0.1/16 dev vb"));
    ASSERT_TRUE(ns->run([] {
        Qor_NetworksManager manager;
        std::ostringstream warnings;
        // Warnings go to a local stream, which must be detached before it goes out of scope; the
        // checks that follow read the text it collected.
        Qor_Object::setClassWarningStream(&warnings);
        // Reached by both: the first in used order wins, with a warning.
        const Qor_NetworksManager::NetworkList both =
            manager.getReachableNetworks(Qor_HostAddress(192, 168, 1, 9));
        ASSERT_EQ(both.size(), 2u);
        EXPECT_EQ(manager.getNetworkMaskForAddress(Qor_HostAddress(192, 168, 1, 9)).toString(),
                  both.front()->getNetworkMask().toString());
        Qor_Object::setClassWarningStream(nullptr);
        EXPECT_NE(warnings.str().find("Many networks can reach 192.168.1.9"), std::string::npos);
        EXPECT_EQ(manager.getNetworkMaskForAddress(Qor_HostAddress(192, 168, 7, 9)).toString(),
                  "255.255.0.0");
        EXPECT_TRUE(manager.haveReachableNetworks(Qor_HostAddress(192, 168, 7, 9)));

        // Nobody reaches these: the class A mask of 2.x and 10.x, else none.
        EXPECT_EQ(manager.getNetworkMaskForAddress(Qor_HostAddress(2, 1, 2, 3)).toString(),
                  "255.0.0.0");
        EXPECT_EQ(manager.getNetworkMaskForAddress(Qor_HostAddress(10, 9, 8, 7)).toString(),
                  "255.0.0.0");
        // An address that no network reaches and that has no fallback mask yields an invalid
        // address, so callers must test isValid before using the mask.
        EXPECT_FALSE(manager.getNetworkMaskForAddress(Qor_HostAddress(172, 16, 1, 9)).isValid());
        EXPECT_FALSE(manager.haveReachableNetworks(Qor_HostAddress(172, 16, 1, 9)));

        Qor_WString message;
        EXPECT_TRUE(manager.checkFirewallRules(2430, Qor_Socket::Udp, message));
    }));
}

bool fakeWanProbe() { return true; }

using NetworksManagerWanTest = NetNamespaceTest;

TEST_F(NetworksManagerWanTest, ProbeIsSuppliedByTheAppModule) {
    ASSERT_TRUE(ns->run([] {
        Qor_NetworksManager manager;
        // The probe is set through a static function and thus shared by all managers. It is
        // cleared first to test the unsupported case, and cleared again at the end so that later
        // code does not inherit the fake.
        Qor_NetworksManager::setWanProbe(nullptr);
        EXPECT_FALSE(manager.isWanAvailable());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
        Qor_NetworksManager::setWanProbe(&fakeWanProbe);
        EXPECT_TRUE(manager.isWanAvailable());
        Qor_NetworksManager::setWanProbe(nullptr);
    }));
}

}  // namespace
