#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ArtNet/Qor_ArtNetDevice.h"
#include "ArtNet/Qor_VirtualArtNetDevice.h"
#include "ArtNetBusFixture.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_LibraryServices.h"
#include "Runtime/Qor_WString.h"
#include "support/ChildTest.h"
#include "support/RefusedThreads.h"

namespace {

using C = Qor_ArtNetTypesAndConstants;

class ArtNetWire : public ArtNetBusFixture {
protected:
    // A found node at the peer's address, built from its reply as the bus builds it.
    Qor_ArtNetDevice* listNode(int last, const std::vector<uint8_t>& reply) {
        Qor_ArtNetBus::DeviceReference reference;
        reference.shortReply = C::readPollReply(reply.data(), reply.size(), reference.reply);
        reference.sender = Qor_HostAddress(10, 78, 0, static_cast<uint8_t>(last));
        Qor_ArtNetDevice* node = bus->factoryArtNetDevice(reference);
        bus->addDevice(node);
        return node;
    }
    // A socket of the peer's own on its address and the Art-Net port; -1 when none is bound.
    static int peerSocket(const ArtNetPeers::Peer& peer) {
        int fd = -1;
        peer.ns->run([&] {
            fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(6454);
            inet_pton(AF_INET, ArtNetPeers::address(peer.last).c_str(), &local.sin_addr);
            if (fd >= 0 &&
                ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
                ::close(fd);
                fd = -1;
            }
        });
        return fd;
    }
    static const std::vector<uint8_t> kMac;
};

const std::vector<uint8_t> ArtNetWire::kMac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

// Keeps every node it is offered, after trying blocking operations on the receive thread.
struct BlockingArrival : Qor_Bus::CallBackHotPlug {
    std::atomic<int> arrivals{0};
    std::atomic<int> sendError{-1};
    std::atomic<int> usageError{-1};
    bool onDeviceArrival(Qor_Device* device, Qor_SupportState, const Qor_BusType&,
                         const std::string&, const std::string&) override {
        auto* node = dynamic_cast<Qor_ArtNetDevice*>(device);
        Qor_DmxUniverse* universe = node ? node->getDmxUniverse(0) : nullptr;
        if (universe && universe->setIoMode(Qor_DmxUniverse::IoMode_Output)) {
            Qor_DmxSecuredBuffer frame(8);
            if (!universe->sendDmx(frame)) sendError = Qor_Object::getLastError();
        }
        if (node && !node->getBus()->checkDeviceUsage(node, false))
            usageError = Qor_Object::getLastError();
        ++arrivals;
        return true;
    }
    bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override { return true; }
    void onDeviceListChanged() override {}
};

}  // namespace

TEST_F(ArtNetWire, EveryPacketIsWellFormedOnTheWire) {
    if (!NamespaceProcess::haveProgram("tshark")) GTEST_SKIP() << "tshark is not installed";
    ArtNetPeers::Peer* peer = addPeer(2);
    ASSERT_NE(peer, nullptr);
    ArtNetPeers::WireCapture wire;
    ASSERT_TRUE(wire.start(*host, "br0"));

    Qor_ArtNetDevice* node = listNode(2, pollReply(2, kMac, "Peer"));
    ASSERT_NE(node, nullptr);
    Qor_VirtualArtNetDevice* virtualNode =
        bus->addVirtualDevice(Qor_HostAddress(10, 78, 0, 50), Qor_HostAddress(255, 255, 255, 0));
    ASSERT_NE(virtualNode, nullptr);
    EXPECT_TRUE(node->sendPool(6));
    EXPECT_TRUE(virtualNode->sendPoolReply(Qor_HostAddress(10, 78, 0, 2)));
    Qor_DmxUniverse* universe = node->getDmxUniverse(0);
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Qor_DmxSecuredBuffer frame(24);
    frame.setValue(0, 200);
    EXPECT_TRUE(universe->sendDmx(frame));
    EXPECT_TRUE(bus->sendArtSyncPacket());
    EXPECT_TRUE(node->setShortName("Renamed"));
    const uint8_t inputs[4] = {1, 0, 0, 0};
    EXPECT_TRUE(node->setInput(inputs));
    Qor_ArtNetDevice::TimeCode timeCode;
    timeCode.seconds = 12;
    timeCode.type = 3;
    EXPECT_TRUE(node->sendTimeCode(timeCode));
    EXPECT_TRUE(node->setIpConf(0, true, false, Qor_HostAddress(10, 78, 0, 3),
                                Qor_HostAddress(255, 255, 255, 0), Qor_HostAddress(), {}, {}));
    wire.stop();

    EXPECT_TRUE(wire.read("_ws.malformed || _ws.expert.severity >= \"Warning\"", "-e frame.number")
                    .empty());
    const std::vector<std::string> lengths = wire.read("artnet", "-e udp.length");
    // The ArtSync goes to the limited and to the network's broadcast address.
    EXPECT_EQ(lengths,
              (std::vector<std::string>{"22", "247", "538", "22", "22", "115", "28", "27", "42"}));
    const std::vector<std::string> dmx =
        wire.read("artnet.output", "-e artnet.output.length -e artnet.output.sequence");
    EXPECT_EQ(dmx, (std::vector<std::string>{"24,1"}));
}

