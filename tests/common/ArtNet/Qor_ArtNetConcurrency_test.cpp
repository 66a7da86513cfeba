/*
 * Runs Art-Net nodes and the bus under overlapping threads to show that polling, deletion,
 * reception and list reading can coincide. The first test starts a node's periodic poll while it
 * is closed, opens it, then deletes nodes whose polls are still running. The second sends
 * datagrams from one thread and reads the device list from another while the main thread adds and
 * removes a virtual node.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "ArtNet/Qor_ArtNetDevice.h"
#include "ArtNet/Qor_VirtualArtNetDevice.h"
#include "ArtNetBusFixture.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"

namespace {

using C = Qor_ArtNetTypesAndConstants;

class ArtNetConcurrency : public ArtNetBusFixture {
protected:
    // Builds the node from a parsed poll reply, so no enumeration is needed; the caller owns it
    // and deletes it.
    Qor_ArtNetDevice* newNode(int last) {
        const std::vector<uint8_t> reply = pollReply(last, {2, 0, 0, 0, 0, 1}, "Polled");
        C::ArtPollReply record;
        C::readPollReply(reply.data(), reply.size(), record);
        return new Qor_ArtNetDevice(bus, record,
                                    Qor_HostAddress(10, 78, 0, static_cast<uint8_t>(last)),
                                    Qor_HostAddress(255, 255, 255, 0));
    }
};

}  // namespace

TEST_F(ArtNetConcurrency, PollCycleSurvivesAClosedTurnAndEndsBeforeTheNodeGoes) {
    ArtNetPeers::Peer* peer = addPeer(2);
    ASSERT_NE(peer, nullptr);
    ArtNetPeers::WireCapture wire;
    const bool capturing = wire.startIfTshark(*host);
    Qor_ArtNetDevice* node = newNode(2);
    node->setPerformPeriodicPoll(false);
    node->setPollPeriodMs(20);
    node->setPerformPeriodicPoll(true);
    // Closed at its first turns: the cycle goes on while the flag is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(node->open(true));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    node->setPerformPeriodicPoll(false);
    Qor_Device::DeleteDeviceAndNull(node);
    if (capturing) {
        wire.stop();
        // 300 ms open at a 20 ms period leaves room for about 15 polls, so asking for 3 tolerates
        // a slow host.
        EXPECT_GE(wire.read("artnet.poll && ip.dst == 10.78.0.2", "-e frame.number").size(), 3u);
    }
    // Nodes going while their polls run: each waits for its run in progress.
    for (int round = 0; round < 40; ++round) {
        Qor_ArtNetDevice* polled = newNode(2);
        polled->open(true);
        polled->setPerformPeriodicPoll(false);
        polled->setPollPeriodMs(1);
        polled->setPerformPeriodicPoll(true);
        // The wait runs from 0 to 4 ms against a 1 ms period, so deletion lands at different
        // moments of the poll cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5));
        Qor_Device::DeleteDeviceAndNull(polled);
    }
    EXPECT_TRUE(library->getThreadPool()->waitForAllJobsDone(5000));
}

TEST_F(ArtNetConcurrency, DatagramsWhileNodesComeAndGoAndTheListIsRead) {
    ArtNetPeers::Peer* peer = addPeer(3);
    ASSERT_NE(peer, nullptr);
    ASSERT_NE(bus->getUdpSocket(), nullptr);
    std::atomic<bool> stop{false};
    std::vector<uint8_t> dmx(18 + 24, 7);
    // Eight bytes take in the terminating zero, which is part of the packet identifier.
    std::memcpy(dmx.data(), "Art-Net", 8);
    dmx[8] = 0x00;
    dmx[9] = 0x50;
    dmx[14] = 1;
    dmx[16] = 0;
    // The length is high byte first: 0 * 256 + 24 matches the 24 values after the 18-byte header.
    dmx[17] = 24;
    std::thread sender([&] {
        for (int i = 0; !stop && i < 4000; ++i) {
            sendFrom(*peer, dmx);
            if (i % 8 == 0) sendFrom(*peer, pollReply(3, {2, 0, 0, 0, 0, uint8_t(i % 4)}, "N"));
        }
    });
    std::thread reader([&] {
        while (!stop) {
            for (unsigned i = 0; i < bus->getDeviceCount(); ++i)
                if (Qor_Device* device = bus->getDevice(i)) (void)device->getUid();
            (void)bus->getVirtualDeviceCount();
        }
    });
    for (int round = 0; round < 60; ++round) {
        Qor_VirtualArtNetDevice* node = bus->addVirtualDevice(Qor_HostAddress(10, 78, 0, 60),
                                                              Qor_HostAddress(255, 255, 255, 0));
        ASSERT_NE(node, nullptr);
        bus->addDevice(node);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Odd rounds remove by pointer, even ones by index; index 0 fits because each round
        // removes the node it added.
        if (round % 2)
            bus->removeVirtualDevice(static_cast<Qor_Device*>(node));
        else
            bus->removeVirtualDevice(0u);
    }
    // The reader has no other way out of its loop, so this must come before the joins.
    stop = true;
    sender.join();
    reader.join();
    EXPECT_EQ(bus->getVirtualDeviceCount(), 0u);
    // Removed nodes wait for the bus's deferred deletion: no reader meets a freed one.
    bus->purgeDevices();
}
