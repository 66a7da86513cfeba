/*
 * Checks how Qor_Bitmap reads and writes BMP data. Load tests feed it bytes from makeBmp, or files
 * written by a Python script, and compare pixels as text, either in stored order through getBits
 * or from the top row down through picture. Save tests look at header fields through le, load the
 * result again, or have a Python script decode it. Two load tests change the static limit on the
 * pixel count and put the former value back at their end, since the other tests share it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <utility>

#include "BmpFixture.h"
#include "Graphics/Qor_Bitmap.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string pixelText(const _RGBA& p) { return rgba(p.Red, p.Green, p.Blue, p.Alpha); }

// Pixels from the top row down, as "r,g,b,a" joined by spaces.
std::string picture(const Qor_Bitmap& bitmap) {
    // getPixel takes the row first and counts it from the top whatever the storage order, so the
    // text is the same for a bottom-up and a top-down bitmap showing the same picture. Tests that
    // care about the storage order index getBits instead.
    std::string text;
    for (uint32_t y = 0; y < bitmap.getHeight(); ++y)
        for (uint32_t x = 0; x < bitmap.getWidth(); ++x)
            text.append(text.empty() ? "" : " ").append(pixelText(bitmap.getPixel(y, x)));
    return text;
}

// A failed save is reported with EXPECT_TRUE because the ASSERT macros return without a value and
// so cannot be used in a function that returns one. The caller then goes on with whatever was
// written.
Bytes saved(const Qor_Bitmap& bitmap, uint32_t bitCount) {
    std::ostringstream out;
    EXPECT_TRUE(bitmap.save(out, bitCount));
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

// Reads n bytes, at most 4, lowest first: 42 4D in hex gives 0x4d42. A file that is too short
// makes at() throw, which fails the test instead of reading past the end.
uint32_t le(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
    return v;
}

// Entry 0 has alpha 0 and entry 1 alpha 7, so a test can see that the fourth palette byte reaches
// the pixel as it is and is not replaced by 255.
const Bytes kTwoColours = {0, 0, 255, 0, /* red */ 255, 0, 0, 7 /* blue, alpha 7 */};

TEST(Qor_BitmapLoad, PalettedRowsAreReadAtTheirPaddedLength) {
    // 1 bit, 12 wide: 2 bytes of pixels in rows of 4.
    BmpSpec one{.width = 12,
                .height = 2,
                .bitCount = 1,
                .palette = kTwoColours,
                .pixels = {0x80, 0x10, 0xEE, 0xEE, 0x01, 0x10, 0xEE, 0xEE}};
    Qor_Bitmap a;
    ASSERT_TRUE(a.Load(makeBmp(one)));
    ASSERT_EQ(a.getWidth(), 12u);
    const _RGBA* p = a.getBits();  // stored bottom row first
    // The highest bit is the leftmost pixel: 0x80 sets only pixel 0, and 0x10 in the second byte
    // sets only pixel 8 + 3 = 11. Set bits pick the blue entry, clear bits the red one.
    EXPECT_EQ(pixelText(p[0]), "0,0,255,7");
    EXPECT_EQ(pixelText(p[1]), "255,0,0,0");
    EXPECT_EQ(pixelText(p[3]), "255,0,0,0");
    EXPECT_EQ(pixelText(p[11]), "0,0,255,7");
    EXPECT_EQ(pixelText(p[12]), "255,0,0,0");  // the padding bytes 0xEE are not the next row
    EXPECT_EQ(pixelText(p[12 + 7]), "0,0,255,7");
    EXPECT_EQ(pixelText(p[12 + 11]), "0,0,255,7");
    // 4 bits, 9 wide: 5 bytes of pixels in rows of 8, the high half first.
    Bytes palette16(64);
    for (int i = 0; i < 16; ++i) palette16[4 * i + 2] = static_cast<uint8_t>(i * 16);  // red = 16 i
    BmpSpec four{.width = 9,
                 .height = 2,
                 .bitCount = 4,
                 .palette = palette16,
                 .pixels = {0x12, 0x34, 0x56, 0x78, 0x9F, 0, 0, 0, 0xAB, 0, 0, 0, 0xC0, 0, 0, 0}};
    Qor_Bitmap b;
    ASSERT_TRUE(b.Load(makeBmp(four)));
    p = b.getBits();
    EXPECT_EQ(p[0].Red, 16);
    EXPECT_EQ(p[1].Red, 32);
    // Pixel 8 comes from the high half of 0x9F, so 9 * 16 = 144. The low half F lies beyond the
    // ninth pixel and must not appear in the picture.
    EXPECT_EQ(p[8].Red, 144);
    EXPECT_EQ(p[9].Red, 160);  // second row starts at byte 8
    // Pixel 4 of the second row is the high half of its third byte, 0, and pixel 8 is the high
    // half of 0xC0, 12 * 16 = 192.
    EXPECT_EQ(p[9 + 4].Red, 0);
    EXPECT_EQ(p[9 + 8].Red, 192);
}

