// The frame splitter on its own: bytes in, frames out to waiters, with a
// clock of the test's own.
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"

#include <gtest/gtest.h>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "common/OrbDevices/OrbNet/OrbNetBytes.h"
#include "common/OrbDevices/OrbNet/OrbNetFakeDevice.h"

namespace {

using C = Qor_OrbNetConstant;
using OrbNetBytes::Bytes;
using OrbNetBytes::pattern;
using OrbNetBytes::operator+;
using Waiters = std::vector<Qor_OrbNetAbstractPacketWaiter*>;

// A 22-byte crypto-state reply of the fake device with the given stamp byte.
Bytes stateReply(int stamp) {
    Bytes bytes = pattern("'Parvo11A' 10 00 00*8 2a 00 00 00");
    bytes[10] = uint8_t(stamp);
    return bytes;
}

class QorOrbNetStreamBuffer : public ::testing::Test {
protected:
    QorOrbNetStreamBuffer() { device.socket = &socket; }

    Qor_OrbNetStreamBuffer::Result feed(const Bytes& bytes, const Waiters& waiters,
                                        uint64_t nowMs = 0) {
        EXPECT_EQ(stream.append(bytes.data(), bytes.size()), bytes.size());
        return stream.offer(waiters, nowMs);
    }

    Qor_TcpSocket socket;  // only a key: the splitter never touches it
    OrbNetFakeDevice device;
    Qor_OrbNetStreamBuffer stream;
};

}  // namespace

TEST_F(QorOrbNetStreamBuffer, HeadInPiecesIsNeverLost) {
    // Every way of cutting a reply in two, the cut inside the header included.
    const Bytes reply = stateReply(1);
    for (size_t cut = 1; cut < reply.size(); ++cut) {
        SCOPED_TRACE(cut);
        Qor_OrbNetStampedHeaderPacketWaiter waiter(C::OpGetCryptoState, 1, false, &device);
        Qor_OrbNetHeaderWaiter other(C::OpAlive, false, &device);
        Waiters waiters{&other, &waiter};
        auto first = feed(Bytes(reply.begin(), reply.begin() + cut), waiters);
        EXPECT_EQ(first.dropped, 0u);
        EXPECT_FALSE(waiter.hasReceivedPacket());
        auto second = feed(Bytes(reply.begin() + cut, reply.end()), waiters);
        EXPECT_EQ(second.delivered, 1u);
        EXPECT_EQ(waiter.getData(), reply);
        EXPECT_EQ(stream.size(), 0u);
    }
}

TEST_F(QorOrbNetStreamBuffer, ForeignFramesAndStrayBytes) {
    Qor_OrbNetStampedHeaderPacketWaiter one(C::OpGetCryptoState, 1, false, &device);
    Qor_OrbNetStampedHeaderPacketWaiter two(C::OpGetCryptoState, 2, false, &device);
    // The second waiter's reply comes first: the first waiter leaves it alone.
    auto result = feed(stateReply(2) + stateReply(1), {&one, &two});
    EXPECT_EQ(result.delivered, 2u);
    EXPECT_EQ(one.getData(), stateReply(1));
    EXPECT_EQ(two.getData(), stateReply(2));

    // Three stray bytes and a reply nobody waits for are dropped; the stream
    // then finds the next frame someone wants.
    Qor_OrbNetStampedHeaderPacketWaiter three(C::OpGetCryptoState, 3, false, &device);
    result = feed(pattern("01 02 03") + stateReply(9) + stateReply(3), {&three});
    EXPECT_EQ(result.delivered, 1u);
    EXPECT_EQ(result.dropped, 3u + 22u);
    EXPECT_EQ(three.getData(), stateReply(3));

    // Without any waiter nothing is kept.
    result = feed(stateReply(4), {});
    EXPECT_EQ(result.dropped, 22u);
    EXPECT_EQ(stream.size(), 0u);
}

// A waiter that counts the heads it is asked about.
class CountingStateWaiter : public Qor_OrbNetStampedHeaderPacketWaiter {
public:
    CountingStateWaiter(uint64_t stamp, Qor_OrbNetWaiterDevice* device)
        : Qor_OrbNetStampedHeaderPacketWaiter(C::OpGetCryptoState, stamp, false, device) {}
    bool receive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) override {
        ++asked;
        return Qor_OrbNetStampedHeaderPacketWaiter::receive(stream, code);
    }
    size_t asked = 0;
};

