/*
 * Tests an emulated Art-Net node by handing it datagrams directly, then reading back its settings,
 * its ports and the poll reply it would send. A frame built by artDmx() goes through receive() to
 * dispatchDatagram, which finds the input port with that Port-Address, or may create one, and
 * delivers the values to the port's universe and its callbacks. The small listener structs record
 * those calls for the tests to compare. They live on a test's stack, so a test takes them off the
 * node or universe before it returns.
 */
#include "ArtNet/Qor_VirtualArtNetDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <vector>

#include "ArtNet/Qor_ArtNetBus.h"

namespace {

using C = Qor_ArtNetTypesAndConstants;

// Records what a universe hands to its callbacks. The last frame stays stored when a later
// datagram is ignored, so the call count has to be looked at first.
struct FrameCounter : Qor_DmxInEvent::DmxInEventCallBack {
    int calls = 0;
    std::vector<uint8_t> last;
    void onReceiveDmx(const Qor_Device*, uint32_t, Qor_ErrorCode,
                      const Qor_DmxSecuredBuffer& frame) override {
        ++calls;
        last.assign(frame.getSize(), 0);
        if (frame.getSize()) frame.copyTo(last.data());
    }
};

// Keeps the port index and Port-Address of each creation, in the order they were told.
struct PortCounter : Qor_VirtualArtNetInterface::NewPortListener {
    std::vector<std::pair<uint32_t, uint16_t>> ports;
    void onNewPort(Qor_Device*, uint32_t port, uint16_t address) override {
        ports.push_back({port, address});
    }
};

// Counts notifications, which lets a test tell a real change from a setter called with the value
// already stored.
struct ChangeCounter : Qor_ArtNetInterface::ConfigurationChangedListener {
    int calls = 0;
    void onConfigurationChanged(Qor_Device*) override { ++calls; }
};

// An ArtDmx to a Port-Address declaring `declared` values and holding `held` of them.
std::vector<uint8_t> artDmx(uint16_t address, uint32_t declared, uint32_t held, uint8_t value) {
    // The whole packet is filled with the value first and the 18 header bytes are then
    // overwritten, which leaves the held values behind them.
    std::vector<uint8_t> bytes(18 + held, value);
    // Eight bytes take in the string's terminating zero, which belongs to the identifier.
    std::memcpy(bytes.data(), "Art-Net", 8);
    // The opcode is 0x5000, low byte first; the protocol version 14 after it is high byte first.
    bytes[8] = 0x00;
    bytes[9] = 0x50;
    bytes[10] = 0;
    bytes[11] = 14;
    bytes[12] = 1;
    bytes[13] = 0;
    // The Port-Address goes low byte first but the length high byte first: address 0x0105 becomes
    // 05 01, length 512 becomes 02 00.
    bytes[14] = static_cast<uint8_t>(address & 0xFF);
    bytes[15] = static_cast<uint8_t>(address >> 8);
    bytes[16] = static_cast<uint8_t>(declared >> 8);
    bytes[17] = static_cast<uint8_t>(declared & 0xFF);
    return bytes;
}

class VirtualNode : public ::testing::Test {
protected:
    void SetUp() override {
        bus = std::make_unique<Qor_ArtNetBus>();
        node = new Qor_VirtualArtNetDevice(bus.get(), Qor_HostAddress(10, 1, 0, 50),
                                           Qor_HostAddress(255, 255, 255, 0), false);
    }
    // The node goes while its bus still exists: the bus is a member and is destroyed with the
    // fixture, after TearDown.
    void TearDown() override { Qor_Device::DeleteDeviceAndNull(node); }
    void receive(const std::vector<uint8_t>& bytes, const Qor_HostAddress& from = kSender) {
        node->dispatchDatagram(bytes, from);
    }
    // The default sender lies in the node's own network, 10.1.0.x. It is static because a default
    // argument can't name a non-static member.
    static inline const Qor_HostAddress kSender{10, 1, 0, 7};
    std::unique_ptr<Qor_ArtNetBus> bus;
    Qor_VirtualArtNetDevice* node = nullptr;
};

}  // namespace