TEST(Qor_BitmapLoad, EightBitWithColoursUsedZeroTakesAll256Entries) {
    Bytes palette(1024);
    for (int i = 0; i < 256; ++i) palette[4 * i] = static_cast<uint8_t>(255 - i);  // blue
    BmpSpec spec{
        .width = 2, .height = 1, .bitCount = 8, .palette = palette, .pixels = {255, 3, 0, 0}};
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Load(makeBmp(spec)));
    // Index 255 reaches the last entry, whose blue is 255 - 255 = 0, and index 3 gives 255 - 3 =
    // 252. The red and green of each entry are 0, so only blue tells the entries apart.
    EXPECT_EQ(bitmap.getBits()[0].Blue, 0);
    EXPECT_EQ(bitmap.getBits()[1].Blue, 252);
    // With colours used 2, the entries after the second are not palette: index 3 is black.
    spec.colorsUsed = 2;
    // Two entries of 4 bytes remain, so the pixel data now starts at 54 + 8 = 62. The index 3 in
    // the second pixel has no entry, yet the load succeeds and the pixel stays blank, alpha
    // included.
    spec.palette.resize(8);
    ASSERT_TRUE(bitmap.Load(makeBmp(spec)));
    EXPECT_EQ(pixelText(bitmap.getBits()[1]), "0,0,0,0");
}

TEST(Qor_BitmapLoad, DirectColourFormats) {
    struct Case {
        const char* name;
        BmpSpec spec;
        std::string expected;  // top row first
    };
    // Channels widen differently by format. Plain 5-5-5 only shifts, so 31 becomes 31 * 8 = 248.
    // With masks, the low bits of a value other than 0 are filled with ones: in 0x0821 each
    // channel is 1, giving 1 * 8 + 7 = 15 for five bits and 1 * 4 + 3 = 7 for six, while 0 stays
    // 0. Alpha is 255 for 5-5-5 and 24 bits, but 0 where masks are given without one for alpha.
    const Case cases[] = {
        {"16 bits 5-5-5",
         {.width = 2, .height = 1, .bitCount = 16, .pixels = {0x00, 0x7C, 0x1F, 0x00}},
         "248,0,0,255 0,0,248,255"},
        {"24 bits",
         {.width = 1, .height = 2, .bitCount = 24, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}},
         "6,5,4,255 3,2,1,255"},
        {"32 bits", {.width = 1, .height = 1, .bitCount = 32, .pixels = {1, 2, 3, 4}}, "3,2,1,4"},
        {"masks after a 40-byte header",
         {.width = 2,
          .height = 1,
          .bitCount = 16,
          .compression = 3,
          .masks = {0xf800, 0x7e0, 0x1f},
          .pixels = {0x00, 0xf8, 0x21, 0x08}},
         "255,0,0,0 15,7,15,0"},
        {"32-bit masks in a 108-byte header",
         {.headerSize = 108,
          .width = 1,
          .height = 1,
          .bitCount = 32,
          .compression = 3,
          .masks = {0xff, 0xff00, 0xff0000, 0xff000000},
          .pixels = {10, 20, 30, 40}},
         "10,20,30,40"},
        {"unknown bit count stays blank",
         {.width = 1, .height = 1, .bitCount = 2, .pixels = {0xff, 0, 0, 0}},
         "0,0,0,0"},
    };
    for (const Case& c : cases) {
        Qor_Bitmap bitmap;
        // The case name goes into each message, as every case runs through these same two lines. A
        // refused load ends the whole test, so the cases after it are not tried.
        ASSERT_TRUE(bitmap.Load(makeBmp(c.spec))) << c.name;
        EXPECT_EQ(picture(bitmap), c.expected) << c.name;
    }
}

