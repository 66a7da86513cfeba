#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "ArtNet/Qor_ArtNetDevice.h"
#include "ArtNet/Qor_VirtualArtNetDevice.h"
#include "ArtNetBusFixture.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Network/Qor_Network.h"

namespace {

struct Frames : Qor_DmxInEvent::DmxInEventCallBack {
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> frames;
    void onReceiveDmx(const Qor_Device*, uint32_t, Qor_ErrorCode,
                      const Qor_DmxSecuredBuffer& frame) override {
        std::vector<uint8_t> values(frame.getSize());
        if (!values.empty()) frame.copyTo(values.data());
        std::lock_guard<std::mutex> lock(mutex);
        frames.push_back(values);
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return frames.size();
    }
    std::vector<uint8_t> last() {
        std::lock_guard<std::mutex> lock(mutex);
        return frames.empty() ? std::vector<uint8_t>() : frames.back();
    }
};

// olad peers: OLA universes 1 and 2 take Art-Net in on their first two ports, universe 3
// goes out on the first output port.
class ArtNetOlad : public ArtNetBusFixture {
protected:
    void SetUp() override {
        ArtNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!NamespaceProcess::haveProgram("olad")) GTEST_SKIP() << "olad is not installed";
    }
    ArtNetPeers::Peer* startOlad(int last) {
        ArtNetPeers::Peer* peer = addPeer(last);
        if (!peer || !peer->startOlad({1, 2}, {3})) return nullptr;
        return peer;
    }
    unsigned enumerateQuickly() {
        bus->setEnumerationDelay(1500);
        EXPECT_TRUE(bus->enumerate(false, false));
        return bus->getDeviceCount();
    }
    Qor_ArtNetDevice* listed(int last) {
        for (unsigned i = 0; i < bus->getDeviceCount(); ++i) {
            auto* node = dynamic_cast<Qor_ArtNetDevice*>(bus->getDevice(i));
            if (node && node->getLocalNetworkAddress() ==
                            Qor_HostAddress(10, 78, 0, static_cast<uint8_t>(last)))
                return node;
        }
        return nullptr;
    }
    // The port of a node whose address in one direction is the Port-Address.
    static int portFor(Qor_ArtNetDevice* node, uint16_t address, bool output) {
        for (uint32_t port = 0; port < node->getPortCount() && port < 4; ++port) {
            if (output && node->canOuputDataFromArtNet(port) &&
                node->getCompletPortOutAddress(port) == address)
                return static_cast<int>(port);
            if (!output && node->canInputDataOntoArtNet(port) &&
                node->getCompletPortInAddress(port) == address)
                return static_cast<int>(port);
        }
        return -1;
    }
    // Streams the values to OLA universe 3 again and again (olad sends on a change, to the
    // nodes it has polled) until the condition holds, at most 30 s.
    static bool streamUntil(const ArtNetPeers::Peer& peer, const std::string& values,
                            const std::function<bool()>& condition) {
        for (int turn = 0; turn < 30; ++turn) {
            peer.run("ola_streaming_client -u 3 -d 0");
            peer.run("ola_streaming_client -u 3 -d " + values);
            if (waitUntil(condition, 1000)) return true;
        }
        return false;
    }
    const Qor_Network* hostNetwork() {
        for (const Qor_Network* network : library->getNetworksManager()->getUsedNetworks())
            if (network->getAddress() == Qor_HostAddress(10, 78, 0, 1)) return network;
        return nullptr;
    }
};

}  // namespace

