/*
 * Checks loading a font file, setting its height and measuring text, and what each of these does
 * when the font cannot be used. A font must be loaded before it can be sized or measured, and both
 * must happen on the thread that loaded it; otherwise the width is 0, setHeight() fails and the
 * last error says why. Widths are in 1/64 of a pixel, hence the factors of 64.
 */
#include "Graphics/Qor_Font.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "FontFixture.h"

namespace {

using Qor_FontTest = FontFixture;

TEST_F(Qor_FontTest, DefaultFontIsInTheAssetFolder) {
    EXPECT_EQ(Qor_Font::getDefaultFont(), _assets.path() + "/font.ttc");
    Qor_Font font;
    EXPECT_TRUE(font.loadFont(Qor_Font::getDefaultFont()));
    EXPECT_TRUE(font.checkAll());
}

TEST_F(Qor_FontTest, UnusableFontMeasuresNothing) {
    std::ostringstream errors;
    Qor_Object::setClassErrorStream(&errors);
    // This file can be opened but holds no font, so it takes a different failure path from the
    // absent file below.
    Qor_ToolRunner::writeFile(_assets.file("garbage.ttf"), Qor_ToolRunner::randomBytes(512, 3));

    Qor_Font never;
    EXPECT_EQ(never.getTextWidth(L"abc"), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_FALSE(never.setHeight(16));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);

    Qor_Font missing;
    // Clears the usage error left by the font above, so the code read next must come from
    // loadFont().
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(missing.loadFont(_assets.file("none.ttf")));
    const Qor_ErrorCode fileError = Qor_Object::getLastError();
    EXPECT_NE(fileError, Qor_Error_NoError);
    EXPECT_NE(fileError, Qor_Error_UnknownError);
    EXPECT_EQ(missing.getTextWidth(L"abc"), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // An absent file is reported through the last error alone. Content that FreeType rejects is
    // also written to the class error stream, as checked next.
    EXPECT_EQ(errors.str(), "");

    Qor_Font garbage;
    EXPECT_FALSE(garbage.loadFont(_assets.file("garbage.ttf")));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UnknownError);
    EXPECT_NE(errors.str().find("[Erro]"), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("[Qor_Font::loadFont]FT_New_Face failed: Error:"),
              std::string::npos)
        << errors.str();
    EXPECT_EQ(garbage.getTextWidth(L"abc"), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // The stream is a local object, so it must be detached before the test returns.
    Qor_Object::setClassErrorStream(nullptr);
}

TEST_F(Qor_FontTest, FontBelongsToItsThread) {
    Qor_Font font;
    ASSERT_TRUE(font.loadFont(Qor_Font::getDefaultFont()));
    // The starting values are the opposite of what is expected, so passing proves that the thread
    // wrote them.
    uint32_t width = 1;
    Qor_ErrorCode error = Qor_Error_NoError;
    bool sized = true;
    std::thread other([&] {
        width = font.getTextWidth(L"abc");
        // Read on the thread that made the call, and before setHeight() can set another error.
        error = Qor_Object::getLastError();
        sized = font.setHeight(20);
    });
    other.join();
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(error, Qor_Error_Qor_OperationCannotBePerformedFromThisThread);
    EXPECT_FALSE(sized);
    EXPECT_GT(font.getTextWidth(L"abc"), 0u);
}

TEST_F(Qor_FontTest, WidthIsTheSumOfAdvances) {
    Qor_Font font;
    ASSERT_TRUE(font.loadFont(Qor_Font::getDefaultFont()));
    ASSERT_TRUE(font.setHeight(16));
    const uint32_t one = font.getTextWidth(L"a");
    // A monospaced face advances about 0.6 em a character: near 9.6 pixels at 16.
    EXPECT_GE(one, 9u * 64);
    EXPECT_LE(one, 10u * 64);
    EXPECT_EQ(one % 64, 0u);  // hinted advances are whole pixels
    EXPECT_EQ(font.getTextWidth(L"Hello, world"), 12 * one);
    EXPECT_EQ(font.getTextWidth(L""), 0u);
    // A character the face lacks adds nothing.
    EXPECT_EQ(font.getTextWidth(L"a\U0010FFFDb"), 2 * one);

    // Neither angle, not even one far outside a full turn, changes the measured width.
    EXPECT_TRUE(font.setAngle(90.0));
    EXPECT_TRUE(font.setAngle(-1e300));
    EXPECT_EQ(font.getTextWidth(L"a"), one);

    ASSERT_TRUE(font.setHeight(32));
    // Advances are rounded to whole pixels at each height, so doubling is not exact. One pixel for
    // each of the four characters is allowed: 4 * 19 = 76 pixels against 8 * 10 = 80 still passes.
    EXPECT_NEAR(font.getTextWidth(L"aaaa"), 8.0 * one, 4 * 64);
}

TEST_F(Qor_FontTest, ReloadReplacesTheFace) {
    Qor_Font font;
    ASSERT_TRUE(font.loadFont(Qor_Font::getDefaultFont()));
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               _assets.file("sans.ttf"));
    ASSERT_TRUE(font.loadFont(_assets.file("sans.ttf")));
    ASSERT_TRUE(font.setHeight(16));
    // The proportional face has a narrow i and a wide W.
    EXPECT_LT(font.getTextWidth(L"i"), font.getTextWidth(L"W"));
    // A failed load also drops the face loaded before, so the font measures nothing afterwards.
    EXPECT_FALSE(font.loadFont(_assets.file("none.ttf")));
    EXPECT_EQ(font.getTextWidth(L"W"), 0u);
}

}  // namespace