TEST(Qor_BitmapLoad, TopDownImageKeepsItsOrientationThroughSave) {
    // The negative height says that the first row in the file is the top one. Its bytes 0, 0, 255
    // are blue, green, red, so the top pixel is red and the one below it blue.
    BmpSpec spec{.width = 1, .height = -2, .bitCount = 24, .pixels = {0, 0, 255, 0, 255, 0, 0, 0}};
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Load(makeBmp(spec)));
    EXPECT_TRUE(bitmap.isHeightInverted());
    EXPECT_EQ(bitmap.getHeight(), 2u);
    EXPECT_EQ(pixelText(bitmap.getBits()[0]), "255,0,0,255");  // first stored row is the top
    EXPECT_EQ(picture(bitmap), "255,0,0,255 0,0,255,255");
    // In a top-down bitmap row 1 from the top is also stored row 1, so the change has to show at
    // index 1 of getBits. In a bottom-up bitmap of this size it would land at index 0.
    bitmap.setPixel(1, 0, {1, 1, 1, 255});
    EXPECT_EQ(pixelText(bitmap.getBits()[1]), "1,1,1,255");

    // Saving has to turn the rows round as well as the sign of the height. If only the sign
    // changed, the reloaded picture would be upside down, which the last comparison would show.
    const Bytes file = saved(bitmap, 24);
    EXPECT_EQ(static_cast<int32_t>(le(file, 22, 4)), 2);  // height written positive
    Qor_Bitmap back;
    ASSERT_TRUE(back.Load(file));
    EXPECT_FALSE(back.isHeightInverted());
    EXPECT_EQ(picture(back), "255,0,0,255 1,1,1,255");
}

TEST(Qor_BitmapLoad, RunLength8) {
    Bytes palette(16);
    // Colour i gets the green value 10 * (i + 1), so even colour 0 gives 10. That keeps a pixel
    // painted with colour 0 apart from one that no run touched, which reads 0.
    for (int i = 0; i < 4; ++i) palette[4 * i + 1] = static_cast<uint8_t>(10 * (i + 1));  // green
    BmpSpec spec{.width = 4,
                 .height = 3,
                 .bitCount = 8,
                 .compression = 1,
                 .colorsUsed = 4,
                 .palette = palette,
                 .pixels = {
                     3, 1,           // three pixels of colour 1
                     9, 2,           // runs past the row end are dropped
                     0, 0,           // end of row
                     0, 3, 2, 3, 1,  // three literal pixels, then a pad byte
                     0,              //
                     0, 2, 0, 1,     // move one row down
                     1, 0,           // one pixel of colour 0
                     0, 1,           // end of image
                     5, 3,           // never read
                 }};
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Load(makeBmp(spec)));
    std::string greens;
    for (uint32_t i = 0; i < bitmap.getPixelCount(); ++i)
        greens += std::to_string(bitmap.getBits()[i].Green) + " ";
    // The first row takes three pixels of 20 and one of 30, as eight of the nine in the second run
    // are dropped. The literals give 30, 40, 20 and leave the column at 3. Moving down keeps that
    // column, so the last run paints the fourth pixel of the third row with 10, and the pixels
    // skipped on the way stay 0.
    EXPECT_EQ(greens, "20 20 20 30 30 40 20 0 0 0 0 10 ");
}

