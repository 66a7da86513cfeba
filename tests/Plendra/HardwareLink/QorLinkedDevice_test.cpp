#include "HardwareLink/QorLinkedDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Qorvane/Qor_Device.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/OrbDevices/TestOrbDevice.h"

using namespace Plendra;

namespace {

LinkedDevice::Frame frame(uint8_t seed) {
    LinkedDevice::Frame values{};
    for (size_t c = 0; c < values.size(); ++c) values[c] = uint8_t(c * 7 + seed);
    return values;
}

std::vector<uint8_t> bytes(const LinkedDevice::Frame& values) {
    return {values.begin(), values.end()};
}

// A library device with two universes, opened and driven as the link drives it.
class QorLinkedDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Qor_initCWrapper();
        ASSERT_TRUE(orb->open(true));
        linked = std::make_unique<QorLinkedDevice>(
            std::make_shared<Qorvane::Qor_Device>(Qor_CWrapper::handleFor(orb)));
        ASSERT_TRUE(linked->isOpen());
        ASSERT_EQ(linked->universeCount(), 2);
        ASSERT_TRUE(orb->setMode(Qor_OrbDevice::Mode_DmxInOut));
        std::string why;
        ASSERT_TRUE(linked->setOutputMode(&why)) << why;
        for (uint32_t u = 0; u < 2; ++u) orb->universe(u)->recordFrames = true;
    }
    void TearDown() override {
        linked.reset();
        Qor_Device::DeleteDeviceAndNull(orb);
        Qor_finalizeCWrapper();
    }
    TestOrbDevice* orb = new TestOrbDevice();
    std::unique_ptr<QorLinkedDevice> linked;
};

// Each tick's frames reach their universes at the flush, a frame repeated included; a
// universe sent again before the flush gets both frames in order, not the later one twice;
// universes outside the link's range are ignored.
// A universe that will not take the output mode makes the whole refusal, with the library's
// reason; a device with no live mode to switch to is no refusal (the fixture's own).
TEST_F(QorLinkedDeviceTest, AUniverseThatRefusesOutputIsTheDevicesRefusal) {
    orb->universe(1)->refuseIoMode = true;
    std::string why;
    EXPECT_FALSE(linked->setOutputMode(&why));
    EXPECT_NE(why.find("this port takes no other mode"), std::string::npos) << why;
}

TEST_F(QorLinkedDeviceTest, EachFrameGivenReachesItsUniverseInOrder) {
    // The device holds the frames by their place until the flush.
    const auto one = frame(1), two = frame(2), three = frame(3), nine = frame(9);
    linked->send(0, one);
    linked->send(1, two);
    linked->send(-1, nine);
    linked->send(LinkedDevice::kMaxUniverses, nine);
    EXPECT_TRUE(orb->universe(0)->frames.empty());
    linked->flush();
    using Frames = std::vector<std::vector<uint8_t>>;
    EXPECT_EQ(orb->universe(0)->frames, Frames{bytes(one)});
    EXPECT_EQ(orb->universe(1)->frames, Frames{bytes(two)});

    linked->send(0, one);
    linked->send(0, three);
    linked->send(1, two);
    linked->flush();
    EXPECT_EQ(orb->universe(0)->frames, (Frames{bytes(one), bytes(one), bytes(three)}));
    EXPECT_EQ(orb->universe(1)->frames, (Frames{bytes(two), bytes(two)}));
}

// A tick given whole sends each frame to its universe in order and flushes, as the single
// sends and the flush do, a tick after tick; a tick of no frames sends none.
TEST_F(QorLinkedDeviceTest, ATickGivenWholeReachesEachUniverseAsSingleSendsDo) {
    const std::vector<LinkedDevice::Frame> first{frame(4), frame(5)}, second{frame(6), frame(7)};
    using Frames = std::vector<std::vector<uint8_t>>;
    linked->sendTick(first.data(), first.size());
    EXPECT_EQ(orb->universe(0)->frames, Frames{bytes(first[0])});
    EXPECT_EQ(orb->universe(1)->frames, Frames{bytes(first[1])});
    linked->sendTick(second.data(), 1);
    linked->sendTick(second.data(), 0);
    EXPECT_EQ(orb->universe(0)->frames, (Frames{bytes(first[0]), bytes(second[0])}));
    EXPECT_EQ(orb->universe(1)->frames, Frames{bytes(first[1])});
    linked->send(1, second[1]);
    linked->flush();
    EXPECT_EQ(orb->universe(1)->frames, (Frames{bytes(first[1]), bytes(second[1])}));
}

}  // namespace
