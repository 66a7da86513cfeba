/*
 * Checks screen code through a subclass that touches no hardware and keeps what it would have
 * sent. Buffers pass the base class's size and rectangle checks before they are recorded, so the
 * tests see the bytes and coordinates of the last accepted send. Bitmaps built in memory take the
 * same path, which shows the row order that reaches the screen. The last error is static state,
 * read straight after a refused call.
 */
#include "Interfaces/Qor_ScreenInterface.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Graphics/Qor_Bitmap.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Records what would be sent.
class RecordingScreen : public Qor_ScreenInterface {
public:
    RecordingScreen(uint16_t width, uint16_t height, ColorDepth depth)
        : Qor_ScreenInterface(width, height, depth, 99) {}
    bool sendVideoBuffer(std::vector<uint8_t> buffer, uint16_t xStart, uint16_t yStart,
                         uint16_t xEnd, uint16_t yEnd, bool) override {
        // The check comes first, so a refused buffer leaves pixels and rectangle as the last
        // accepted send set them.
        if (!checkVideoBuffer(buffer, xStart, yStart, xEnd, yEnd)) return false;
        pixels = buffer;
        rectangle = {xStart, yStart, xEnd, yEnd};
        return true;
    }
    bool swapVideoBuffer() override { return true; }
    bool setBacklight(uint16_t) override { return true; }
    void backlightReceiver(const uint8_t*, size_t) override {}
    void touchDataReceiver(const uint8_t*, size_t) override {}
    using Qor_ScreenInterface::sendVideoBuffer;
    Bytes pixels;
    std::vector<uint16_t> rectangle;
};