TEST_F(QorOrbNetStreamBuffer, AFloodOfFramesForNobodyCostsOneRoundAFrame) {
    // Replies nobody waits for, as fast as a socket delivers them, ahead of the one awaited:
    // asking the waiters once a byte fell behind such a flood, the awaited reply with it.
    CountingStateWaiter awaited(200, &device);
    Qor_OrbNetHeaderWaiter alive(C::OpAlive, false, &device);
    Bytes flood;
    for (int stamp = 0; stamp < 1000; ++stamp) flood = flood + stateReply(stamp % 100);
    auto result = feed(flood + stateReply(200), {&alive, &awaited});
    EXPECT_EQ(result.delivered, 1u);
    EXPECT_EQ(result.dropped, flood.size());
    EXPECT_EQ(awaited.getData(), stateReply(200));
    EXPECT_LE(awaited.asked, 1001u);
}

TEST_F(QorOrbNetStreamBuffer, SkippingKeepsEveryPlaceAFrameCouldBegin) {
    struct Case {
        const char* what;
        Bytes before;  // bytes nobody takes, ahead of the awaited reply
    };
    const Bytes reply = stateReply(7);
    const Case cases[] = {
        {"a frame inside a refused head", pattern("'Parvo11A' 10 00")},
        {"the family id twice over", pattern("'ParvoParvo11' 'Parvo11' 'P'")},
        {"a foreign family", pattern("'Drune_3A' 10 00 07 00*7 2a 00 00 00")},
        {"stray bytes and a reply for another stamp", pattern("00 'P' ff") + stateReply(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Qor_OrbNetStampedHeaderPacketWaiter waiter(C::OpGetCryptoState, 7, false, &device);
        Qor_OrbNetHeaderWaiter alive(C::OpAlive, false, &device);
        const auto result = feed(c.before + reply, {&alive, &waiter});
        EXPECT_EQ(result.dropped, c.before.size());
        EXPECT_EQ(result.delivered, 1u);
        EXPECT_EQ(waiter.getData(), reply);
    }
    // A family id cut by the end of the bytes so far is kept for what follows.
    Qor_OrbNetStampedHeaderPacketWaiter waiter(C::OpGetCryptoState, 7, false, &device);
    EXPECT_EQ(feed(Bytes(20, 0x01) + pattern("'Par'"), {&waiter}).dropped, 20u);
    EXPECT_EQ(stream.size(), 3u);
    EXPECT_EQ(feed(Bytes(reply.begin() + 3, reply.end()), {&waiter}).delivered, 1u);
    EXPECT_EQ(waiter.getData(), reply);
}

TEST_F(QorOrbNetStreamBuffer, HeadShortForOneWaiterWaitsEvenIfAnotherRefusedIt) {
    // 12 bytes: enough for the header waiter to refuse, not for the stamped one.
    Qor_OrbNetHeaderWaiter alive(C::OpAlive, false, &device);
    Qor_OrbNetStampedHeaderPacketWaiter state(C::OpGetCryptoState, 1, false, &device);
    const Bytes reply = stateReply(1);
    EXPECT_EQ(feed(Bytes(reply.begin(), reply.begin() + 12), {&alive, &state}).dropped, 0u);
    EXPECT_EQ(feed(Bytes(reply.begin() + 12, reply.end()), {&alive, &state}).delivered, 1u);
}

TEST_F(QorOrbNetStreamBuffer, ClaimedFrameWaitsForTheWholeTimeOutOfItsWaiter) {
    // A waiter whose caller waits 480 s (wait stores the time-out; a stored
    // packet lets it return at once, and reset keeps the time-out).
    Qor_OrbNetVersionedStampedHeaderPacketWaiter event(C::OpIoInputEvent, C::NoStamp, false,
                                                       &device);
    event.setPacket({});
    ASSERT_TRUE(event.wait(480000));
    event.reset();
    Qor_OrbNetStampedHeaderPacketWaiter next(C::OpGetCryptoState, 5, false, &device);
    Waiters waiters{&event, &next};

    // Its head announces 1000 bytes; 100 arrive.
    const Bytes head = pattern("'Parvo11A' 09 01 ff*8 01 00 e8 03") + Bytes(78, 0x55);
    EXPECT_EQ(feed(head, waiters, 0).dropped, 0u);
    // Past 65 535 ms (all a 16-bit time-out would allow) the claim still holds.
    EXPECT_EQ(feed(stateReply(5), waiters, 70000).dropped, 0u);
    EXPECT_FALSE(next.hasReceivedPacket());
    // Past the 480 s the head is given up and the stream resynchronises.
    auto result = feed({}, waiters, 480001);
    EXPECT_EQ(result.delivered, 1u);
    EXPECT_EQ(result.dropped, head.size());
    EXPECT_EQ(next.getData(), stateReply(5));
    EXPECT_FALSE(event.hasReceivedPacket());
}

TEST_F(QorOrbNetStreamBuffer, RefusedAcknowledgementLeavesTheNextFrameWhole) {
    const Bytes echo = pattern("'Parvo11A' 05 00 02 00");
    Qor_OrbNetAckPacketWaiter mode(C::OpSetMode, echo, 12, 12, false, &device);
    Qor_OrbNetStampedHeaderPacketWaiter state(C::OpGetCryptoState, 1, false, &device);
    auto result = feed(pattern("'Parvo11A' 05 00 03 00") + stateReply(1), {&mode, &state});
    EXPECT_EQ(result.dropped, 12u);
    EXPECT_EQ(result.delivered, 1u);
    EXPECT_EQ(state.getData(), stateReply(1));
    EXPECT_FALSE(mode.wait(0));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_CommunicationError);
}

TEST_F(QorOrbNetStreamBuffer, CapacityIsKept) {
    Bytes big(Qor_OrbNetStreamBuffer::Capacity + 10, 0);
    EXPECT_EQ(stream.append(big.data(), big.size()), Qor_OrbNetStreamBuffer::Capacity);
    EXPECT_EQ(stream.freeSpace(), 0u);
    EXPECT_EQ(stream.offer({}, 0).dropped, Qor_OrbNetStreamBuffer::Capacity);
}

// A reply cut inside its family id or its opcode stays as the head. The next reply, shorter than
// the head of a waiter that is also registered, is still taken: that waiter used to make the
// stream wait for bytes that could never begin its frame, so the reply was lost to a time-out.
TEST_F(QorOrbNetStreamBuffer, TheStartOfACutReplyHoldsNoShorterReplyBehindIt) {
    const Bytes state = stateReply(1);
    const Bytes echo = pattern("'Parvo11A' 05 00 02 00");
    for (size_t cut : {3u, 7u, 8u, 9u}) {
        SCOPED_TRACE(cut);
        Qor_OrbNetStreamBuffer cutStream;
        Qor_OrbNetHeaderWaiter alive(C::OpAlive, false, &device);
        {
            Qor_OrbNetStampedHeaderPacketWaiter asked(C::OpGetCryptoState, 1, false, &device);
            EXPECT_EQ(cutStream.append(state.data(), cut), cut);
            EXPECT_EQ(cutStream.offer({&alive, &asked}, 0).dropped, 0u);
        }
        Qor_OrbNetVersionedStampedHeaderPacketWaiter unsolicited(C::OpMultiDiskIoCtl, C::NoStamp,
                                                                 false, &device);
        Qor_OrbNetAckPacketWaiter mode(C::OpSetMode, echo, 12, 12, false, &device);
        EXPECT_EQ(cutStream.append(echo.data(), echo.size()), echo.size());
        const auto result = cutStream.offer({&alive, &unsolicited, &mode}, 10);
        EXPECT_EQ(result.delivered, 1u);
        EXPECT_EQ(result.dropped, cut);
        EXPECT_EQ(mode.getData(), echo);
        EXPECT_EQ(cutStream.size(), 0u);
    }
}

// A reply cut after its header is claimed by the waiter of its kind, which waits in vain for its
// rest. Once that wait has run out, the next replies are no longer taken for that rest: they
// used to be held until the claim's own time-out passed, and their waiters timed out first.
TEST_F(QorOrbNetStreamBuffer, AClaimWhoseWaitRanOutHoldsNoLaterReply) {
    const Bytes head = pattern("'Parvo11A' c9 00");
    const Bytes version = pattern("'Parvo11A' 09 00 12 00 00 00");
    Qor_OrbNetHeaderWaiter poll(C::OpPollReply, false, &device);
    EXPECT_EQ(feed(head, {&poll}).dropped, 0u);
    EXPECT_EQ(stream.pendingClaimant(), &poll);
    EXPECT_FALSE(poll.wait(50));
    Qor_OrbNetHeaderWaiter master(C::OpMasterVersion, false, &device);
    // Still within the claim's time-out on the stream's clock.
    const auto result = feed(version, {&poll, &master}, 10);
    EXPECT_EQ(result.delivered, 1u);
    EXPECT_EQ(result.dropped, head.size());
    EXPECT_EQ(master.getData(), version);
    EXPECT_FALSE(poll.hasReceivedPacket());
}
