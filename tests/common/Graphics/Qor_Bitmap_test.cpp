/*
 * Checks how pixels are stored, packed into masked formats, unpacked again and reduced to a fixed
 * palette, starting with the bit arithmetic such conversions need. Pixels are addressed as row,
 * then column, from the top, while the raw store read by getBits() begins with the bottom row
 * after setSize(). The export calls are used in two steps: a call with a null buffer reports the
 * byte count in size, then a second call fills a buffer of that size. Buffers are often preset to
 * 0xAA so that bytes left unwritten, padding included, show up in the comparison.
 */
#include "Graphics/Qor_Bitmap.h"

#include <gtest/gtest.h>

#include <sstream>

#include "BmpFixture.h"
#include "support/Qor_ToolRunner.h"

namespace {

// Joins the four channels into one text, so a failed comparison prints the whole pixel and not
// just one differing channel.
std::string pixelText(const _RGBA& p) { return rgba(p.Red, p.Green, p.Blue, p.Alpha); }

TEST(Qor_BitmapColor, MaskHelpers) {
    using C = Qor_Bitmap::CColor;
    EXPECT_EQ(C::BitCountByMask(0xf800), 5u);
    EXPECT_EQ(C::BitCountByMask(0), 0u);
    EXPECT_EQ(C::BitPositionByMask(0x7e0), 5u);
    EXPECT_EQ(C::BitPositionByMask(0), 0u);
    // The mask selects 0x0bc0 and the result is moved down by the mask's lowest bit position, 4,
    // which gives 0xbc.
    EXPECT_EQ(C::ComponentByMask(0xabcd, 0x0ff0), 0xbcu);
    EXPECT_EQ(C::BitCountToMask(5), 0x1fu);
    // A full 32-bit count is an edge of its own: in C++ shifting a 32-bit value by 32 is
    // undefined, so 1 << 32 minus 1 cannot be relied on here.
    EXPECT_EQ(C::BitCountToMask(32), 0xffffffffu);
    struct Case {
        uint32_t value, from, to, expected;
    };
    // Widening fills the new low bits with ones unless the value is 0: 1 from 5 to 8 bits is (1 <<
    // 3) | 7 = 15, and 31 becomes 255, but 0 stays 0. Narrowing drops the low bits: 128 from 8 to
    // 6 bits is 128 >> 2 = 32. Equal widths change nothing.
    for (const Case& c : {Case{31, 5, 8, 255}, Case{1, 5, 8, 15}, Case{0, 5, 8, 0},
                          Case{255, 8, 5, 31}, Case{128, 8, 6, 32}, Case{7, 3, 3, 7}}) {
        EXPECT_EQ(C::Convert(c.value, c.from, c.to), c.expected)
            << c.value << " from " << c.from << " to " << c.to;
    }
}

TEST(Qor_Bitmap, SetSizeFillAndSetPixelAddressRowsFromTheTop) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(3, 2));
    EXPECT_EQ(bitmap.getWidth(), 3u);
    EXPECT_EQ(bitmap.getHeight(), 2u);
    EXPECT_EQ(bitmap.getBitCount(), 32u);
    EXPECT_EQ(bitmap.getCompression(), 3u);
    EXPECT_EQ(bitmap.getPixelCount(), 6u);
    EXPECT_EQ(pixelText(bitmap.getBits()[5]), "0,0,0,0");
    bitmap.fill({1, 2, 3, 4});
    // Row 0, column 2 of a 3 by 2 bitmap is stored at index (2 - 1 - 0) * 3 + 2 = 5.
    bitmap.setPixel(0, 2, {9, 9, 9, 9});
    // Bottom-up store: the top row is the last stored row.
    EXPECT_EQ(pixelText(bitmap.getBits()[5]), "9,9,9,9");
    EXPECT_EQ(pixelText(bitmap.getBits()[0]), "1,2,3,4");
    bitmap.setPixel(2, 0, {7, 7, 7, 7});  // outside: ignored
    bitmap.setPixel(0, 3, {7, 7, 7, 7});

    uint32_t size = 0;
    EXPECT_TRUE(bitmap.getBits(nullptr, size));
    EXPECT_EQ(size, 24u);
    uint8_t copy[8] = {};
    size = sizeof copy;
    // This overload accepts a buffer smaller than the bitmap and copies just what fits: 8 of the
    // 24 bytes, which are two pixels. Byte 4 is therefore the red of the second stored pixel.
    EXPECT_TRUE(bitmap.getBits(copy, size));
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(copy[4], 1);

    bitmap.Dispose();
    // A stale value is put in first, to show that the failing call sets size to 0 itself.
    size = 5;
    EXPECT_FALSE(bitmap.getBits(nullptr, size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(bitmap.getWidth(), 0u);
}

TEST(Qor_Bitmap, SetSizeTooLargeRaisesOutOfMemoryWithoutAllocating) {
    Qor_Bitmap bitmap;
    // The product is 2^32 pixels, which wraps to 0 in 32-bit arithmetic, so the size has to be
    // checked in a wider type or before multiplying.
    EXPECT_FALSE(bitmap.setSize(0x10000, 0x10000));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_OutOfMemory);
    EXPECT_EQ(bitmap.getBits(), nullptr);
}

