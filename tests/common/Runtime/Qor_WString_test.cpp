/*
 * Checks the wide string class: byte-wise, UTF-8 and Latin-1 conversion, formatting, and writing
 * and reading numbers. Fixed samples cover the edge cases, then random texts go through both the
 * library and the iconv command and the results are compared. Tests that look at errors use a
 * fixture that captures the static error stream and plants a marker as the last error; after a
 * recorded failure the marker has to be planted again. The comparison files hold raw wchar_t
 * memory, so these tests rely on a four-byte little-endian wchar_t.
 */
#include "Runtime/Qor_WString.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_ProductCode.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Bytes = Qor_ToolRunner::Bytes;

// Captures the static error stream and marks the last error, so that a test sees what a call
// wrote and whether it recorded an error.
class QorWStringConversion : public ::testing::Test {
protected:
    void SetUp() override {
        Qor_Object::setClassErrorStream(&_errors);
        Qor_Object::setErrorD(Qor_Error_UsageError, "marker");
    }
    // The static stream pointer must be cleared before _errors is destroyed with the fixture.
    void TearDown() override { Qor_Object::setClassErrorStream(nullptr); }
    std::string errors() const { return _errors.str(); }
    // Sees an error as a change from the marker, so a call that itself recorded
    // Qor_Error_UsageError would go unnoticed.
    bool errorRecorded() const { return Qor_Object::getLastError() != Qor_Error_UsageError; }

private:
    std::ostringstream _errors;
};

TEST(QorWString, ByteWiseFormsRoundTripEveryByte) {
    const Qor_WString text(std::wstring{0xE9, 0x20AC, L'a'});
    // 0xE9 fits in one byte and is kept as it is, while 0x20AC does not and becomes a question
    // mark.
    EXPECT_EQ(text.toString(), "\xE9?a");
    EXPECT_EQ(text.ToString(), text.toString());

    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    Qor_WString wide;
    wide.fromString(every);
    EXPECT_EQ(wide.size(), 256u);
    // Byte 0xE9 is 233, which as a signed char is 233 - 256 = -23, and widening keeps the sign.
    // The way back has to turn -23 into 0xE9 again, or the round trip below would break for the
    // upper 128 bytes.
    EXPECT_EQ(wide[0xE9], static_cast<wchar_t>(-23));  // signed bytes
    EXPECT_EQ(wide[0x41], L'A');
    EXPECT_EQ(wide.toString(), every);
}

TEST(QorWString, CopyIsANewObjectAndAssignmentCopiesText) {
    Qor_WString original(L"label");
    Qor_WString copy(original);
    EXPECT_EQ(copy, L"label");
    EXPECT_EQ(copy.getClassName(), "Qor_WString");
    Qor_WString other;
    other = original;
    EXPECT_EQ(other, L"label");
    // Appending to the assigned object must leave the source alone, which shows that the two do
    // not share their text.
    other += L"!";
    EXPECT_EQ(original, L"label");
    // A null pointer is accepted and gives an empty text.
    EXPECT_EQ(Qor_WString(static_cast<const wchar_t*>(nullptr)), L"");
}