TEST_F(VirtualNode, IdentityDefaultsAndInterfaces) {
    // The number is read, not assumed: it counts on from node to node, so its value here depends
    // on how many were made before.
    const uint32_t number = node->getInstanceNumber();
    EXPECT_EQ(node->getUid(), "ARTNET:VirtualDevice#" + std::to_string(number));
    auto* second = new Qor_VirtualArtNetDevice(bus.get(), Qor_HostAddress(10, 1, 0, 51),
                                               Qor_HostAddress(255, 255, 255, 0), false);
    EXPECT_EQ(second->getUid(), "ARTNET:VirtualDevice#" + std::to_string(number + 1));
    Qor_Device::DeleteDeviceAndNull(second);
    EXPECT_EQ(node->getPathUid(), node->getUid());
    EXPECT_EQ(node->getDevicePath(), "ARTNET(virtual)");
    EXPECT_EQ(node->getDeviceInfo(), nullptr);
    EXPECT_EQ(node->getUdpPort(), 6454);
    EXPECT_EQ(node->getOem(), 0x00FF);
    EXPECT_EQ(node->getEstaName(), "ZQ");
    EXPECT_EQ(node->getArtNetProtocol(), 2u);
    EXPECT_EQ(node->getStyleName(), "Node");
    EXPECT_TRUE(node->isInterfaceSupported(Qor_InterfaceType_VirtualArtNet));
    EXPECT_FALSE(node->isInterfaceSupported(Qor_InterfaceType_DmxIo));
    Qor_ArtNetInterface* artNet = node->getInterface<2>();
    ASSERT_NE(artNet, nullptr);
    EXPECT_EQ(artNet->getInterfaceName(), "Qor_ArtNetInterface");
    EXPECT_NE(node->getInterface<18>(), nullptr);
    EXPECT_FALSE(node->setInput(nullptr));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    std::vector<uint8_t> mac;
    // Five bytes are too few and are refused; of eight, the first six are kept.
    EXPECT_FALSE(node->setMac(0, {1, 2, 3, 4, 5}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_TRUE(node->setMac(0, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(node->getMac(0, mac));
    EXPECT_EQ(mac, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    // The node has adapter 0 alone, so index 1 is out of bounds.
    EXPECT_FALSE(node->getMac(1, mac));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_FALSE(node->canModifyMac(1));
}

TEST_F(VirtualNode, TextsAreCutAndOnlyChangesAreTold) {
    ChangeCounter changes;
    node->addConfigurationChangedListener(&changes);
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    EXPECT_TRUE(node->setShortName(twenty));
    EXPECT_EQ(node->getShortName(), twenty.substr(0, 17));
    EXPECT_EQ(changes.calls, 1);
    // The text equals the stored one, so no listener is told.
    node->setShortName(twenty.substr(0, 17));
    EXPECT_EQ(changes.calls, 1);
    // Compared before the cut: the long text differs from what is stored.
    node->setShortName(twenty);
    EXPECT_EQ(changes.calls, 2);
    // Never inside a character: half of one is no UTF-8.
    node->setShortName("ABCDEFGHIJKLMNOP\xC3\xA9");
    EXPECT_EQ(node->getShortName(), "ABCDEFGHIJKLMNOP");
    node->setEstaName("XYZ");
    EXPECT_EQ(node->getEstaName(), "XY");
    node->setStyle(C::StyleCode_Controller);
    node->setStyle(C::StyleCode_Controller);
    // Five changes: three short names, the ESTA name, and the style once, as its second call sets
    // what is already there.
    EXPECT_EQ(changes.calls, 5);
    node->removeConfigurationChangedListener(&changes);
}

TEST_F(VirtualNode, PollReplyDescribesTheFirstFourPorts) {
    node->setShortName("Short");
    node->setLongName("A long name");
    node->setEstaName("XY");
    node->setOemCode(0x1234);
    node->setArtNetProtocol(3);
    node->setStyle(C::StyleCode_Controller);
    // Five ports for a reply with room for four. Each is an input at 0x10 + i; the odd ones are
    // outputs as well.
    for (uint16_t i = 0; i < 5; ++i)
        node->addNewPort(C::PortType_Dmx512, true, 0x10 + i, i % 2, 0x20 + i);
    const C::ArtPollReply reply = node->buildPollReply();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&reply);
    // The identifier with its zero, then opcode 0x2100, low byte first.
    EXPECT_EQ(std::memcmp(bytes, "Art-Net\0\0\x21", 10), 0);
    EXPECT_EQ(std::vector<uint8_t>(reply.ip, reply.ip + 4), (std::vector<uint8_t>{10, 1, 0, 50}));
    // The UDP port 6454 is 0x1936, low byte first.
    EXPECT_EQ(reply.port[0], 0x36);
    EXPECT_EQ(reply.port[1], 0x19);
    EXPECT_EQ(reply.numPortsHi, 0);
    EXPECT_EQ(reply.numPortsLo, 4);
    // An input sets 0x40 and an output adds 0x80, so port 1, which is both, gives 0xC0.
    EXPECT_EQ(reply.portTypes[0], 0x40);
    EXPECT_EQ(reply.portTypes[1], 0xC0);
    // Only the low nibble of an address is reported: 0x13 gives 3. Port 2 has no output, yet the
    // nibble of its output address 0x22 is still filled in.
    EXPECT_EQ(reply.swIn[3], 0x3);
    EXPECT_EQ(reply.swOut[2], 0x2);
    EXPECT_EQ(reply.status2, 0x08);
    EXPECT_EQ(reply.style, 1);
    EXPECT_EQ(reply.estaManHi, 'X');
    EXPECT_EQ(reply.estaManLo, 'Y');
    EXPECT_EQ(reply.oemHi, 0x12);
    EXPECT_EQ(reply.oem, 0x34);
    EXPECT_STREQ(reinterpret_cast<const char*>(reply.shortName), "Short");
    // The 0x08 bit in status2 follows the protocol version: set for 3, clear for 2.
    node->setArtNetProtocol(2);
    EXPECT_EQ(node->buildPollReply().status2, 0);
}

TEST_F(VirtualNode, SetAddressProgramsTheNibbleAndPortsFollowNetAndSub) {
    node->addNewPort(C::PortType_Dmx512, true, 0x0013, true, 0x0014);
    node->addNewPort(C::PortType_Dmx512, true, 0x0015, false, 0);
    // Only the low nibble of a programmed value counts: with net 2 and sub 5, input 0x1F becomes
    // 0x025F. The ports lose the net and sub they were added with.
    uint8_t inputs[4] = {0x1F, 0x02, 0, 0};
    uint8_t outputs[4] = {0x07, 0x08, 0, 0};
    EXPECT_TRUE(node->setAddress(2, 5, inputs, outputs));
    EXPECT_EQ(node->getNetSwitch(), 2);
    EXPECT_EQ(node->getSubSwitch(), 5);
    EXPECT_EQ(node->getCompletPortInAddress(0), 0x025F);
    EXPECT_EQ(node->getCompletPortOutAddress(0), 0x0257);
    EXPECT_EQ(node->getCompletPortInAddress(1), 0x0252);
    EXPECT_EQ(node->getPortInAddress(0), 0x0F);
    // The common part is net and sub with the universe nibble at zero: 2 and 5 give 0x0250.
    EXPECT_EQ(node->getCommonPortAddress(), 0x0250);
    // A port that doesn't exist gives address 0, which a real port can have too, so the index has
    // to be checked against the port count.
    EXPECT_EQ(node->getCompletPortInAddress(9), 0);
    EXPECT_EQ(node->getPortType(9), C::PortType_ProtocolMask);
}

TEST_F(VirtualNode, UnknownAddressMakesAPortUpToTheCapThenFramesAreDelivered) {
    PortCounter newPorts;
    node->addNewPortListener(&newPorts);
    node->setMaxAutomaticPorts(2);
    // This first frame creates port 0. A callback can be added to its universe only afterwards, so
    // the same frame is sent again to be counted.
    receive(artDmx(0x0007, 3, 3, 9));
    ASSERT_EQ(newPorts.ports.size(), 1u);
    EXPECT_EQ(newPorts.ports[0], (std::pair<uint32_t, uint16_t>{0, 0x0007}));
    EXPECT_TRUE(node->canInputDataOntoArtNet(0));
    EXPECT_FALSE(node->canOuputDataFromArtNet(0));
    FrameCounter frames;
    node->getDmxUniverse(0)->addDmxInCallBack(&frames);
    receive(artDmx(0x0007, 3, 3, 9));
    // The universe's own merger tells once, the universe once more: the same merged frame.
    EXPECT_EQ(frames.calls, 2);
    EXPECT_EQ(frames.last, (std::vector<uint8_t>{9, 9, 9}));
    // 0x0008 makes the second port and reaches the cap; the next two addresses are ignored.
    receive(artDmx(0x0008, 3, 3, 1));
    receive(artDmx(0x0009, 3, 3, 1));
    receive(artDmx(0x000A, 3, 3, 1));
    EXPECT_EQ(node->getPortCount(), 2u);
    // With creation switched off, a higher cap makes no difference.
    node->setAutomaticPortCreation(false);
    node->setMaxAutomaticPorts(10);
    receive(artDmx(0x000B, 3, 3, 1));
    EXPECT_EQ(node->getPortCount(), 2u);
    node->getDmxUniverse(0)->removeDmxInCallBack(&frames);
    node->removeNewPortListener(&newPorts);
}

TEST_F(VirtualNode, DeclaredLengthsAreBoundedAndOnlyFirstInputPortReceives) {
    node->setAutomaticPortCreation(false);
    node->addNewPort(C::PortType_Dmx512, true, 0x0001, false, 0);
    node->addNewPort(C::PortType_Dmx512, true, 0x0001, false, 0);
    node->addNewPort(C::PortType_Dmx512, false, 0, true, 0x0002);
    FrameCounter first, second, outputOnly;
    // Without its merger, port 0 tells its callbacks once a frame instead of twice.
    node->setDmxInMerger(0, nullptr);
    node->getDmxUniverse(0)->addDmxInCallBack(&first);
    node->getDmxUniverse(1)->addDmxInCallBack(&second);
    node->getDmxUniverse(2)->addDmxInCallBack(&outputOnly);
    // A declared length above 512 is cut to 512, and the packet must hold that many values: 600
    // declared with 282 held is dropped. A length of zero is delivered as an empty frame.
    const struct {
        uint32_t declared, held;
        int calls;
        size_t delivered;
    } cases[] = {
        {600, 600, 1, 512}, {600, 282, 0, 0}, {3, 3, 1, 3}, {512, 300, 0, 0}, {0, 0, 1, 0}};
    for (const auto& c : cases) {
        first.calls = 0;
        receive(artDmx(0x0001, c.declared, c.held, 5));
        EXPECT_EQ(first.calls, c.calls) << c.declared << "/" << c.held;
        // The size is compared only after a delivery, since a dropped packet leaves the earlier
        // frame in place.
        if (c.calls) {
            EXPECT_EQ(first.last.size(), c.delivered) << c.declared << "/" << c.held;
        }
    }
    // Port 2 has this address as an output, and an output takes no incoming frame. No port is
    // created for it either, as creation is off.
    receive(artDmx(0x0002, 3, 3, 5));
    // Port 1 shares 0x0001 with port 0 and got none of the frames above: the first input port that
    // matches takes them.
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(outputOnly.calls, 0);
    // Another network, another identifier, another opcode: nothing.
    first.calls = 0;
    receive(artDmx(0x0001, 3, 3, 5), Qor_HostAddress(10, 2, 0, 7));
    std::vector<uint8_t> wrong = artDmx(0x0001, 3, 3, 5);
    wrong[0] = 'X';
    receive(wrong);
    wrong = artDmx(0x0001, 3, 3, 5);
    wrong[9] = 0x21;
    receive(wrong);
    // Nine bytes end in the middle of the opcode.
    receive(std::vector<uint8_t>(wrong.begin(), wrong.begin() + 9));
    EXPECT_EQ(first.calls, 0);
    node->getDmxUniverse(0)->removeDmxInCallBack(&first);
    node->getDmxUniverse(1)->removeDmxInCallBack(&second);
    node->getDmxUniverse(2)->removeDmxInCallBack(&outputOnly);
}

TEST_F(VirtualNode, RemovedPortMovesTheLaterOnesDown) {
    node->addNewPort(C::PortType_Dmx512, true, 1, false, 0);
    node->addNewPort(C::PortType_Dmx512, true, 2, false, 0);
    node->addNewPort(C::PortType_Midi, true, 3, false, 0);
    // A MIDI port has no DMX universe, so the result is null and has to be checked.
    EXPECT_EQ(node->getDmxUniverse(2), nullptr);
    // Removing port 1 makes the former port 2 the new port 1, so an index kept from before now
    // means another port. Index 7 doesn't exist and changes nothing.
    node->removePort(1);
    node->removePort(7);
    EXPECT_EQ(node->getPortCount(), 2u);
    EXPECT_EQ(node->getCompletPortInAddress(1), 3);
    EXPECT_EQ(node->getPortType(1), C::PortType_Midi);
    // Setting a port that doesn't exist reports an error and doesn't create one.
    node->setPortAddress(5, C::PortType_Dmx512, true, 9, false, 0);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(node->getPortCount(), 2u);
}

// The emulated node's address is the library's own: read back as set, and an address that is
// not IPv4 is refused with an error, the node keeping the one it had.
TEST_F(VirtualNode, IpConfigurationIsTheNodesAddressAndMask) {
    // The variables start with the opposite of the expected answers, so an output left unwritten
    // fails the test.
    bool enabled = false, dhcp = true, hasEnable = true, hasDhcp = true, hasGateway = true;
    uint32_t dnsCount = 9;
    ASSERT_TRUE(node->getIpConfUsedField(0, hasEnable, hasDhcp, hasGateway, dnsCount));
    EXPECT_FALSE(hasEnable || hasDhcp || hasGateway);
    EXPECT_EQ(dnsCount, 0u);
    // Only the address and mask are taken: disabled, DHCP, gateway and DNS are accepted here, but
    // read back as enabled, no DHCP, no gateway and an empty list.
    ASSERT_TRUE(node->setIpConf(0, false, true, Qor_HostAddress(10, 2, 0, 9),
                                Qor_HostAddress(255, 255, 0, 0), Qor_HostAddress(10, 2, 0, 1), {},
                                {Qor_HostAddress(8, 8, 8, 8)}));
    Qor_HostAddress address, mask, gateway(1, 2, 3, 4);
    std::vector<uint8_t> mac;
    std::list<Qor_HostAddress> dns{Qor_HostAddress(9, 9, 9, 9)};
    ASSERT_TRUE(node->getIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(dhcp);
    EXPECT_EQ(address, Qor_HostAddress(10, 2, 0, 9));
    EXPECT_EQ(mask, Qor_HostAddress(255, 255, 0, 0));
    EXPECT_FALSE(gateway.isValid());
    EXPECT_TRUE(dns.empty());
    EXPECT_EQ(node->getLocalNetworkAddress(), Qor_HostAddress(10, 2, 0, 9));

    // The error is cleared so that the code checked below must come from the refused call.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(node->setIpConf(0, true, false, Qor_HostAddress::Ipv6LoopbackAddress(),
                                 Qor_HostAddress(255, 0, 0, 0), {}, {}, {}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(node->getLocalNetworkAddress(), Qor_HostAddress(10, 2, 0, 9));
    EXPECT_EQ(node->getNetworkMask(), Qor_HostAddress(255, 255, 0, 0));
    EXPECT_FALSE(node->getIpConf(1, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

// A port refuses a mode its record does not offer with 19, not with what an earlier call
// left, and keeps the mode it had.
TEST_F(VirtualNode, AModeThePortDoesNotOfferIsRefusedWithItsReason) {
    node->setAutomaticPortCreation(false);
    // Port 0 offers input alone and port 1 output alone.
    node->addNewPort(C::PortType_Dmx512, true, 0x0001, false, 0);
    node->addNewPort(C::PortType_Dmx512, false, 0, true, 0x0002);
    using Universe = Qor_DmxUniverse;
    // The rows run in order on the same two universes: the first puts port 0 in input mode, which
    // the refused output request must then leave in place.
    const struct {
        uint32_t port;
        Universe::Qor_IoMode mode;
        bool accepted;
    } cases[] = {{0, Universe::IoMode_Input, true},       {0, Universe::IoMode_Output, false},
                 {1, Universe::IoMode_Output, true},      {1, Universe::IoMode_Input, false},
                 {1, Universe::IoMode_EventInput, false}, {0, Universe::IoMode_Rdm, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.port << " " << c.mode);
        Universe* universe = node->getDmxUniverse(c.port);
        ASSERT_NE(universe, nullptr);
        const Universe::Qor_IoMode before = universe->getIoMode();
        Qor_HostAddress address, mask, gateway;
        std::vector<uint8_t> mac;
        std::list<Qor_HostAddress> dns;
        bool enabled = false, dhcp = false;
        // No adapter 1: 23 left behind.
        ASSERT_FALSE(node->getIpConf(1, enabled, dhcp, address, mask, gateway, mac, dns));
        EXPECT_EQ(universe->setIoMode(c.mode), c.accepted);
        if (c.accepted) continue;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
        EXPECT_EQ(universe->getIoMode(), before);
    }
}