TEST(Qor_Bitmap, CopyIsDeep) {
    Qor_Bitmap a;
    ASSERT_TRUE(a.setSize(2, 2));
    a.fill({5, 5, 5, 5});
    Qor_Bitmap b(a);
    // The copy is changed and the source read back, then the assignment is checked the other way
    // round. Shared storage would show the 1s in a at once.
    b.setPixel(0, 0, {1, 1, 1, 1});
    EXPECT_EQ(pixelText(a.getPixel(0, 0)), "5,5,5,5");
    a = b;
    EXPECT_EQ(pixelText(a.getPixel(0, 0)), "1,1,1,1");
}

// --- exports in device pixel formats ---

TEST(Qor_Bitmap, GetBitsWithMasksPacksLittleEndianAndPadsRows) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(3, 1));
    bitmap.fill({255, 0, 0, 255});
    bitmap.setPixel(0, 1, {0, 255, 0, 0});
    // The channels are picked so that 5-6-5 keeps a single low bit of red and green: 8 >> 3 = 1, 4
    // >> 2 = 1, and 255 >> 3 = 31. The alpha 0 has no effect, as the alpha masks below are 0.
    bitmap.setPixel(0, 2, {8, 4, 255, 0});

    // Masks of 40 bits together do not fit a pixel.
    uint32_t size = 0;
    EXPECT_FALSE(bitmap.getBits(nullptr, size, 0xffff, 0xffff, 0xff, 0, false));

    // 5-6-5 without padding: exactly 2 bytes a pixel.
    size = 0;
    ASSERT_TRUE(bitmap.getBits(nullptr, size, 0xf800, 0x7e0, 0x1f, 0, false));
    EXPECT_EQ(size, 6u);
    std::vector<uint8_t> out(size, 0xAA);
    ASSERT_TRUE(bitmap.getBits(out.data(), size, 0xf800, 0x7e0, 0x1f, 0, false));
    const uint16_t red = 0xf800, green = 0x07e0, third = (1 << 11) | (1 << 5) | 31;
    EXPECT_EQ(Qor_ToolRunner::toHex(out),
              Qor_ToolRunner::toHex({uint8_t(red), uint8_t(red >> 8), uint8_t(green),
                                     uint8_t(green >> 8), uint8_t(third), uint8_t(third >> 8)}));

    // With padding, the 9-byte row of 24-bit pixels takes 12 bytes, the 3 last zero.
    size = 0;
    ASSERT_TRUE(bitmap.getBits(nullptr, size, 0xff0000, 0xff00, 0xff, 0, true));
    EXPECT_EQ(size, 12u);
    out.assign(size, 0xAA);
    ASSERT_TRUE(bitmap.getBits(out.data(), size, 0xff0000, 0xff00, 0xff, 0, true));
    // Each pixel is written low byte first, so with these masks the order is blue, green, red:
    // 0000ff is the red pixel, 00ff00 the green one and ff0408 the third.
    EXPECT_EQ(Qor_ToolRunner::toHex(out), "0000ff00ff00ff0408000000");

    // A buffer too small is not written past: the call fails and tells the size needed.
    uint8_t small[4] = {1, 2, 3, 4};
    size = sizeof small;
    EXPECT_FALSE(bitmap.getBits(small, size, 0xff0000, 0xff00, 0xff, 0, true));
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

