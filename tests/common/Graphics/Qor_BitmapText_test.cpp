/*
 * Checks drawing on a Qor_Bitmap: first the blending of one coverage glyph, then whole lines of
 * text with a real font. The text tests paint white on black and let inkIn find the edges of what
 * was drawn, so they check position, size and clipping without a stored picture. Where exact
 * pixels matter, a second bitmap is drawn and compared with the first.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FontFixture.h"
#include "Graphics/Qor_Bitmap.h"
#include "Graphics/Qor_Font.h"

namespace {

const _RGBA kWhite{255, 255, 255, 255};
const _RGBA kBlack{0, 0, 0, 255};

// Rows and columns (from the top left) where any ink was drawn.
struct Ink {
    // All four bounds are inclusive, and -1 in each of them means that no ink was found.
    int top = -1, bottom = -1, left = -1, right = -1;
};

// Looks at the rows from fromRow up to but not including toRow, so one line of text can be
// measured apart from its neighbours. Any red above 0 counts, which takes in the faint edges of
// glyphs; the background must therefore have red 0.
Ink inkIn(const Qor_Bitmap& bitmap, uint32_t fromRow, uint32_t toRow) {
    Ink ink;
    for (uint32_t y = fromRow; y < toRow; ++y)
        for (uint32_t x = 0; x < bitmap.getWidth(); ++x) {
            if (bitmap.getPixel(y, x).Red == 0) continue;
            if (ink.top < 0) ink.top = static_cast<int>(y);
            ink.bottom = static_cast<int>(y);
            if (ink.left < 0 || static_cast<int>(x) < ink.left) ink.left = static_cast<int>(x);
            if (static_cast<int>(x) > ink.right) ink.right = static_cast<int>(x);
        }
    return ink;
}

class Qor_BitmapTextTest : public FontFixture {
protected:
    void SetUp() override {
        // The base class has to run first: it points the asset directory at the folder that holds
        // the font, before the default font is loaded from there.
        FontFixture::SetUp();
        ASSERT_TRUE(_font.loadFont(Qor_Font::getDefaultFont()));
    }
    Qor_Font _font;
};

TEST(Qor_BitmapDraw, GlyphCoverageBlendsAndClips) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(2, 2));
    bitmap.fill({1, 1, 1, 1});
    // 3 x 2 glyph in rows of 4 bytes, placed one column left of the picture.
    const uint8_t coverage[] = {255, 0, 128, 9, 0, 255, 51, 9};
    // Glyph column 0 falls outside, so picture column 0 shows glyph column 1. The fourth byte of
    // each row, 9, is padding and must not be drawn.
    bitmap.draw_bitmap(coverage, 3, 2, 4, -1, 0, {200, 100, 0, 255}, {10, 20, 30, 40});
    EXPECT_EQ(bitmap.getPixel(0, 0).Green, 20);  // coverage 0: background
    // Coverage 128 mixes 128 parts foreground with 127 parts background: 26870 / 255 gives 105,
    // rounded down. The fill value 1 plays no part, as the background passed to the call replaces
    // it.
    EXPECT_EQ(bitmap.getPixel(0, 1).Red, (128 * 200 + 127 * 10) / 255);
    EXPECT_EQ(bitmap.getPixel(0, 1).Alpha, (128 * 255 + 127 * 40) / 255);
    EXPECT_EQ(bitmap.getPixel(1, 0).Red, 200);                    // full coverage: foreground
    EXPECT_EQ(bitmap.getPixel(1, 1).Blue, (204 * 30) / 255);      // 51 coverage of 0 over 30
    bitmap.draw_bitmap(coverage, 3, 2, 4, 5, 5, kWhite, kWhite);  // wholly outside
    EXPECT_EQ(bitmap.getPixel(1, 0).Red, 200);
}

TEST_F(Qor_BitmapTextTest, OneLineIsCentredOnTheBaseline) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(100, 24));
    bitmap.fill(kBlack);
    ASSERT_TRUE(bitmap.drawText(Qor_WString(L"HH"), kWhite, kBlack, _font));
    const Ink ink = inkIn(bitmap, 0, 24);
    ASSERT_GE(ink.top, 0);
    EXPECT_EQ(ink.bottom, 21);  // the baseline is row 22: H sits on it
    // Compares the empty columns on the left with those on the right, 99 being the last column.
    EXPECT_NEAR(ink.left, 99 - ink.right, 2);
    // Drawn at 22 pixels: the capital height of the face is near 0.73 em.
    EXPECT_NEAR(ink.bottom - ink.top + 1, 16, 1);
}

TEST_F(Qor_BitmapTextTest, LinesShareTheHeightAndLongLinesLoseTheirEnd) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(106, 60));
    bitmap.fill(kBlack);
    const Qor_WString wide(std::wstring(20, L'H'));
    ASSERT_TRUE(
        bitmap.drawText({Qor_WString(L"H"), wide, Qor_WString(L"HHH")}, kWhite, kBlack, _font));
    for (int line = 0; line < 3; ++line) {
        // Three lines share 60 rows, so each has a band of 20. With the baseline at row 18 of its
        // band, the last inked row is 17, 37 and 57.
        const Ink ink = inkIn(bitmap, 20 * line, 20 * line + 20);
        ASSERT_GE(ink.top, 0) << line;
        EXPECT_EQ(ink.bottom, 20 * line + 17) << "baseline of line " << line;
        EXPECT_NEAR(ink.bottom - ink.top + 1, 13, 1) << "pixel size 18";
        EXPECT_GE(ink.left, 0);
        EXPECT_LE(ink.right, 105);
    }

    // The long line is drawn as the longest start of it that fits 106 pixels at size 18.
    ASSERT_TRUE(_font.setHeight(18));
    const uint32_t advance = _font.getTextWidth(L"H");
    ASSERT_GT(advance, 0u);
    // The advance is in 64ths of a pixel, hence 106 * 64 = 6784. An advance of 704, for example,
    // would let 9 letters fit. The check below makes sure that the line of 20 really had to be
    // cut.
    const size_t fits = 106 * 64 / advance;
    ASSERT_LT(fits, 20u);
    Qor_Bitmap expected;
    ASSERT_TRUE(expected.setSize(106, 60));
    expected.fill(kBlack);
    ASSERT_TRUE(expected.drawText(
        {Qor_WString(L"H"), Qor_WString(std::wstring(fits, L'H')), Qor_WString(L"HHH")}, kWhite,
        kBlack, _font));
    uint32_t size = 106 * 60 * 4;
    std::vector<uint8_t> a(size), b(size);
    ASSERT_TRUE(bitmap.getBits(a.data(), size));
    ASSERT_TRUE(expected.getBits(b.data(), size));
    EXPECT_TRUE(a == b);

    // No lines at all counts as success, not as an error.
    EXPECT_TRUE(bitmap.drawText(std::vector<Qor_WString>{}, kWhite, kBlack, _font));
}

TEST_F(Qor_BitmapTextTest, LineWiderThanThePictureLosesBothEnds) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(30, 20));
    bitmap.fill(kBlack);
    ASSERT_TRUE(bitmap.drawText(Qor_WString(std::wstring(12, L'H')), kWhite, kBlack, _font));
    const Ink ink = inkIn(bitmap, 0, 20);
    // A single string stays centred when it is too wide, so ink reaches both edges. A line passed
    // in a list is cut at its end instead.
    EXPECT_LE(ink.left, 2);
    EXPECT_GE(ink.right, 27);
}

TEST_F(Qor_BitmapTextTest, TopDownPictureIsDrawnUpright) {
    Qor_Bitmap upright;
    Qor_Bitmap topDown;
    ASSERT_TRUE(upright.setSize(40, 20));
    std::vector<uint32_t> blank(40 * 20, 0);
    // The negative height makes the rows top-down. The letters differ above and below, so text
    // drawn upside down would not match.
    ASSERT_TRUE(topDown.SetBits(blank.data(), 40, -20, 0xff, 0xff00, 0xff0000, 0xff000000u));
    upright.fill(kBlack);
    topDown.fill(kBlack);
    ASSERT_TRUE(upright.drawText(Qor_WString(L"Hj"), kWhite, kBlack, _font));
    ASSERT_TRUE(topDown.drawText(Qor_WString(L"Hj"), kWhite, kBlack, _font));
    for (uint32_t y = 0; y < 20; ++y)
        for (uint32_t x = 0; x < 40; ++x)
            ASSERT_EQ(upright.getPixel(y, x), topDown.getPixel(y, x)) << y << "," << x;
}

TEST_F(Qor_BitmapTextTest, FailuresDrawNothing) {
    Qor_Bitmap bitmap;
    ASSERT_TRUE(bitmap.setSize(40, 20));
    bitmap.fill(kBlack);
    bool drawn = true;
    Qor_ErrorCode error = Qor_Error_NoError;
    std::thread other([&] {
        drawn = bitmap.drawText(Qor_WString(L"H"), kWhite, kBlack, _font);
        error = Qor_Object::getLastError();
    });
    // The results are read only after the join, so the two threads never use them at the same
    // time.
    other.join();
    EXPECT_FALSE(drawn);
    EXPECT_EQ(error, Qor_Error_Qor_OperationCannotBePerformedFromThisThread);
    EXPECT_EQ(inkIn(bitmap, 0, 20).top, -1);

    Qor_Font unloaded;
    EXPECT_FALSE(bitmap.drawText(Qor_WString(L"H"), kWhite, kBlack, unloaded));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // Four lines in 8 rows leave no pixel size.
    EXPECT_FALSE(
        bitmap.drawText({Qor_WString(L"a"), Qor_WString(L"b"), Qor_WString(L"c"), Qor_WString(L"d"),
                         Qor_WString(L"e"), Qor_WString(L"f"), Qor_WString(L"g")},
                        kWhite, kBlack, _font));
    Qor_Bitmap empty;
    EXPECT_FALSE(empty.drawText(Qor_WString(L"H"), kWhite, kBlack, _font));
    // A character without a glyph is skipped.
    EXPECT_TRUE(bitmap.drawText(Qor_WString(L"\U0010FFFD"), kWhite, kBlack, _font));
    EXPECT_EQ(inkIn(bitmap, 0, 20).top, -1);
}

}  // namespace
