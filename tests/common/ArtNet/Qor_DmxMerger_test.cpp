/*
 * Feeds frames from several senders to the merger made for Qor_MergerMode_Ltp and checks what it
 * holds. A frame enters through reveiveDmx with its sender's address, becomes the active DMX as a
 * whole, and is passed on if an event is bound. Before the first frame and after a reset the
 * active DMX is a 512-channel blackout. The number of remembered senders is capped, apart from
 * which frame is active.
 */
#include "ArtNet/Qor_DmxMerger.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Dmx/Qor_DmxInEvent.h"
#include "Network/Qor_HostAddress.h"

namespace {

Qor_DmxSecuredBuffer frame(std::vector<uint8_t> values) {
    Qor_DmxSecuredBuffer buffer(static_cast<uint32_t>(values.size()));
    buffer.copyFrom(values.data(), static_cast<uint32_t>(values.size()));
    return buffer;
}

// Keeps the number of calls and the bytes of the last frame, so a test can check both that it was
// told and what it was told.
struct Counter : Qor_DmxInEvent::DmxInEventCallBack {
    int calls = 0;
    std::vector<uint8_t> last;
    void onReceiveDmx(const Qor_Device*, uint32_t, Qor_ErrorCode,
                      const Qor_DmxSecuredBuffer& received) override {
        ++calls;
        last.assign(received.getSize(), 0);
        // An empty vector's data() may be null, so nothing is copied for an empty frame.
        if (received.getSize()) received.copyTo(last.data());
    }
};

using Merger = Qor_DmxMerger<Qor_HostAddress>;
const Qor_HostAddress A(10, 0, 0, 1), B(10, 0, 0, 2), C(10, 0, 0, 3);

}  // namespace

TEST(DmxMerger, LatestWholeFrameWinsAndBlackoutBeforeAndAfterReset) {
    std::unique_ptr<Merger> merger(Merger::CreateDmxMergerForMode(Qor_MergerMode_Ltp));
    ASSERT_NE(merger, nullptr);
    EXPECT_EQ(merger->getActiveDmx(), Qor_DmxSecuredBuffer::blackOutDmxSecuredBuffer());
    EXPECT_EQ(merger->getActiveDmx().getSize(), 512u);
    merger->reveiveDmx(A, frame({1, 2, 3}));
    merger->reveiveDmx(B, frame({9, 0}));
    EXPECT_EQ(merger->getActiveDmx(), frame({9, 0}));
    merger->reveiveDmx(A, frame({4}));
    // The last frame whole, shorter too, never a channel-wise mix.
    EXPECT_EQ(merger->getActiveDmx(), frame({4}));
    EXPECT_EQ(merger->getSenderCount(), 2u);
    merger->reset();
    EXPECT_EQ(merger->getActiveDmx(), Qor_DmxSecuredBuffer::blackOutDmxSecuredBuffer());
    merger->reveiveDmx(B, frame({7}));
    EXPECT_EQ(merger->getActiveDmx(), frame({7}));
    // A mode without a merger gives null, which a caller has to check for.
    EXPECT_EQ(Merger::CreateDmxMergerForMode(static_cast<Qor_MergerMode>(1)), nullptr);
}

TEST(DmxMerger, BoundEventIsToldEachFrameUnboundNobody) {
    std::unique_ptr<Merger> merger(Merger::CreateDmxMergerForMode(Qor_MergerMode_Ltp));
    Qor_DmxInEvent event;
    Counter counter;
    event.addDmxInCallBack(&counter);
    merger->reveiveDmx(A, frame({1}));
    // The callback sits on the event, but the merger has no event yet.
    EXPECT_EQ(counter.calls, 0);
    merger->setDmxInEvent(&event, nullptr, 2);
    merger->reveiveDmx(B, frame({5, 6}));
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.last, (std::vector<uint8_t>{5, 6}));
    // The event and the counter are declared after the merger and so destroyed before it; the
    // merger must let go of the event first.
    merger->setDmxInEvent(nullptr, nullptr, 0);
    merger->reveiveDmx(A, frame({8}));
    EXPECT_EQ(counter.calls, 1);
    event.removeDmxInCallBack(&counter);
}

TEST(DmxMerger, SendersAreCappedTheOneHeardLongestAgoMakesRoom) {
    std::unique_ptr<Merger> merger(Merger::CreateDmxMergerForMode(Qor_MergerMode_Ltp));
    merger->setMaxSenders(2);
    merger->reveiveDmx(A, frame({1}));
    merger->reveiveDmx(B, frame({2}));
    // A is heard again, so B is the one heard longest ago when C arrives.
    merger->reveiveDmx(A, frame({3}));
    merger->reveiveDmx(C, frame({4}));
    EXPECT_EQ(merger->getSenderCount(), 2u);
    EXPECT_EQ(merger->getActiveDmx(), frame({4}));
    for (uint32_t i = 0; i < 1000; ++i)
        merger->reveiveDmx(Qor_HostAddress(0x0A000000u + i), frame({1}));
    EXPECT_EQ(merger->getSenderCount(), 2u);
    // With a cap of zero, after the reset, a frame's sender is not remembered.
    merger->setMaxSenders(0);
    merger->reset();
    merger->reveiveDmx(A, frame({1}));
    EXPECT_EQ(merger->getSenderCount(), 0u);
}