TEST_F(ArtNetOlad, DiscoveryListsOneNodePerMacByAddressAndLosesThemOnAnotherSubnet) {
    ArtNetPeers::Peer* high = startOlad(20);
    ArtNetPeers::Peer* low = startOlad(3);
    ASSERT_TRUE(high && low);
    ASSERT_EQ(enumerateQuickly(), 2u);
    auto* first = dynamic_cast<Qor_ArtNetDevice*>(bus->getDevice(0));
    auto* second = dynamic_cast<Qor_ArtNetDevice*>(bus->getDevice(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getLocalNetworkAddress(), Qor_HostAddress(10, 78, 0, 3));
    EXPECT_EQ(second->getLocalNetworkAddress(), Qor_HostAddress(10, 78, 0, 20));
    EXPECT_EQ(first->getUid(), "ARTNET:" + low->mac());
    EXPECT_EQ(second->getUid(), "ARTNET:" + high->mac());
    EXPECT_FALSE(first->isCrappyArtNetDevice());
    ASSERT_TRUE(first->open(true));
    ASSERT_TRUE(second->open(true));

    // The host leaves the nodes' subnet: each is closed as disconnected (a refused departure
    // keeps it listed).
    AnsweringHotPlug departures(false);
    bus->addCallBackHotPlug(&departures);
    ASSERT_TRUE(host->ip("addr flush dev br0"));
    ASSERT_TRUE(host->ip("addr add 10.99.0.1/24 brd + dev br0"));
    library->getNetworksManager()->getUsedNetworks(true);
    EXPECT_TRUE(bus->refreshDeviceList(Qor_Bus::DeviceListChangeCause_NetworksRefreshed));
    EXPECT_EQ(departures.departures.load(), 2);
    EXPECT_EQ(first->getDeviceState(), Qor_DeviceState_ErrorDisconnected);
    EXPECT_EQ(second->getDeviceState(), Qor_DeviceState_ErrorDisconnected);
    EXPECT_EQ(bus->getDeviceCount(), 2u);
    bus->removeCallBackHotPlug(&departures);
}

// olad takes a burst of frames on a busy host in its own time, and its values are read through
// its web server by a new process each look: the wait is long, bounded, and ends at the first
// match.
constexpr uint64_t kOladValuesMs = 20000;

TEST_F(ArtNetOlad, SentFramesArriveWholeWithRunningSequenceAndPhysicalPort) {
    ArtNetPeers::Peer* peer = startOlad(20);
    ASSERT_NE(peer, nullptr);
    ASSERT_EQ(enumerateQuickly(), 1u);
    Qor_ArtNetDevice* node = listed(20);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->open(true));
    const int port = portFor(node, 1, true);
    ASSERT_GE(port, 0);
    Qor_DmxUniverse* universe = node->getDmxUniverse(static_cast<uint32_t>(port));
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    ArtNetPeers::WireCapture wire;
    const bool capturing = wire.startIfTshark(*host);
    std::vector<int> expected(512);
    Qor_DmxSecuredBuffer last(512);
    for (size_t i = 0; i < 257; ++i) {
        for (uint32_t c = 0; c < 512; ++c) {
            expected[c] = static_cast<int>((c * 7 + i) % 256);
            last.setValue(c, static_cast<uint32_t>(expected[c]));
        }
        ASSERT_TRUE(universe->sendDmx(last));
    }
    // On a busy host olad's socket may drop the end of the burst (the capture below shows
    // every frame left): the last frame is sent again, as a sender refreshes its universe.
    std::vector<int> seen;
    EXPECT_TRUE(waitUntil(
        [&] {
            seen = peer->dmx(1);
            if (seen == expected) return true;
            EXPECT_TRUE(universe->sendDmx(last));
            return false;
        },
        kOladValuesMs))
        << "olad holds " << seen.size() << " values, the first " << (seen.empty() ? -1 : seen[0]);
    if (capturing) wire.stop();
    // An odd count is sent as it is, and olad takes it.
    Qor_DmxSecuredBuffer three(3);
    three.setValue(0, 7);
    three.setValue(1, 8);
    three.setValue(2, 9);
    ASSERT_TRUE(universe->sendDmx(three));
    EXPECT_TRUE(waitUntil(
        [&] {
            return peer->dmx(1) == std::vector<int>{7, 8, 9};
        },
        kOladValuesMs));
    if (!capturing) return;
    const std::vector<std::string> sent =
        wire.read("artnet.output && ip.dst == 10.78.0.20",
                  "-e artnet.output.sequence -e artnet.output.physical -e artnet.output.length");
    ASSERT_GE(sent.size(), 257u);
    const std::string physical = std::to_string(port + 1);
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i], std::to_string(i % 255 + 1) + "," + physical + ",512") << i;
}