TEST(ScreenInterface, RectanglesAndBuffersAreChecked) {
    RecordingScreen wide(480, 272, Qor_ScreenInterface::Depth24Bits);
    struct Case {
        size_t size;
        uint16_t x0, y0, x1, y1;
        Qor_ErrorCode error;  // NoError: accepted
        const char* message;
    };
    // Both ends are inclusive: the full screen takes 480 x 272 x 3 = 391680 bytes, and equal start
    // and end make one pixel of 3 bytes. In the "too big" cases 3000 bytes would be enough (481 x
    // 3 = 1443), so the coordinate alone causes the refusal.
    const Case cases[] = {
        {391680, 0, 0, 479, 271, Qor_Error_NoError, ""},
        {391679, 0, 0, 479, 271, Qor_Error_OutOfBoundsParameter, "Video buffer is too small"},
        {3, 5, 5, 5, 5, Qor_Error_NoError, ""},
        {100, 6, 0, 5, 0, Qor_Error_InvalidArgument, "xEnd must be > at xStart"},
        {3000, 0, 0, 480, 0, Qor_Error_InvalidArgument, "xEnd is too big"},
        {100, 0, 6, 0, 5, Qor_Error_InvalidArgument, "yEnd must be > at yStart"},
        {3000, 0, 0, 0, 272, Qor_Error_InvalidArgument, "yEnd is too big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const bool ok = wide.checkVideoBuffer(Bytes(c.size), c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(ok, c.error == Qor_Error_NoError);
        if (!ok) {
            EXPECT_EQ(Qor_Object::getLastError(), c.error);
            EXPECT_NE(Qor_Object::getLastErrorDescription().find(c.message), std::string::npos);
        }
    }
    RecordingScreen narrow(100, 100, Qor_ScreenInterface::Depth16Bits);
    // One column of ten rows at two bytes a pixel needs 1 x 10 x 2 = 20 bytes.
    EXPECT_TRUE(narrow.checkVideoBuffer(Bytes(20), 10, 0, 10, 9));
    EXPECT_FALSE(narrow.checkVideoBuffer(Bytes(19), 10, 0, 10, 9));

    ASSERT_TRUE(wide.sendVideoBuffer(Bytes(391680), false));
    EXPECT_EQ(wide.rectangle, (std::vector<uint16_t>{0, 0, 479, 271}));
    // A row is xEnd + 1 = 10 pixels wide, so the offset is 2 x 10 + 3 = 23. An x beyond xEnd gives
    // 0.
    EXPECT_EQ(Qor_ScreenInterface::getPixelOffsetAtPos(3, 2, 9, 4), 23u);
    EXPECT_EQ(Qor_ScreenInterface::getPixelOffsetAtPos(10, 0, 9, 4), 0u);
}

// A 2 x 2 24-bit BMP: bottom-up rows unless the height is stored negative.
Bytes bmp(bool topDown, const uint8_t (&rows)[2][6]) {
    // Headers of 14 + 40 bytes, then two rows of 8: six bytes of pixels and two of padding, since
    // BMP rows end on a multiple of four.
    Bytes file(54 + 16, 0);
    auto put32 = [&file](size_t at, uint32_t v) { std::memcpy(file.data() + at, &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, topDown ? uint32_t(-2) : 2u);
    file[26] = 1;
    file[28] = 24;
    put32(34, 16);
    for (int r = 0; r < 2; ++r) std::memcpy(file.data() + 54 + 8 * r, rows[r], 6);
    return file;
}

TEST(ScreenInterface, BitmapsAreSentTopRowFirst) {
    RecordingScreen screen(480, 272, Qor_ScreenInterface::Depth24Bits);
    // Stored rows (blue, green, red per pixel): A B, then C D.
    const uint8_t rows[2][6] = {{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}};
    const Bytes A{1, 1, 1}, B{2, 2, 2}, C{3, 3, 3}, D{4, 4, 4};
    auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // With a positive height the first stored row, A B, is the bottom one, so C D must go out
    // first.
    ASSERT_TRUE(screen.sendBitmap(bmp(false, rows), false));
    EXPECT_EQ(screen.pixels, cat({C, D, A, B}));
    EXPECT_EQ(screen.rectangle, (std::vector<uint16_t>{0, 0, 1, 1}));
    ASSERT_TRUE(screen.sendBitmap(bmp(true, rows), false));
    EXPECT_EQ(screen.pixels, cat({A, B, C, D}));

    RecordingScreen mono(16, 16, Qor_ScreenInterface::Depth1Bit);
    Qor_Bitmap bitmap(bmp(false, rows));
    // Starts with one byte, so the empty result shows that the buffer was cleared; at one bit per
    // pixel the call still returns true.
    Bytes out{9};
    uint16_t xEnd = 0, yEnd = 0;
    ASSERT_TRUE(mono.prepareBmp(bitmap, out, xEnd, yEnd));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(mono.getBitPerPixel(), 1);
}

TEST(ScreenInterface, TheBacklightIsStoredBeforeListenersHearIt) {
    RecordingScreen screen(480, 272, Qor_ScreenInterface::Depth16Bits);
    struct Listener : Qor_ScreenInterface::ScreenListener {
        explicit Listener(RecordingScreen& s) : screen(s) {}
        void onBacklightChange(uint16_t value) override {
            heard = value;
            // Reads the screen from inside the callback; storing the value after the notification
            // would give the old one here.
            stored = screen.getBacklight();
        }
        void onTouchPanelData(std::vector<Qor_ScreenInterface::TouchPoint>) override {}
        RecordingScreen& screen;
        uint16_t heard = 0, stored = 0;
    } listener(screen);
    screen.addScreenListener(&listener);
    screen.addScreenListener(nullptr);
    screen.emitBacklightChange(40);
    screen.removeScreenListener(&listener);
    EXPECT_EQ(listener.heard, 40);
    EXPECT_EQ(listener.stored, 40);
    uint32_t r, g, b, a;
    // 16-bit pixels hold five bits of red, six of green and five of blue, with no alpha.
    screen.getColorMask(r, g, b, a);
    EXPECT_EQ(r, 0xF800u);
    EXPECT_EQ(g, 0x07E0u);
    EXPECT_EQ(b, 0x001Fu);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(screen.getInterfaceName(), "Screen");
}

}  // namespace
