#include <gtest/gtest.h>

#include <vector>

#include "../Effects/EffectTestSupport.h"
#include "FakeLinkedDevice.h"
#include "HardwareLink/QorManager.h"

using namespace Plendra;

namespace {

class LinkTickOrder : public PlendraTest::EffectTest {};

// A tick sends at its start the frame the previous tick computed, then computes the next:
// the device takes every computed frame once, in order, one tick after it was computed, and
// the first tick sends the buffers as they stood.
TEST_F(LinkTickOrder, EachTickSendsThePreviousTicksFrameThenComputesTheNext) {
    addFixture(0);
    auto rainbow = layer(1, 1, {PlendraTest::rgb(255, 0, 0), PlendraTest::rgb(0, 0, 255)});
    rainbow->fade = 100;
    const double period = play(rainbow, views)->mSignal->duration();
    OutputNoticeSlot notices;
    QorManager link(*engine, notices);
    auto device = std::make_shared<FakeLinkedDevice>(1);
    link.deviceBecameOpen(device);
    link.onDataChange(0, 100, 7);

    std::vector<LinkedDevice::Frame> computed{engine->dmxBuffers.buffer(0)->snapshot()};
    for (int tick = 0; tick < 8; ++tick) {
        // Ticks far apart in the layer's time, so each frame differs from the last.
        nowMs += period / 10;
        link.onTimerTick();
        computed.push_back(engine->dmxBuffers.buffer(0)->snapshot());
    }
    const auto sent = device->takeSent();
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[0].second[100], 7);
    size_t changes = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].second, computed[i]) << "tick " << i;
        if (i > 0) changes += sent[i].second != sent[i - 1].second;
    }
    // The layer moves: the frames are the effect's, not one frame repeated.
    EXPECT_GE(changes, 6u);
    EXPECT_NE(computed.back()[0] + computed.back()[1] + computed.back()[2], 0);
    EXPECT_EQ(device->flushedAfter, (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