TEST(Qor_Bitmap, SetBitsImportsPackedPixels) {
    Qor_Bitmap bitmap;
    EXPECT_FALSE(bitmap.SetBits(nullptr, 1, 1, 0xff, 0, 0, 0));
    const uint16_t words[] = {0xf800, 0x07e0, 0x001f, 0x0821};
    // The negative height marks the rows as inverted, and the words then appear in the store in
    // the order given. The store stays 32 bits a pixel whatever the source format.
    ASSERT_TRUE(bitmap.SetBits(words, 2, -2, 0xf800, 0x7e0, 0x1f, 0));
    EXPECT_EQ(bitmap.getWidth(), 2u);
    EXPECT_TRUE(bitmap.isHeightInverted());
    EXPECT_EQ(bitmap.getBitCount(), 32u);
    const _RGBA* p = bitmap.getBits();
    EXPECT_EQ(pixelText(p[0]), "255,0,0,0");  // empty alpha mask gives alpha 0
    EXPECT_EQ(pixelText(p[1]), "0,255,0,0");
    EXPECT_EQ(pixelText(p[2]), "0,0,255,0");
    EXPECT_EQ(pixelText(p[3]), "15,7,15,0");  // 1 in 5 bits is 15, 1 in 6 bits is 7

    // 32-bit import and export are inverse.
    const uint8_t rgba[] = {1, 2, 3, 4, 250, 251, 252, 253};
    // Read as a little-endian number, the first byte of a pixel is its low byte, so the mask 0xff
    // for red picks bytes 1 and 250.
    ASSERT_TRUE(bitmap.SetBits(rgba, 2, 1, 0xff, 0xff00, 0xff0000, 0xff000000u));
    uint8_t back[8] = {};
    uint32_t size = sizeof back;
    ASSERT_TRUE(bitmap.getBits(back, size, 0xff, 0xff00, 0xff0000, 0xff000000u, false));
    EXPECT_EQ(Qor_ToolRunner::toHex(back, 8), Qor_ToolRunner::toHex(rgba, 8));
}

TEST(Qor_Bitmap, FixedPalettes) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(3, 1));
    bitmap.setPixel(0, 0, {0, 200, 128, 255});
    bitmap.setPixel(0, 1, {255, 100, 0, 255});
    bitmap.setPixel(0, 2, {64, 255, 255, 255});

    uint32_t size = 0;
    _BGRA* palette = nullptr;
    uint32_t entries = 0;
    // The last argument asks for row padding: three one-byte indexes take 4 bytes with it. The one
    // before it, when true, leaves the palette out, as the end of this test shows.
    ASSERT_TRUE(bitmap.GetBitsWithPalette(nullptr, size, 8, palette, entries, false, true));
    EXPECT_EQ(size, 4u);
    std::vector<uint8_t> indexes(size, 0xAA);
    ASSERT_TRUE(bitmap.GetBitsWithPalette(indexes.data(), size, 8, palette, entries, false, true));
    ASSERT_EQ(entries, 256u);
    ASSERT_NE(palette, nullptr);
    const _BGRA first = palette[indexes[0]];
    EXPECT_EQ(first.Blue, 191);  // blue 128 keeps 2 bits: (2 << 6) | 63
    // Green keeps 3 bits in the 8-bit palette: 200 >> 5 = 6, and (6 << 5) | 31 = 223.
    EXPECT_EQ(first.Green, 223);
    EXPECT_EQ(first.Red, 0);
    EXPECT_EQ(first.Alpha, 255);
    EXPECT_EQ(indexes[3], 0);  // row padding
    // The palette comes back as an array that the caller owns and must release with delete[].
    delete[] palette;

    size = 0;
    ASSERT_TRUE(bitmap.GetBitsWithPalette(nullptr, size, 4, palette, entries, false, false));
    EXPECT_EQ(size, 2u);
    uint8_t nibbles[2] = {};
    ASSERT_TRUE(bitmap.GetBitsWithPalette(nibbles, size, 4, palette, entries, false, false));
    ASSERT_EQ(entries, 16u);
    // Two pixels share a byte, the left one in the high half, so three unpadded pixels take 2
    // bytes.
    const _BGRA p0 = palette[nibbles[0] >> 4], p1 = palette[nibbles[0] & 15],
                p2 = palette[nibbles[1] >> 4];
    EXPECT_EQ(p0.Green, 255);  // green 200 keeps its top bit
    EXPECT_EQ(p1.Green, 0);    // green 100 does not
    EXPECT_EQ(p1.Red, 255);
    EXPECT_EQ(p2.Red, 127);         // red 64 keeps 2 bits: (1 << 6) | 63
    EXPECT_EQ(nibbles[1] & 15, 0);  // odd width: the last low half stays 0
    delete[] palette;

    // Cleared first, so that the null check below says something about this call and not about the
    // array just released.
    palette = nullptr;
    ASSERT_TRUE(bitmap.GetBitsWithPalette(nibbles, size, 4, palette, entries, true, false));
    EXPECT_EQ(entries, 0u);
    EXPECT_EQ(palette, nullptr);
    // A depth of 24 bits is refused, since pixels of that depth are not palette indexes.
    EXPECT_FALSE(bitmap.GetBitsWithPalette(nibbles, size, 24, palette, entries, false, false));
}

}  // namespace