TEST(Qor_BitmapLoad, RefusedInputsRaiseAnErrorAndLeaveNoPixels) {
    // Two pixels of 3 bytes are padded to a row of 8, so two rows take 16 bytes and the file has
    // 54 + 16 = 70. Each case below but the empty one starts from this loadable file, so its
    // refusal comes from what was changed.
    const Bytes good = makeBmp({.width = 2, .height = 2, .bitCount = 24, .pixels = Bytes(16, 9)});
    // Works on a copy, so changes do not add up from case to case. The positions are those of the
    // header fields: 10 pixel offset, 14 header size, 18 width, 22 height, 30 compression.
    auto with = [&](size_t at, uint32_t value) {
        Bytes b = good;
        putLe(b, at, value, 4);
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
        Qor_ErrorCode error;
    };
    const Case cases[] = {
        {"empty", {}, Qor_Error_Qor_InvalidFileFormat},
        {"short file header", Bytes(good.begin(), good.begin() + 9),
         Qor_Error_Qor_InvalidFileFormat},
        {"no signature", with(0, 0x4d42 << 8), Qor_Error_Qor_InvalidFileFormat},
        {"short info header", Bytes(good.begin(), good.begin() + 30),
         Qor_Error_Qor_InvalidFileFormat},
        {"core header", with(14, 12), Qor_Error_Qor_InvalidFileFormat},
        {"header size past the end", with(14, 0xfffffff0u), Qor_Error_Qor_InvalidFileFormat},
        {"huge picture", with(22, 0x7fffffff), Qor_Error_Qor_InvalidFileFormat},
        {"no rows, widest row",
         [&] {
             // With one side 0 the product of the sides is 0, so a limit on the pixel count alone
             // would accept this picture. It is refused only if each side is bounded too. The next
             // case does the same with the sides swapped.
             Bytes b = with(18, 0x7fffffff);
             putLe(b, 22, 0, 4);
             return b;
         }(),
         Qor_Error_Qor_InvalidFileFormat},
        {"no columns, tallest picture",
         [&] {
             Bytes b = with(18, 0);
             putLe(b, 22, 0x7fffffff, 4);
             return b;
         }(),
         Qor_Error_Qor_InvalidFileFormat},
        {"most negative width", with(18, 0x80000000u), Qor_Error_Qor_InvalidFileFormat},
        {"pixel offset past the end", with(10, 0x10000000), Qor_Error_Qor_InvalidFileFormat},
        {"4-bit run-length", with(30, 2), Qor_Error_Qor_NotSupported},
    };
    for (const Case& c : cases) {
        // The error is cleared before each load. Most cases expect the same code, so one left from
        // the case before would satisfy the check even if this load had set none.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        Qor_Bitmap bitmap;
        EXPECT_FALSE(bitmap.Load(c.file)) << c.name;
        EXPECT_EQ(Qor_Object::getLastError(), c.error) << c.name;
        EXPECT_EQ(bitmap.getPixelCount(), 0u) << c.name;
    }

    std::istringstream failed;
    failed.setstate(std::ios::failbit);
    Qor_Bitmap bitmap;
    EXPECT_FALSE(bitmap.Load(failed));
    EXPECT_FALSE(bitmap.Load(std::string("/nonexistent/picture.bmp")));
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
}

// A picture path that is no file, or a file larger than any picture within the bound could
// be, is refused at once: a pipe no one writes into would hold the load for good, and a file of
// gigabytes would be taken into memory. A file within the bound at the path loads.
TEST(Qor_BitmapLoad, PathsThatAreNoPictureFileAreRefusedAtOnce) {
    Qor_ToolRunner::TempDir dir;
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a load that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.file("pipe.bmp").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("folder.bmp").c_str(), 0700), 0);
    const Bytes good = makeBmp({.width = 2, .height = 2, .bitCount = 24, .pixels = Bytes(16, 9)});
    Qor_ToolRunner::writeFile(dir.file("good.bmp"), good);
    Qor_ToolRunner::writeFile(dir.file("big.bmp"), good);
    const uint64_t previous = Qor_Bitmap::getMaximumLoadPixelCount();
    Qor_Bitmap::setMaximumLoadPixelCount(4096);
    // Lengthens a loadable file to 4096 * 8 + 65536 + 1 = 98305 bytes; truncate fills the added
    // part with zeros. The headers still describe a 2 x 2 picture, so the length of the file is
    // the only reason to refuse it.
    ASSERT_EQ(::truncate(dir.file("big.bmp").c_str(), 4096 * 8 + 65536 + 1), 0);
    for (const char* name : {"pipe.bmp", "folder.bmp", "big.bmp"}) {
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        Qor_Bitmap bitmap;
        EXPECT_FALSE(bitmap.Load(dir.file(name))) << name;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidFileFormat) << name;
        EXPECT_EQ(bitmap.getPixelCount(), 0u) << name;
    }
    Qor_Bitmap bitmap;
    EXPECT_TRUE(bitmap.Load(dir.file("good.bmp")));
    EXPECT_EQ(bitmap.getPixelCount(), 4u);
    // The limit is static, so without this line the tests that run later in the same process would
    // load under the limit of 4096 pixels.
    Qor_Bitmap::setMaximumLoadPixelCount(previous);
}