TEST_F(ArtNetOlad, ControllerGetsUnicastAndStreamedValuesReachInputModeListenersOnly) {
    ArtNetPeers::Peer* peer = startOlad(20);
    ASSERT_NE(peer, nullptr);
    const Qor_Network* network = hostNetwork();
    ASSERT_NE(network, nullptr);
    // olad sends only to nodes that subscribed to the universe: the controller does.
    Qor_VirtualArtNetDevice* controller = bus->addController(*network, "Ctrl", "", 0, 0, true);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getLongName(), "Ctrl " + network->getName());
    EXPECT_EQ(controller->getCompletPortInAddress(3), 3);
    EXPECT_EQ(controller->getStyleCode(), Qor_ArtNetTypesAndConstants::StyleCode_Controller);
    ASSERT_EQ(enumerateQuickly(), 2u);
    Qor_ArtNetDevice* node = listed(20);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->open(true));
    const int port = portFor(node, 3, false);
    ASSERT_GE(port, 0);
    Qor_DmxUniverse* universe = node->getDmxUniverse(static_cast<uint32_t>(port));
    ASSERT_NE(universe, nullptr);
    Frames atController, atNode;
    controller->getDmxUniverse(3)->addDmxInCallBack(&atController);
    universe->addDmxInCallBack(&atNode);
    ArtNetPeers::WireCapture wire;
    const bool capturing = wire.startIfTshark(*host);
    ASSERT_TRUE(streamUntil(*peer, "4,5,6", [&] { return atController.count() > 0; }));
    EXPECT_EQ(atNode.count(), 0u);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input));
    // olad may still send a frame of the universe as it stood before the stream changed it:
    // wait for the streamed values themselves.
    ASSERT_TRUE(streamUntil(*peer, "1,2,3", [&] {
        const std::vector<uint8_t> frame = atNode.last();
        return frame.size() >= 3 && frame[0] == 1 && frame[1] == 2 && frame[2] == 3;
    }));
    const std::vector<uint8_t> last = atNode.last();
    ASSERT_GE(last.size(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(last.begin(), last.begin() + 3),
              (std::vector<uint8_t>{1, 2, 3}));
    universe->removeDmxInCallBack(&atNode);
    controller->getDmxUniverse(3)->removeDmxInCallBack(&atController);
    if (!capturing) return;
    wire.stop();
    EXPECT_FALSE(
        wire.read("artnet.output && ip.src == 10.78.0.20 && ip.dst == 10.78.0.1", "-e frame.number")
            .empty());
}

TEST_F(ArtNetOlad, TwoSendersOnOneUniverseMergeAsWholeFrames) {
    ArtNetPeers::Peer* first = startOlad(30);
    ArtNetPeers::Peer* second = startOlad(31);
    ASSERT_TRUE(first && second);
    const Qor_Network* network = hostNetwork();
    ASSERT_NE(network, nullptr);
    Qor_VirtualArtNetDevice* controller = bus->addController(*network, "Ctrl", "", 0, 0, true);
    ASSERT_NE(controller, nullptr);
    enumerateQuickly();
    ASSERT_TRUE(bus->isValidDevice(controller));
    Frames frames;
    controller->getDmxUniverse(3)->addDmxInCallBack(&frames);
    ASSERT_TRUE(streamUntil(*first, "1,2,3", [&] {
        const std::vector<uint8_t> last = frames.last();
        return last.size() >= 3 && last[0] == 1 && last[2] == 3;
    }));
    ASSERT_TRUE(streamUntil(*second, "9", [&] {
        const std::vector<uint8_t> last = frames.last();
        return !last.empty() && last[0] == 9;
    }));
    // The latest sender's frame whole: not a channel-wise mix with the first one's.
    const std::vector<uint8_t> merged = frames.last();
    for (size_t i = 1; i < merged.size() && i < 3; ++i) EXPECT_EQ(merged[i], 0) << i;
    controller->getDmxUniverse(3)->removeDmxInCallBack(&frames);
}
