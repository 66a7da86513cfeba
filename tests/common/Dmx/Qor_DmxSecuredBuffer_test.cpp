/*
 * Drives a masked DMX buffer through resizing, bounds refusals, copies, offset views, comparisons
 * and text output, and reads the values back through its public calls. A refusal is seen through
 * the last error kept by Qor_Object, so the tests clear it with setErrorD before the call they
 * check; otherwise an error left by an earlier call would satisfy the expectation.
 */
#include "Dmx/Qor_DmxSecuredBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The vector gets its full size first, because copyTo is given a bare pointer and no length.
std::vector<uint8_t> values(const Qor_DmxSecuredBuffer& buffer) {
    std::vector<uint8_t> out(buffer.getSize());
    buffer.copyTo(out.data());
    return out;
}

TEST(DmxSecuredBuffer, StartsAtZeroAndResizesKeepingValues) {
    Qor_DmxSecuredBuffer buffer(512);
    EXPECT_EQ(values(buffer), std::vector<uint8_t>(512, 0));
    // Zero is stored as the mask: nothing sits in memory in the clear.
    EXPECT_EQ(buffer.maskedData()[0], Qor_SecuredUint8_t::Mask);
    buffer.setValue(511, 7);
    buffer.setSize(600);
    EXPECT_EQ(buffer.getValue(511), 7);
    for (uint32_t c = 512; c < 600; ++c) ASSERT_EQ(buffer.getValue(c), 0);
    buffer.setSize(10);
    EXPECT_EQ(buffer.getSize(), 10u);
}

TEST(DmxSecuredBuffer, OutOfBoundsAccessLeavesTheBufferUnchanged) {
    Qor_DmxSecuredBuffer buffer(512);
    // Clamping to 255 and keeping the low byte both give 0xFF here, so this value does not tell
    // which of the two setValue does.
    buffer.setValue(0, 0x1FF);
    EXPECT_EQ(buffer.getValue(0), 0xFF);
    // The comparisons below need a copy with its own bytes: one that shared them would equal the
    // buffer after any change.
    const Qor_DmxSecuredBuffer before(buffer);

    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_EQ(buffer.getValue(512), 0);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);

    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // 505 + 10 ends at 515, past 512. 0xFFFFFFF8 + 10 wraps to 2 in 32 bits, so a check on the
    // plain sum would let it through.
    struct Case {
        const char* name;
        void (*act)(Qor_DmxSecuredBuffer&, const uint8_t*);
    } cases[] = {
        {"setValue 512", [](Qor_DmxSecuredBuffer& b, const uint8_t*) { b.setValue(512, 9); }},
        {"copyFrom at 505",
         [](Qor_DmxSecuredBuffer& b, const uint8_t* s) { b.copyFrom(505, s, 10); }},
        {"copyFrom wrapping",
         [](Qor_DmxSecuredBuffer& b, const uint8_t* s) { b.copyFrom(0xFFFFFFF8u, s, 10); }},
        {"copyFrom too long",
         [](Qor_DmxSecuredBuffer& b, const uint8_t* s) { b.copyFrom(s, 513); }},
        {"copyFrom larger buffer",
         [](Qor_DmxSecuredBuffer& b, const uint8_t*) { b.copyFrom(Qor_DmxSecuredBuffer(513)); }},
    };
    for (const Case& c : cases) {
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        c.act(buffer, ten);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << c.name;
        EXPECT_TRUE(buffer == before) << c.name;
    }
    // Channels 510 and 511 exist, but the four asked for end at 514. The untouched 9 shows that
    // the part in range is not copied either.
    uint8_t out[4] = {9, 9, 9, 9};
    buffer.copyTo(510, out, 4);
    EXPECT_EQ(out[0], 9);
}

TEST(DmxSecuredBuffer, CopiesAndViews) {
    Qor_DmxSecuredBuffer buffer(512);
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    buffer.copyFrom(502, ten, 10);
    EXPECT_EQ(buffer.getValue(511), 10);

    Qor_DmxSecuredBuffer small(24);
    small.setValue(23, 5);
    buffer.setValue(24, 77);
    // A smaller source replaces its own 24 channels; channel 24, the first one past them, keeps
    // 77.
    buffer.copyFrom(small);
    EXPECT_EQ(buffer.getValue(23), 5);
    EXPECT_EQ(buffer.getValue(24), 77);

    // The view covers the 12 channels from 500 on and writes into the buffer's memory, so the
    // buffer must outlive it. The ten values start at 502, which is channel 2 of the view.
    Qor_DmxSecuredBuffer view = buffer + 500;
    EXPECT_EQ(view.getSize(), 12u);
    EXPECT_FALSE(view.ownsData());
    EXPECT_EQ(view.getValue(2), 1);
    view.setValue(0, 42);
    EXPECT_EQ(buffer.getValue(500), 42);
    EXPECT_EQ((view - 500).getValue(24), 77);
    view[1] = 43;
    EXPECT_EQ(buffer[501], 43u);
}

TEST(DmxSecuredBuffer, ComparisonsAndTolerance) {
    Qor_DmxSecuredBuffer a(4), b(4), c(5);
    a.setValue(0, 10);
    b.setValue(0, 12);
    // The tolerance is inclusive: 10 and 12 match within 2, 10 and 13 do not.
    EXPECT_TRUE(a.isEqual(b, 2));
    b.setValue(0, 13);
    EXPECT_FALSE(a.isEqual(b, 2));
    EXPECT_FALSE(Qor_DmxSecuredBuffer(4) == c);
}

TEST(DmxSecuredBuffer, Texts) {
    const Qor_DmxSecuredBuffer zeros(512);
    const std::string text = zeros.toString(32);
    std::string line = "000";
    for (int i = 1; i < 32; ++i) line += " 000";
    std::string expected = line;
    for (int i = 1; i < 16; ++i) expected += "\n" + line;
    EXPECT_EQ(text, expected);
    Qor_DmxSecuredBuffer five(5);
    five.setValue(4, 255);
    EXPECT_EQ(five.toString(2), "000 000\n000 000\n255");
    // Two ranges, each a start and a count: channels 0 and 1, then 3 and 4. Below, 4 + 2 passes
    // the end at 5, so the error is set and the text is that of the whole buffer.
    EXPECT_EQ(five.toString(0, 2, 3, 2), "000 000  ... 000 255 ");
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_EQ(five.toString(0, 2, 4, 2), five.toString(32));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

TEST(DmxSecuredBuffer, BlackOutIsAllZero) {
    const Qor_DmxSecuredBuffer& blackOut = Qor_DmxSecuredBuffer::blackOutDmxSecuredBuffer();
    EXPECT_EQ(values(blackOut), std::vector<uint8_t>(512, 0));
    EXPECT_EQ(&blackOut, &Qor_DmxSecuredBuffer::blackOutDmxSecuredBuffer());
}

}  // namespace