TEST(Qor_BitmapLoad, LimitOnPictureSizeIsASetting) {
    // 64 * 64 is 4096 pixels, so a limit of 4095 must refuse the picture and a limit of 4096 must
    // accept it: the limit itself is still allowed. The spec has no pixel bytes, so the file ends
    // right after its 54 bytes of headers.
    const Bytes file = makeBmp({.width = 64, .height = 64, .bitCount = 24});
    const uint64_t previous = Qor_Bitmap::getMaximumLoadPixelCount();
    Qor_Bitmap::setMaximumLoadPixelCount(4095);
    Qor_Bitmap bitmap;
    EXPECT_FALSE(bitmap.Load(file));
    Qor_Bitmap::setMaximumLoadPixelCount(4096);
    EXPECT_TRUE(bitmap.Load(file));  // truncated pixel data loads, the rest blank
    EXPECT_EQ(pixelText(bitmap.getBits()[4095]), "0,0,0,0");
    // The cap holds for each side, even when the other is 0 and no pixel is stored.
    for (const auto& [width, height] : {std::pair{4097, 0}, std::pair{0, 4097}}) {
        EXPECT_FALSE(bitmap.Load(makeBmp({.width = width, .height = height, .bitCount = 32})))
            << width << "x" << height;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidFileFormat);
    }
    // A side equal to the limit is accepted, and a height of 0 is no error in itself: the load
    // succeeds and holds no pixels.
    EXPECT_TRUE(bitmap.Load(makeBmp({.width = 4096, .height = 0, .bitCount = 32})));
    EXPECT_EQ(bitmap.getPixelCount(), 0u);
    // 1024 pixels of 64 bits make a row longer than the store could ever need.
    Qor_Bitmap::setMaximumLoadPixelCount(1024);
    // 1024 * 1 pixels is just within the limit, so neither the sides nor the pixel count can be
    // the reason for the refusal. That leaves the row, 1024 * 8 = 8192 bytes long.
    EXPECT_FALSE(bitmap.Load(makeBmp({.width = 1024, .height = 1, .bitCount = 64})));
    Qor_Bitmap::setMaximumLoadPixelCount(previous);
}

TEST(Qor_BitmapLoad, ImageInsideALargerStreamUsesItsOwnOffsets) {
    const Bytes file = makeBmp({.width = 1, .height = 1, .bitCount = 24, .pixels = {1, 2, 3, 0}});
    std::string stream = "prefix";
    stream.append(file.begin(), file.end());
    std::istringstream in(stream);
    // The stream stands at the first byte of the bitmap, after the 6 bytes of the prefix. The
    // header gives the pixel offset as 54, counted from that byte, so the pixels are at 60 in the
    // stream.
    in.seekg(6);
    Qor_Bitmap bitmap(in);
    EXPECT_EQ(picture(bitmap), "3,2,1,255");
}

// --- writing ---