// A node reads its names up to a zero byte: a name is cut to leave the field's last byte for
// it, and never inside a UTF-8 character, whose half the node would show.
TEST_F(ArtNetWire, NamesSentToANodeEndInsideTheirFieldAndACharacter) {
    ArtNetPeers::Peer* peer = addPeer(3);
    ASSERT_NE(peer, nullptr);
    Qor_ArtNetDevice* node = listNode(3, pollReply(3, kMac, "Peer"));
    ASSERT_NE(node, nullptr);
    const int fd = peerSocket(*peer);
    ASSERT_GE(fd, 0);
    const timeval wait{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const std::string letters(62, 'n');
    struct Case {
        bool shortName;
        std::string name, field;
    } cases[] = {
        {true, "ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQ"},
        {true, "ABCDEFGHIJKLMNOP\xC3\xA9", "ABCDEFGHIJKLMNOP"},
        {true, "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {false, letters + "\xE2\x82\xAC", letters},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.shortName ? node->setShortName(c.name) : node->setLongName(c.name));
        uint8_t packet[600] = {};
        const ssize_t got = recv(fd, packet, sizeof packet, 0);
        ASSERT_EQ(got, 107) << c.name;
        EXPECT_EQ(packet[9] << 8 | packet[8], 0x6000);
        const size_t at = c.shortName ? 14 : 32, width = c.shortName ? 18 : 64;
        std::string expected = c.field;
        expected.resize(width, '\0');
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet) + at, width), expected)
            << c.name;
    }
    ::close(fd);
}