TEST_F(QorWStringConversion, Utf8BothWays) {
    // One code point each for the two-, three- and four-byte forms of UTF-8.
    const Qor_WString text(std::wstring{0xE9, 0x20AC, 0x1F600});
    EXPECT_EQ(text.toUtf8String(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    Qor_WString back;
    EXPECT_TRUE(back.fromUtf8String("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
    EXPECT_EQ(back, text);
    EXPECT_EQ(errors(), "");
    EXPECT_FALSE(errorRecorded());
}

TEST_F(QorWStringConversion, EmptyTextsConvertWithoutError) {
    EXPECT_EQ(Qor_WString().toUtf8String(), "");
    Qor_WString text(L"old");
    EXPECT_TRUE(text.fromUtf8String(""));
    EXPECT_EQ(text, L"");
    std::string bytes = "old";
    // A null source counts as an empty text: the call succeeds and the old content of the output
    // is cleared.
    EXPECT_TRUE(ToEncodedString(nullptr, "UTF-8", bytes, true, true));
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(errorRecorded());
}

TEST_F(QorWStringConversion, InvalidSequencesAreDiscarded) {
    Qor_WString text;
    // 0xFF can never begin a sequence, and 0xC3 needs a continuation byte that 'z' is not. Only
    // those two bytes are dropped; 'z' itself survives and the valid pair after it still decodes.
    EXPECT_TRUE(text.fromUtf8String("a\xFF\xC3z\xC3\xA9"));
    EXPECT_EQ(text, (std::wstring{L'a', L'z', 0xE9}));
    // A truncated last sequence is dropped too, not a reason to give up the whole text.
    EXPECT_TRUE(text.fromUtf8String("ab\xE2\x82"));
    EXPECT_EQ(text, L"ab");
    // Values that are no code point (signed bytes, beyond U+10FFFF) are dropped on the way out.
    const Qor_WString odd(std::wstring{L'a', static_cast<wchar_t>(-23), 0x110000, L'b'});
    EXPECT_EQ(odd.toUtf8String(), "ab");
    EXPECT_FALSE(errorRecorded());
}

TEST_F(QorWStringConversion, Latin1TransliteratesWhatItCannotHold) {
    const Qor_WString text(std::wstring{L'a', 0xE9, 0x20AC});
    // Latin-1 has no euro sign, so it is spelled out. The literal is split because E is a hex
    // digit and would otherwise be read as part of the \xE9 escape.
    EXPECT_EQ(text.toLatin1String(),
              "a\xE9"
              "EUR");
    Qor_WString back;
    EXPECT_TRUE(back.fromLatin1String("a\xE9\xFF"));
    EXPECT_EQ(back, (std::wstring{L'a', 0xE9, 0xFF}));
    EXPECT_FALSE(errorRecorded());
}

TEST_F(QorWStringConversion, FailuresWriteALineAndRecordTheSystemError) {
    const Qor_WString text(L"abc");
    std::string bytes = "kept";
    // When the converter cannot be opened, the output keeps its former content, unlike the empty
    // source above, which clears it.
    EXPECT_FALSE(ToEncodedString(&text, "NO-SUCH-CODESET", bytes, true, true));
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(errors(), "[Qor_WString::ToUtf8String]iconv_open failed\n");
    EXPECT_TRUE(errorRecorded());

    // The failure above replaced the marker, so without this line errorRecorded() would be true
    // whatever the next call does.
    Qor_Object::setErrorD(Qor_Error_UsageError, "marker");
    std::wstring wide = L"kept";
    EXPECT_FALSE(fromEncodedString(wide, "NO-SUCH-CODESET", "abc", true, true));
    EXPECT_EQ(wide, L"kept");
    // The stream still holds the first failure's line, so the new one is searched for instead of
    // compared with the whole text.
    EXPECT_NE(errors().find("[Qor_WStringTo::Utf8String]iconv_open failed\n"), std::string::npos);
    EXPECT_TRUE(errorRecorded());

    // Without discarding, an invalid value stops the conversion.
    Qor_Object::setErrorD(Qor_Error_UsageError, "marker");
    const Qor_WString odd(std::wstring{L'a', 0x110000});
    EXPECT_FALSE(ToEncodedString(&odd, "UTF-8", bytes, false, false));
    EXPECT_NE(errors().find("[Qor_WString::ToUtf8String]iconv failed\n"), std::string::npos);
    EXPECT_TRUE(errorRecorded());
}

// The iconv command on random texts: code points from every range (no zero, no surrogates).
// Transliteration follows the locale, so the command runs in the C locale of this process.
TEST(QorWStringIconv, AgreesWithTheIconvCommand) {
    bool present = false;
    // The exit status of a harmless call tells whether the command exists; without it the test is
    // skipped, not failed.
    runTool("iconv --version >/dev/null 2>&1", &present);
    if (!present) GTEST_SKIP() << "iconv not installed";
    Qor_ToolRunner::TempDir dir;
    // A fixed seed makes each run use the same texts, so a mismatch can be repeated.
    std::mt19937 random(11);
    const std::pair<uint32_t, uint32_t> ranges[] = {
        {1, 0x7F}, {0x80, 0xFF}, {0x100, 0xD7FF}, {0xE000, 0xFFFD}, {0x10000, 0x10FFFF}};
    for (int round = 0; round < 8; ++round) {
        std::wstring wide;
        for (int i = 0; i < 200; ++i) {
            // Choosing the range first gives the 127 ASCII values the same weight as the million
            // code points of the last range. Both ends can occur: for 0x80 to 0xFF the remainder
            // is 0 to 127.
            const auto& [low, high] = ranges[random() % 5];
            wide += static_cast<wchar_t>(low + random() % (high - low + 1));
        }
        // The string's memory is written as it lies, 200 characters as 800 bytes, which matches
        // UTF-32LE only where wchar_t has that layout.
        const Bytes utf32(reinterpret_cast<const uint8_t*>(wide.data()),
                          reinterpret_cast<const uint8_t*>(wide.data() + wide.size()));
        Qor_ToolRunner::writeFile(dir.file("in.utf32"), utf32);
        bool ok = false;
        const std::string utf8 =
            runTool("LC_ALL=C iconv -f UTF-32LE -t UTF-8 " + dir.file("in.utf32"), &ok);
        ASSERT_TRUE(ok);
        const Qor_WString text(wide);
        EXPECT_EQ(text.toUtf8String(), utf8);
        Qor_WString back;
        EXPECT_TRUE(back.fromUtf8String(utf8));
        EXPECT_EQ(back, wide);

        const std::string latin1 =
            runTool("LC_ALL=C iconv -f UTF-32LE -t LATIN1//TRANSLIT " + dir.file("in.utf32"), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(text.toLatin1String(), latin1);
    }
    // Random bytes as UTF-8: what iconv -c keeps.
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        Bytes bytes = Qor_ToolRunner::randomBytes(300, seed);
        // Zero bytes are turned into 1, so this comparison does not cover embedded zeros.
        for (uint8_t& b : bytes)
            if (b == 0) b = 1;
        Qor_ToolRunner::writeFile(dir.file("in.bin"), bytes);
        bool ok = false;
        // The status is not asserted: even with -c, iconv may report failure after leaving out
        // invalid input, though its output is complete.
        runTool("LC_ALL=C iconv -c -f UTF-8 -t UTF-32LE " + dir.file("in.bin") + " > " +
                    dir.file("out.utf32"),
                &ok);
        const Bytes expected = Qor_ToolRunner::readFile(dir.file("out.utf32"));
        Qor_WString text;
        EXPECT_TRUE(text.fromUtf8String(std::string(bytes.begin(), bytes.end())));
        EXPECT_EQ(text, std::wstring(reinterpret_cast<const wchar_t*>(expected.data()),
                                     expected.size() / sizeof(wchar_t)));
    }
}

TEST(QorWStringFormat, GrowsForLongTextsAndGivesUpOnEncodingErrors) {
    EXPECT_EQ(Qor_WString::format(L"%d %ls", 5, L"x"), L"5 x");
    // The result with its two brackets has 152 characters and must come back whole. Wide
    // formatting reports a buffer that is too small with the same negative value as an undecodable
    // byte, so growing the buffer needs a limit; past it the result is an empty text.
    const std::wstring longText(150, L'q');
    EXPECT_EQ(Qor_WString::format(L"<%ls>", longText.c_str()), L"<" + longText + L">");
    // A byte the C locale cannot decode: every size reports -1.
    EXPECT_EQ(Qor_WString::format(L"%s", "\xE9"), L"");
}

TEST(QorWStringOf, WideStreamRulesAndReading) {
    EXPECT_EQ(Qor_WString::WStringOf(65), L"65");
    // A wide stream has no character insertion for unsigned char: it writes the number.
    EXPECT_EQ(Qor_WString::WStringOf(static_cast<unsigned char>(65)), L"65");
    EXPECT_EQ(Qor_WString::WStringOf(18446744073709551615ull), L"18446744073709551615");
    EXPECT_EQ(Qor_WString::WStringOf(Qor_ProductCode(42)), L"42");
    EXPECT_EQ(Qor_WString::WStringOf(Qor_ProductCode(-2)), L"-2");
    EXPECT_EQ(Qor_WString::WStringOf(static_cast<Qor_DeviceTypeId>(3)), L"3");
    Qor_WString text;
    // The manipulator is applied to the stream before the number, so 255 = 15 * 16 + 15 is written
    // as two hex digits without a prefix.
    Qor_StringOf(255u, text, std::hex);
    EXPECT_EQ(text, L"ff");

    int value = -1;
    // Leading blanks are skipped and reading stops at the 'x'. Success therefore means that a
    // number was found, not that the whole text was used.
    EXPECT_TRUE(Qor_WString(L" 42x").to(value));
    EXPECT_EQ(value, 42);
    unsigned int hex = 0;
    EXPECT_TRUE(Qor_WString(L"ff").to(hex, std::hex));
    EXPECT_EQ(hex, 255u);
    EXPECT_FALSE(Qor_WString(L"zz").to(value));
    // A failed stream extraction stores zero, so the 42 read earlier is lost; a caller cannot
    // count on its old value.
    EXPECT_EQ(value, 0);
}

}  // namespace