TEST(Qor_BitmapSave, HeadersAndRowPadding) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(3, 2));
    bitmap.fill({10, 20, 30, 40});
    struct Case {
        uint32_t bits, compression, rowBytes, palette;
    };
    // Rows of 3 pixels are padded to a multiple of 4 bytes: 9 becomes 12 at 24 bits, 6 becomes 8
    // at 16 bits, and 3 or 2 become 4 at 8 and 4 bits. The palettes hold 256 and 16 entries of 4
    // bytes, written in full although the picture has a single colour.
    for (const Case& c : {Case{24, 0, 12, 0}, Case{32, 3, 12, 0}, Case{16, 3, 8, 0},
                          Case{8, 0, 4, 1024}, Case{4, 0, 4, 64}}) {
        const Bytes file = saved(bitmap, c.bits);
        const uint32_t dataSize = 2 * c.rowBytes;
        // The headers take 14 + 108 = 122 bytes, then come the palette and two rows. At 24 bits
        // this is 122 + 0 + 24 = 146. A wrong size ends the test here, before the fields are read.
        ASSERT_EQ(file.size(), 122u + c.palette + dataSize) << c.bits;
        EXPECT_EQ(le(file, 0, 2), 0x4d42u);
        EXPECT_EQ(le(file, 2, 4), file.size());
        EXPECT_EQ(le(file, 10, 4), 122u + c.palette);
        EXPECT_EQ(le(file, 14, 4), 108u);
        EXPECT_EQ(le(file, 18, 4), 3u);
        EXPECT_EQ(le(file, 22, 4), 2u);
        EXPECT_EQ(le(file, 28, 2), c.bits);
        EXPECT_EQ(le(file, 30, 4), c.compression) << c.bits;
        EXPECT_EQ(le(file, 34, 4), dataSize) << c.bits;
        EXPECT_EQ(le(file, 38, 4), 3780u);
        EXPECT_EQ(le(file, 46, 4), 0u);  // colours used
    }
    const Bytes file24 = saved(bitmap, 24);
    // The first stored row is three times blue 1e, green 14, red 0a, which is the fill colour 10,
    // 20, 30 in reverse, and then three zero bytes of padding.
    EXPECT_EQ(Qor_ToolRunner::toHex(file24.data() + 122, 12), "1e140a1e140a1e140a000000");
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(le(file24, 54 + 4 * i, 4), 0u) << "mask " << i;
    const Bytes file32 = saved(bitmap, 32);
    // At 32 bits the red mask covers the lowest byte and the alpha mask, the fourth one at 54 + 12
    // = 66, the highest. A reader that ignored the masks and assumed blue first would swap the
    // colours.
    EXPECT_EQ(le(file32, 54, 4), 0xffu);
    EXPECT_EQ(le(file32, 66, 4), 0xff000000u);

    std::ostringstream out;
    // Loading takes more formats than saving: a 1-bit file can be read, but save refuses to write
    // one.
    for (uint32_t bits : {0u, 1u, 2u, 12u, 15u, 17u, 48u})
        EXPECT_FALSE(bitmap.save(out, bits)) << bits;
}

TEST(Qor_BitmapSave, ThirtyTwoBitRoundTripKeepsAlpha) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(5, 3));
    // 5 * 3 pixels of 4 bytes make 60. The alpha bytes are random like the others, so a save or
    // load that dropped alpha or set it to a fixed value would change the hex text.
    const Bytes noise = Qor_ToolRunner::randomBytes(60, 7);
    std::memcpy(bitmap.getBits(), noise.data(), noise.size());
    Qor_ToolRunner::TempDir dir;
    ASSERT_TRUE(bitmap.save(dir.file("p.bmp"), 32));
    Qor_Bitmap back(dir.file("p.bmp"));
    ASSERT_EQ(back.getPixelCount(), 15u);
    EXPECT_EQ(Qor_ToolRunner::toHex(reinterpret_cast<uint8_t*>(back.getBits()), 60),
              Qor_ToolRunner::toHex(noise));
    EXPECT_FALSE(bitmap.save(dir.file("missing/p.bmp"), 32));
}