TEST_F(ArtNetWire, RepliesMoveANodeOnlyToTheAddressTheyCameFrom) {
    ArtNetPeers::Peer* peer = addPeer(5);
    ASSERT_NE(peer, nullptr);
    ASSERT_NE(bus->getUdpSocket(), nullptr);
    const Qor_HostAddress first(10, 78, 0, 5), second(10, 78, 0, 6);
    Qor_ArtNetDevice* node = listNode(5, pollReply(5, kMac, "Mover"));
    EXPECT_EQ(node->getUid(), "ARTNET:00:1a:2b:3c:4d:5e");
    EXPECT_EQ(node->getPathUid(), "ArtNet-10.78.0.5-ARTNET:00:1a:2b:3c:4d:5e");

    // A reply naming another host than its sender moves nothing and adds nothing.
    ASSERT_TRUE(sendFrom(*peer, pollReply(5, kMac, "Mover", 9)));
    ASSERT_TRUE(waitUntil([&] { return node->getDeviceInfo()->ip[3] == 9; }));
    EXPECT_EQ(node->getLocalNetworkAddress(), first);
    EXPECT_EQ(bus->getDeviceCount(), 1u);

    // The same node from its new address (a new lease): followed there, still one node.
    ASSERT_TRUE(peer->ns->ip("addr del 10.78.0.5/24 dev " + peer->link()));
    ASSERT_TRUE(peer->ns->ip("addr add 10.78.0.6/24 brd + dev " + peer->link()));
    ASSERT_TRUE(sendFrom(*peer, pollReply(6, kMac, "Moved")));
    ASSERT_TRUE(waitUntil([&] { return node->getShortName() == "Moved"; }));
    EXPECT_EQ(node->getLocalNetworkAddress(), second);
    EXPECT_EQ(bus->getDeviceCount(), 1u);
    // Looked up where it is now, no longer where it was.
    EXPECT_EQ(Qor_LibraryServices::get().getDeviceByPathUid(node->getPathUid()), node);
    EXPECT_EQ(
        Qor_LibraryServices::get().getDeviceByPathUid("ArtNet-10.78.0.5-ARTNET:00:1a:2b:3c:4d:5e"),
        nullptr);

    // An ArtIpProgReply naming a third host is not followed either.
    std::vector<uint8_t> ipProg(34, 0);
    std::memcpy(ipProg.data(), "Art-Net", 8);
    ipProg[9] = 0xF9;
    const uint8_t named[4] = {10, 78, 0, 99};
    std::memcpy(ipProg.data() + 16, named, 4);
    ipProg[26] = 0x40;
    ASSERT_TRUE(sendFrom(*peer, ipProg));
    ASSERT_TRUE(waitUntil([&] { return node->isDhcpEnabled(); }));
    EXPECT_EQ(node->getLocalNetworkAddress(), second);

    // A new node outside enumeration is offered to the listeners on the receive thread,
    // where blocking operations are refused with 63; then a short reply from another node.
    BlockingArrival arrival;
    bus->addCallBackHotPlug(&arrival);
    ArtNetPeers::Peer* other = addPeer(8);
    ArtNetPeers::Peer* third = addPeer(9);
    ASSERT_TRUE(other && third);
    ASSERT_TRUE(sendFrom(*other, pollReply(8, {2, 0, 0, 0, 0, 8}, "Other")));
    ASSERT_TRUE(waitUntil([&] { return arrival.arrivals.load() == 1; }));
    std::vector<uint8_t> shortReply = pollReply(9, {0, 0, 0, 0, 0, 0}, "Short");
    shortReply.resize(120);
    ASSERT_TRUE(sendFrom(*third, shortReply));
    ASSERT_TRUE(sendFrom(*third, shortReply));
    ASSERT_TRUE(waitUntil([&] { return bus->getDeviceCount() == 3u; }));
    EXPECT_EQ(arrival.sendError.load(), Qor_Error_Qor_OperationCannotBePerformedFromThisThread);
    EXPECT_EQ(arrival.usageError.load(), Qor_Error_Qor_OperationCannotBePerformedFromThisThread);
    bus->removeCallBackHotPlug(&arrival);
    // Listed by address: 10.78.0.6, 10.78.0.8, then 10.78.0.9.
    auto* crappy = dynamic_cast<Qor_ArtNetDevice*>(bus->getDevice(2));
    ASSERT_NE(crappy, nullptr);
    EXPECT_TRUE(crappy->isCrappyArtNetDevice());
    EXPECT_EQ(crappy->getDeviceInfo()->mac[0], 0);
    const std::string uid = crappy->getUid();
    EXPECT_EQ(uid.rfind("ARTNET:WRONG_UUID:", 0), 0u);
    EXPECT_EQ(uid.size(), std::string("ARTNET:WRONG_UUID:").size() + 16);
    EXPECT_EQ(crappy->getUid(), uid);
}

// A reply too short to hold a MAC, or one of six zero bytes, names no node: another node
// at its own address is not taken for a listed one that moved there.
TEST_F(ArtNetWire, RepliesWithoutAMacMoveNoNode) {
    const Qor_HostAddress first(10, 78, 0, 5), second(10, 78, 0, 6);
    std::vector<uint8_t> listed = pollReply(5, {}, "First");
    listed.resize(120);
    Qor_ArtNetDevice* node = listNode(5, listed);
    ASSERT_NE(node, nullptr);
    for (const size_t length : {size_t(120), size_t(239)}) {
        std::vector<uint8_t> other = pollReply(6, {0, 0, 0, 0, 0, 0}, "Second");
        other.resize(length);
        bus->dispatchDatagram(other, second);
        EXPECT_EQ(node->getLocalNetworkAddress().toString(), first.toString()) << length;
        EXPECT_EQ(node->getShortName(), "First") << length;
        EXPECT_EQ(bus->getDeviceCount(), 1u) << length;
    }
}

TEST_F(ArtNetWire, DiscoveredNodeAnswersFromItsStoredReply) {
    ArtNetPeers::Peer* peer = addPeer(4);
    ASSERT_NE(peer, nullptr);
    std::vector<uint8_t> reply = pollReply(4, kMac, "Ports");
    reply[173] = 6;
    reply[174] = 0x80;
    reply[175] = 0x40;
    reply[176] = 0xC0;
    reply[177] = 0x01;
    reply[186] = 2;
    reply[187] = 2;
    reply[188] = 2;
    reply[18] = 1;
    reply[19] = 3;
    reply[212] = 0x0A;
    reply[16] = 0x12;
    reply[17] = 0x34;
    reply[20] = 0x00;
    reply[21] = 0xFF;
    reply[24] = 'L';
    reply[25] = 'A';
    Qor_ArtNetDevice* node = listNode(4, reply);
    EXPECT_EQ(node->getPortCount(), 6u);
    EXPECT_EQ(node->getPortType(3), C::PortType_Midi);
    EXPECT_EQ(node->getPortType(4), C::PortType_ProtocolMask);
    EXPECT_FALSE(node->canInputDataOntoArtNet(5));
    EXPECT_EQ(node->getDmxUniverse(4), nullptr);
    EXPECT_EQ(node->getDmxUniverse(3), nullptr);
    EXPECT_EQ(node->getCompletPortInAddress(1), 0x0132);
    EXPECT_EQ(node->getArtNetProtocol(), 3u);
    EXPECT_TRUE(node->isDhcpEnabled());
    EXPECT_EQ(node->getDeviceFirmwareVersion(), 0x1234);
    EXPECT_EQ(node->getOemName(), "Lo byte == ff is unknown or non-registered type");
    EXPECT_EQ(node->getEstaName(), "AL");
    EXPECT_EQ(node->getUdpPort(), 6454);
    EXPECT_FALSE(node->setMac(1, kMac));
    EXPECT_FALSE(node->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    // Asked as a caller asks the firmware interface: a node names no channel ("STABLE" is a
    // library channel) and has no bootloader to enter (usage error 24, not 19).
    auto* firmware = dynamic_cast<Qor_FirmwareManagementInterface*>(
        node->getInterface(Qor_InterfaceType_FirmwareManagement));
    ASSERT_NE(firmware, nullptr);
    EXPECT_EQ(firmware->getUserFirmwareChannelName(Qor_FirmwareChannel_Stable), "");
    EXPECT_EQ(firmware->enterBootloaderModeAndGetDevice(true), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_FALSE(firmware->enterBootloaderMode(false, 0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_FALSE(node->getUniversesCount() != 6u);
    // Net in programming only at protocol 3; SwIn and SubSwitch always flagged.
    ArtNetPeers::WireCapture wire;
    const bool capturing = wire.startIfTshark(*host);
    uint8_t inputs[4] = {0x11, 2, 3, 4};
    uint8_t outputs[4] = {5, 6, 7, 0x18};
    ASSERT_TRUE(node->setAddress(0x05, 0x17, inputs, outputs));
    EXPECT_EQ(inputs[0], 0x81);
    EXPECT_EQ(outputs[3], 0x88);
    if (!capturing) return;
    wire.stop();
    const std::vector<std::string> sent = wire.read("artnet.address", "-e udp.payload");
    ASSERT_EQ(sent.size(), 1u);
    std::string hex;
    for (char c : sent[0])
        if (c != ':') hex += c;
    ASSERT_EQ(hex.size(), 214u);
    EXPECT_EQ(hex.substr(24, 2), "85");
    EXPECT_EQ(hex.substr(192, 16), "8182838485868788");
    EXPECT_EQ(hex.substr(208, 2), "87");
}

// A found node's port address takes each switch byte only as wide as its field (net 7 bits,
// sub-net and universe 4 each): bits a reply sets above them name no other universe.
TEST_F(ArtNetWire, PortAddressesTakeOnlyTheirFieldsOfTheReply) {
    const struct {
        uint8_t net, sub, universe;
        uint16_t common, complete;
    } cases[] = {
        {0x00, 0x00, 0x00, 0x0000, 0x0000}, {0x7F, 0x0F, 0x0F, 0x7FF0, 0x7FFF},
        {0x80, 0xF0, 0xF0, 0x0000, 0x0000}, {0xFF, 0x1F, 0x3E, 0x7FF0, 0x7FFE},
        {0x01, 0x23, 0x45, 0x0130, 0x0135},
    };
    int last = 10;
    for (const auto& c : cases) {
        std::vector<uint8_t> reply = pollReply(last, kMac, "Ports");
        reply[18] = c.net;
        reply[19] = c.sub;
        reply[173] = 1;
        reply[174] = 0xC0;  // one DMX port, input and output
        reply[186] = c.universe;
        reply[190] = c.universe;
        Qor_ArtNetDevice* node = listNode(last++, reply);
        EXPECT_EQ(node->getCommonPortAddress(), c.common) << int(c.net);
        EXPECT_EQ(node->getCompletPortOutAddress(0), c.complete) << int(c.net);
        EXPECT_EQ(node->getCompletPortInAddress(0), c.complete) << int(c.net);
        EXPECT_EQ(node->getDmxInputUniverseByArtNetAddress(c.complete), node->getDmxUniverse(0));
    }
}

// Keeps every node it is offered.
struct KeepEveryNode : Qor_Bus::CallBackHotPlug {
    bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType&, const std::string&,
                         const std::string&) override {
        return true;
    }
    bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override { return true; }
    void onDeviceListChanged() override {}
};

// Crafted ArtPollReply datagrams from one host: texts that are no UTF-8 leave the node as
// UTF-8 (their bytes read as Latin-1), and a flood of new MACs (one host made 1,176 nodes in
// 6 s) lists no more than the cap of found nodes, with one error line.
TEST_F(ArtNetWire, FoundNodesAreCappedAndTheirTextsAreUtf8) {
    ArtNetPeers::Peer* peer = addPeer(4);
    ASSERT_NE(peer, nullptr);
    ASSERT_NE(bus->getUdpSocket(), nullptr);
    KeepEveryNode keep;
    bus->addCallBackHotPlug(&keep);
    std::vector<uint8_t> named = pollReply(4, {2, 0, 0, 0, 0, 1}, "B\xFChne");
    const std::string longName = "Stage \xE2\x82 left \xE2\x82\xAC";
    std::copy(longName.begin(), longName.end(), named.begin() + 44);
    named[108] = 0x80;  // NodeReport: a lone continuation byte
    named[109] = 'x';
    named[24] = 0xFF;  // EstaManLo
    named[25] = 'A';   // EstaManHi
    // Wireshark's dissector reads the crafted reply's fields where the node reads them.
    ArtNetPeers::WireCapture wire;
    const bool capturing = wire.startIfTshark(*host);
    ASSERT_TRUE(sendFrom(*peer, named));
    ASSERT_TRUE(waitUntil([&] { return bus->getDeviceCount() == 1u; }));
    auto* node = dynamic_cast<Qor_ArtNetDevice*>(bus->getDevice(0u));
    ASSERT_NE(node, nullptr);
    if (capturing) {
        wire.stop();
        const std::vector<std::string> seen = wire.read(
            "artnet.poll_reply", "-e artnet.poll_reply.mac -e artnet.poll_reply.esta_man");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], "02:00:00:00:00:01,0x41ff");
    }
    EXPECT_EQ(node->getShortName(), "B\xC3\xBChne");
    EXPECT_EQ(node->getLongName(), "Stage \xC3\xA2\xC2\x82 left \xE2\x82\xAC");
    EXPECT_EQ(node->getNodeReport(), "\xC2\x80x");
    EXPECT_EQ(node->getEstaName(), "A\xC3\xBF");
    Qor_WString wide;
    EXPECT_TRUE(wide.fromUtf8String(node->getShortName()));
    EXPECT_EQ(wide, Qor_WString(L"B\u00FChne"));

    const uint32_t cap = Qor_ArtNetBus::DefaultMaxDiscoveredNodes;
    EXPECT_EQ(bus->getMaxDiscoveredNodes(), cap);
    // Sent again while some are missing: datagrams the receive thread had no room for are
    // lost, replies of listed MACs add nothing.
    for (int round = 0; round < 4 && bus->getDeviceCount() < cap; ++round) {
        for (int i = 0; i < int(cap) + 44; ++i)
            ASSERT_TRUE(
                sendFrom(*peer, pollReply(4, {2, 0, 0, 1, uint8_t(i >> 8), uint8_t(i)}, "Flood")));
        waitUntil([&] { return bus->getDeviceCount() >= cap; }, 2000);
    }
    const std::string notice = "Art-Net node limit of " + std::to_string(cap) + " reached";
    // A new node with the list full is told. The flood's own extras may all have come while
    // the list still had room, when a loaded host's receive thread dropped some of the first
    // round, so new MACs come once more until the notice is there.
    const auto told = [&] { return errorLines().find(notice) != std::string::npos; };
    for (int i = 0; i < 5 && bus->getDeviceCount() == cap && !told(); ++i) {
        ASSERT_TRUE(sendFrom(*peer, pollReply(4, {2, 0, 0, 2, 0, uint8_t(i)}, "Late")));
        waitUntil(told, 1000);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(bus->getDeviceCount(), cap);
    const std::string errors = errorLines();
    const size_t first = errors.find(notice);
    EXPECT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(notice, first + 1), std::string::npos) << "logged once";
    bus->removeCallBackHotPlug(&keep);
}

TEST_F(ArtNetWire, OneSocketBoundAgainAfterACloseAndOwnPollsCountAsEchoes) {
    Qor_UdpSocket* socket = bus->getUdpSocket();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->getLocalPort(), 6454);
    EXPECT_EQ(bus->getUdpSocket(), socket);
    EXPECT_EQ(bus->getBusType(), Qor_BusType_ArtNet);
    EXPECT_TRUE(bus->checkDeviceUsage(nullptr, false));
    socket->close();
    EXPECT_EQ(bus->getUdpSocket(), socket);
    EXPECT_TRUE(socket->isValidSocket());
    // With no delay the enumeration ends right after its polls, which come back as echoes.
    bus->setEnumerationDelay(0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(bus->enumerate(false, false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(waitUntil([&] { return bus->getEchoCount() > 0; }));
    EXPECT_EQ(bus->getDeviceCount(), 0u);
    EXPECT_TRUE(bus->sendArtSyncPacket());
}

// The child: the bus's socket asked while the system makes no thread, then once it makes them
// again.
TEST_F(ArtNetWire, ChildOpensTheBusWhileNoThreadCanBeMade) {
    if (!std::getenv("QOR_ARTNET_NO_THREAD_CHILD")) GTEST_SKIP() << "run by the parent test";
    {
        RefusedThreads refused;
        ASSERT_TRUE(refused.active());
        EXPECT_EQ(bus->getUdpSocket(), nullptr);
        EXPECT_EQ(Qor_GetLastError(), Qor_Error_TryAgain);  // the system's EAGAIN
    }
    ASSERT_NE(bus->getUdpSocket(), nullptr) << Qor_Object::getLastErrorDescription();
    bus->setEnumerationDelay(0);
    EXPECT_TRUE(bus->enumerate(false, false));
    EXPECT_TRUE(waitUntil([&] { return bus->getEchoCount() > 0; }));
}

// The bus's socket opened while the system refuses its receive thread (memory or the thread
// limit run out, a long session) fails with the system's reason, and a later call starts the
// thread: the socket was handed out with no thread to hear the nodes, and none was started
// again, so no node was ever heard for the rest of the session.
TEST(ArtNetThreads, ABusWhoseReceiveThreadIsRefusedFailsAndALaterCallStartsIt) {
    const int status = ChildTest::run("ArtNetWire.ChildOpensTheBusWhileNoThreadCanBeMade",
                                      "QOR_ARTNET_NO_THREAD_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}

TEST_F(ArtNetWire, NodesThatLeavePollNoMore) {
    AnsweringHotPlug listener(true);
    bus->addCallBackHotPlug(&listener);
    Qor_ThreadPool* pool = library->getThreadPool();
    ASSERT_NE(pool, nullptr);
    const uint32_t delayed = pool->getDelayedJobsCount();
    const std::vector<uint8_t> reply = pollReply(9, kMac, "Leaving");
    // The host's network goes and comes back: the node listed on it leaves at each refresh,
    // and its object waits for the bus's purge without polling meanwhile.
    for (int cycle = 0; cycle < 10; ++cycle) {
        listNode(9, reply);
        ASSERT_EQ(pool->getDelayedJobsCount(), delayed + 1);
        ASSERT_TRUE(host->ip("addr del 10.78.0.1/24 dev br0"));
        library->getNetworksManager()->getUsedNetworks(true);
        EXPECT_TRUE(bus->refreshDeviceList(Qor_Bus::DeviceListChangeCause_NetworksRefreshed));
        ASSERT_TRUE(host->ip("addr add 10.78.0.1/24 brd + dev br0"));
        library->getNetworksManager()->getUsedNetworks(true);
        ASSERT_EQ(bus->getDeviceCount(), 0u);
        ASSERT_EQ(pool->getDelayedJobsCount(), delayed) << "cycle " << cycle;
    }
    EXPECT_EQ(listener.departures.load(), 10);

    // A clean keeps the nodes it drops for the next purge: they poll no more meanwhile, and
    // a poll asked of one then is refused.
    std::vector<Qor_ArtNetDevice*> nodes;
    for (int last = 10; last < 13; ++last)
        nodes.push_back(
            listNode(last, pollReply(last, {0, 1, 2, 3, 4, static_cast<uint8_t>(last)}, "Kept")));
    ASSERT_EQ(pool->getDelayedJobsCount(), delayed + 3);
    bus->closeAndCleanDeviceList();
    EXPECT_EQ(pool->getDelayedJobsCount(), delayed);
    nodes[0]->setPerformPeriodicPoll(true);
    EXPECT_FALSE(nodes[0]->getPerformPeriodicPoll());
    EXPECT_EQ(pool->getDelayedJobsCount(), delayed);
    bus->purgeDevices();
    bus->removeCallBackHotPlug(&listener);
}

// Art-Net networks are often closed ones, with static addresses and no gateway: the search
// polls them by their own broadcast and succeeds, all its rounds sent.
TEST_F(ArtNetWire, SearchOnANetworkWithoutAGatewaySucceeds) {
    ASSERT_TRUE(host->ip("route del default"));
    bus->setEnumerationDelay(0);
    ASSERT_NE(bus->getUdpSocket(), nullptr);
    const uint64_t echoes = bus->getEchoCount();
    EXPECT_TRUE(bus->enumerate(false, false));
    EXPECT_EQ(errorLines().find("sendPool failed"), std::string::npos) << errorLines();
    // Three rounds, each echoed by the host's own 10.78.0.255 and 127.255.255.255.
    EXPECT_TRUE(waitUntil([&] { return bus->getEchoCount() >= echoes + 6; }))
        << bus->getEchoCount() - echoes;
}

// An address that is not IPv4 has no four bytes to program: the node is sent nothing, not
// 0.0.0.0, which would take it off the network. A static address is programmed as given.
TEST_F(ArtNetWire, IpProgrammingWithAnAddressThatIsNotIpv4SendsNothing) {
    ArtNetPeers::Peer* peer = addPeer(2);
    ASSERT_NE(peer, nullptr);
    Qor_ArtNetDevice* node = listNode(2, pollReply(2, kMac, "Peer"));
    ASSERT_NE(node, nullptr);
    const int receiver = peerSocket(*peer);
    ASSERT_GE(receiver, 0);
    // The ArtIpProg datagrams that reached the peer (the node's own polls are let by).
    const auto received = [&] {
        std::vector<std::vector<uint8_t>> datagrams;
        pollfd entry{receiver, POLLIN, 0};
        while (::poll(&entry, 1, 300) > 0) {
            std::vector<uint8_t> bytes(600);
            const ssize_t count = recv(receiver, bytes.data(), bytes.size(), 0);
            if (count < 0) break;
            bytes.resize(size_t(count));
            if (bytes.size() == 34 && bytes[8] == 0x00 && bytes[9] == 0xF8)
                datagrams.push_back(bytes);
        }
        return datagrams;
    };
    const Qor_HostAddress none, ipv6 = Qor_HostAddress::Ipv6LoopbackAddress(),
                                address(10, 78, 0, 3), mask(255, 255, 255, 0);
    const struct {
        const char* what;
        std::function<bool()> call;
    } refused[] = {
        {"setIpConf without an address",
         [&] { return node->setIpConf(0, true, false, none, mask, none, {}, {}); }},
        {"setIpConf with an IPv6 mask",
         [&] { return node->setIpConf(0, true, false, address, ipv6, none, {}, {}); }},
        {"setAddress without an address", [&] { return node->setAddress(none, false); }},
        {"setSubMask with an IPv6 mask", [&] { return node->setSubMask(ipv6); }},
    };
    for (const auto& entry : refused) {
        SCOPED_TRACE(entry.what);
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(entry.call());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    }
    EXPECT_TRUE(received().empty());

    EXPECT_TRUE(node->setIpConf(0, true, false, address, mask, none, {}, {}));
    EXPECT_TRUE(node->setAddress(none, true));
    const std::vector<std::vector<uint8_t>> programs = received();
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(programs[0].begin() + 14, programs[0].begin() + 24),
              (std::vector<uint8_t>{0x86, 0, 10, 78, 0, 3, 255, 255, 255, 0}));
    EXPECT_EQ(programs[1][14], 0xC4);
    ::close(receiver);
}

// A second adapter taken down keeps its address and stays among the used networks: the
// search still polls the node on the good network as often as before, the node answers and
// the search succeeds, and the live output and its sync go out, with or without a gateway.
TEST_F(ArtNetWire, AnAdapterDownButKeepingItsAddressFailsNotTheSearch) {
    ArtNetPeers::Peer* peer = addPeer(2);
    ASSERT_NE(peer, nullptr);
    // The node: answers every ArtPoll it hears with its reply, and counts them.
    std::atomic<int> polls{0};
    std::atomic<bool> stop{false};
    int fd = -1;
    peer->ns->run([&] { fd = artNetSocket("0.0.0.0"); });
    ASSERT_GE(fd, 0);
    const std::vector<uint8_t> reply = pollReply(2, kMac, "Node");
    std::thread node([&] {
        pollfd entry{fd, POLLIN, 0};
        while (!stop.load()) {
            if (::poll(&entry, 1, 20) <= 0) continue;
            uint8_t bytes[600];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t count =
                recvfrom(fd, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (count < 10 || bytes[8] != 0x00 || bytes[9] != 0x20) continue;
            ++polls;
            sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&from),
                   length);
        }
    });
    // Ended on every way out, a failed assertion's too: a running thread left unjoined would
    // end the program instead of failing the test.
    struct NodeEnd {
        std::thread& node;
        std::atomic<bool>& stop;
        int fd;
        ~NodeEnd() {
            stop = true;
            node.join();
            ::close(fd);
        }
    } nodeEnd{node, stop, fd};
    bus->setEnumerationDelay(0);
    auto search = [&] {
        polls = 0;
        const bool found = bus->enumerate(false, false);
        EXPECT_TRUE(waitUntil([&] { return bus->getDeviceCount() == 1u; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return found;
    };
    ASSERT_TRUE(host->ip("link add h14c type veth peer name h14d"));
    ASSERT_TRUE(host->ip("link set h14d up"));
    for (const bool gateway : {true, false}) {
        SCOPED_TRACE(gateway ? "a default route" : "no gateway");
        if (!gateway) {
            ASSERT_TRUE(host->ip("route del default"));
        }
        library->getNetworksManager()->getUsedNetworks(true);
        EXPECT_TRUE(search());
        const int before = polls.load();
        EXPECT_GE(before, 3);
        ASSERT_TRUE(host->ip("addr add 10.5.0.1/16 dev h14c"));
        ASSERT_TRUE(host->ip("link set h14c down"));
        library->getNetworksManager()->getUsedNetworks(true);
        EXPECT_TRUE(search());
        EXPECT_EQ(errorLines().find("sendPool failed"), std::string::npos) << errorLines();
        EXPECT_EQ(polls.load(), before);
        // The live output to the node, sent to it or broadcast, and the sync that follows.
        auto* found = dynamic_cast<Qor_ArtNetDevice*>(bus->getDevice(0u));
        ASSERT_NE(found, nullptr);
        Qor_DmxUniverse* universe = found->getDmxUniverse(0);
        ASSERT_NE(universe, nullptr);
        ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
        Qor_DmxSecuredBuffer frame(24);
        for (const bool broadcast : {false, true}) {
            found->setBroadcastSending(broadcast);
            EXPECT_TRUE(universe->sendDmx(frame)) << (broadcast ? "broadcast" : "to the node");
        }
        EXPECT_TRUE(bus->sendArtSyncPacket());
        ASSERT_TRUE(host->ip("addr del 10.5.0.1/16 dev h14c"));
    }
}