// An outside reader: python's standard library decodes what the library wrote.
const char* kPythonReader = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:2] == b'BM'
size, offset = struct.unpack_from('<I4xI', data, 2)
assert size == len(data)
hsize, w, h, planes, bits, comp, isize = struct.unpack_from('<IiiHHII', data, 14)
masks = struct.unpack_from('<IIII', data, 54)
pal = [data[14 + hsize + 4 * i:14 + hsize + 4 * i + 4] for i in range((offset - 14 - hsize) // 4)]
stride = (w * bits + 31) // 32 * 4
def field(v, m):
    if not m: return 0
    s = (m & -m).bit_length() - 1; n = bin(m).count('1')
    return ((v & m) >> s) * 255 // ((1 << n) - 1)
out = []
for y in range(h - 1, -1, -1):
    row = data[offset + y * stride: offset + (y + 1) * stride]
    for x in range(w):
        if bits in (4, 8):
            i = row[x] if bits == 8 else (row[x // 2] >> (0 if x % 2 else 4)) & 15
            b, g, r, a = pal[i]; out.append('%d,%d,%d' % (r, g, b))
        elif bits == 24:
            b, g, r = row[3 * x:3 * x + 3]; out.append('%d,%d,%d' % (r, g, b))
        else:
            n = bits // 8; v = int.from_bytes(row[n * x:n * x + n], 'little')
            out.append(','.join(str(field(v, m)) for m in masks[:3]))
print(w, h, bits, ' '.join(out))
)";

// The script finds colours by the masks, the palette or the byte order, as the bit count demands,
// and reads rows from the last one back, so its text starts at the top left. Red, white and blue
// use only the channel values 0 and 255, which even 16 bits and the 16-colour palette have to keep
// exactly, so the expected text is the same for all five. Alpha is not printed and so not
// compared.
TEST(Qor_BitmapSave, OutsideReaderSeesTheSamePicture) {
    Qor_ToolRunner::TempDir dir;
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(3, 2));
    bitmap.fill({255, 255, 255, 255});
    bitmap.setPixel(0, 0, {255, 0, 0, 255});
    bitmap.setPixel(1, 2, {0, 0, 255, 255});
    struct Case {
        uint32_t bits;
        const char* expected;
    };
    for (const Case& c :
         {Case{32, "255,0,0 255,255,255 255,255,255 255,255,255 255,255,255 0,0,255"},
          Case{24, "255,0,0 255,255,255 255,255,255 255,255,255 255,255,255 0,0,255"},
          Case{16, "255,0,0 255,255,255 255,255,255 255,255,255 255,255,255 0,0,255"},
          Case{8, "255,0,0 255,255,255 255,255,255 255,255,255 255,255,255 0,0,255"},
          Case{4, "255,0,0 255,255,255 255,255,255 255,255,255 255,255,255 0,0,255"}}) {
        const std::string path = dir.file("out" + std::to_string(c.bits) + ".bmp");
        ASSERT_TRUE(bitmap.save(path, c.bits));
        bool ok = false;
        const std::string reader = dir.file("reader.py");
        Qor_ToolRunner::writeFile(reader,
                                  Bytes(kPythonReader, kPythonReader + std::strlen(kPythonReader)));
        // Error output is joined to the normal output, so when an assertion in the script fails,
        // its message appears in the text that the test prints.
        const std::string text = runTool("python3 " + reader + " " + path + " 2>&1", &ok);
        ASSERT_TRUE(ok) << text;
        EXPECT_EQ(text, "3 2 " + std::to_string(c.bits) + " " + c.expected + "\n");
    }
}

// The other way round: files that python writes as most tools do (40-byte header, bottom-up or
// top-down rows, an 8-bit palette) load with the right pixels.
TEST(Qor_BitmapLoad, ReadsFilesAnOutsideWriterMade) {
    Qor_ToolRunner::TempDir dir;
    const std::string script = R"(
import struct, sys
def bmp(path, w, h, bits, rows, palette=b''):
    stride = (w * bits + 31) // 32 * 4
    body = b''.join(r.ljust(stride, b'\0') for r in rows)
    off = 54 + len(palette)
    hdr = struct.pack('<2sIHHI', b'BM', off + len(body), 0, 0, off)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(body), 2835, 2835, len(palette) // 4, 0)
    open(path, 'wb').write(hdr + info + palette + body)
d = sys.argv[1]
bmp(d + '/a.bmp', 3, 2, 24, [bytes([0, 0, 255, 0, 255, 0, 255, 0, 0]), bytes([9, 9, 9, 1, 1, 1, 7, 7, 7])])
bmp(d + '/b.bmp', 3, -2, 8, [bytes([0, 1, 2]), bytes([2, 1, 0])],
    bytes([255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0]))
)";
    Qor_ToolRunner::writeFile(dir.file("w.py"), Bytes(script.begin(), script.end()));
    bool ok = false;
    const std::string output =
        runTool("python3 " + dir.file("w.py") + " " + dir.path() + " 2>&1", &ok);
    ASSERT_TRUE(ok) << output;
    Qor_Bitmap a(dir.file("a.bmp"));
    // The rows in a.bmp are given bottom first, so the second one in the script, with 9, 1 and 7,
    // is the top. The colour bytes are blue, green, red: 0, 0, 255 is red.
    EXPECT_EQ(picture(a), "9,9,9,255 1,1,1,255 7,7,7,255 255,0,0,255 0,255,0,255 0,0,255,255");
    Qor_Bitmap b(dir.file("b.bmp"));
    // The height of -2 makes the first row, with the indices 0, 1, 2, the top one. Those entries
    // are blue, green and red with a fourth byte of 0, which comes back as alpha 0.
    EXPECT_EQ(picture(b), "0,0,255,0 0,255,0,0 255,0,0,0 255,0,0,0 0,255,0,0 0,0,255,0");
}

}  // namespace
