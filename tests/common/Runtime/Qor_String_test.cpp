/*
 * Fixes the exact results of the string helpers: Base64 and hex, URI escaping, splitting,
 * printable views, formatting, and conversion between values and text. Most tests run a table of
 * inputs and expected outputs, with the awkward inputs next to the normal ones. One compares
 * Base64 with the basenc tool and is skipped where that is not installed. The decoders report no
 * error for bad input but return what they read before it, so callers cannot tell cut text from
 * complete text by the result alone.
 */
#include "Runtime/Qor_String.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ObjectModel/Qor_DeviceTypeId.h"
#include "Runtime/Qor_Types.h"
#include "StandAlone/fyxChannelType.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the characters as unsigned bytes. A literal passed here ends at its first zero byte, so
// data containing zeros has to be written as Bytes directly.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// RFC 4648 section 10; none of them uses the two characters where base64url differs.
TEST(QorStringBase64, Rfc4648VectorsBothWaysInBothAlphabets) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
    };
    // The inputs cover each remainder of the length divided by 3: "f" leaves one byte and gets two
    // "=", "fo" leaves two and gets one, "foo" leaves none and gets no padding. The URL form is
    // padded as well.
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Qor_String_Base64Of(bytesOf(plain)), encoded) << plain;
        EXPECT_EQ(Qor_String_Base64UrlOf(bytesOf(plain)), encoded) << plain;
        EXPECT_EQ(Qor_String_Base64_To(encoded), bytesOf(plain)) << encoded;
        EXPECT_EQ(Qor_String_Base64Url_To(encoded), bytesOf(plain)) << encoded;
    }
}

TEST(QorStringBase64, AlphabetsDifferOnlyInIndexes62And63) {
    // The 16 bits of FB FF split into 111110, 111111 and 1111 filled up with 00, which are the
    // indexes 62, 63 and 60. The first two differ between the alphabets, and 60 is "8" in both.
    const Bytes high = {0xFB, 0xFF};
    EXPECT_EQ(Qor_String_Base64Of(high), "+/8=");
    EXPECT_EQ(Qor_String_Base64UrlOf(high.data(), high.size()), "-_8=");
    EXPECT_EQ(Qor_String_Base64_To("+/8="), high);
    EXPECT_EQ(Qor_String_Base64Url_To("-_8="), high);
    // Each decoder stops at the other alphabet's characters.
    EXPECT_TRUE(Qor_String_Base64_To("-_8=").empty());
    EXPECT_TRUE(Qor_String_Base64Url_To("+/8=").empty());
    EXPECT_TRUE(is_base64('+') && is_base64('/') && !is_base64('-') && !is_base64('_'));
    EXPECT_TRUE(is_base64url('-') && is_base64url('_') && !is_base64url('+'));
    // Padding belongs to neither alphabet, so the decoders end at "=" just as they do at a foreign
    // character.
    EXPECT_FALSE(is_base64('=') || is_base64url('=') || is_base64(0xC3));
}

// Each character carries 6 bits and only full bytes are returned. "YQ" has 12 bits, giving one
// byte with 4 bits dropped, and "Y" has too few for a byte. In "YW=Jj" reading ends at "=", so the
// 12 bits of "YW" give "a" and "Jj" is lost.
TEST(QorStringBase64, DecodingStopsAtTheFirstCharacterItDoesNotAccept) {
    const std::pair<const char*, const char*> cases[] = {
        {"YQ", "a"},            // missing padding
        {"YWI", "ab"},          // missing padding
        {"Y", ""},              // a lone character gives no byte
        {"YWJj\nZGVm", "abc"},  // inner line break
        {"YW=Jj", "a"},         // nothing after "=" is read
        {"Zm9v YmFy", "foo"},   // blank
        {"Zm9v*", "foo"},
    };
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(Qor_String_Base64_To(text), bytesOf(plain)) << text;
        EXPECT_EQ(Qor_String_Base64Url_To(text), bytesOf(plain)) << text;
    }
}

// basenc (coreutils) on random blocks of every length class, both alphabets, both ways.
TEST(QorStringBase64, AgreesWithBasencOnRandomBytes) {
    bool present = false;
    runTool("basenc --version >/dev/null 2>&1", &present);
    if (!present) GTEST_SKIP() << "basenc not installed";
    Qor_ToolRunner::TempDir dir;
    const std::string file = dir.file("in.bin");
    // The lengths cover all three remainders modulo 3, in short and longer blocks: 31, 32 and 33
    // leave 1, 2 and 0.
    for (size_t length : {1u, 2u, 3u, 4u, 5u, 31u, 32u, 33u, 100u, 257u}) {
        const Bytes data = Qor_ToolRunner::randomBytes(length, static_cast<uint32_t>(length));
        Qor_ToolRunner::writeFile(file, data);
        bool ok = false;
        // Without -w0 basenc breaks its output into lines of 76 characters. The 136 characters for
        // 100 bytes would then differ from the library's single line, and decoding would stop at
        // the break.
        const std::string b64 = runTool("basenc --base64 -w0 " + file, &ok);
        ASSERT_TRUE(ok);
        const std::string url = runTool("basenc --base64url -w0 " + file, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(Qor_String_Base64Of(data), b64) << length;
        EXPECT_EQ(Qor_String_Base64UrlOf(data), url) << length;
        EXPECT_EQ(Qor_String_Base64_To(b64), data) << length;
        EXPECT_EQ(Qor_String_Base64Url_To(url), data) << length;
    }
}

// The separator follows every byte, the last one included. Decoding does not skip separators:
// "ab:01" stops after AB, so only text made without one converts back in full. A lone last digit,
// as in "abc", is dropped.
TEST(QorStringHex, EncodesWithTrailingSeparatorAndDecodesLeadingPairs) {
    const Bytes bytes = {0xAB, 0x01};
    EXPECT_EQ(Qor_String_HexOf(bytes, ":"), "ab:01:");
    EXPECT_EQ(Qor_String_HexOf(bytes), "ab01");
    EXPECT_EQ(Qor_String_HexOf(bytes.data(), 0, ":"), "");
    const std::pair<const char*, Bytes> cases[] = {
        {"ab01z9", {0xAB, 0x01}},
        {"abc", {0xAB}},
        {"AbCd", {0xAB, 0xCD}},
        {"", {}},
        {"g0", {}},
        {"0", {}},
        {"ab:01", {0xAB}},
        {"ff00", {0xFF, 0x00}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Qor_String_HexTo(text), expected) << text;
}

// Even "-", ".", "_" and "~" are escaped, with capital hex digits, while decoding takes either
// case. A "%" without two hex digits after it is copied as it is: in "%%41" the first "%" stays
// and "%41" becomes "A". "+" is not turned into a blank.
TEST(QorStringUri, EscapesAllButLettersAndDigits) {
    EXPECT_EQ(UriEncode("a b-._~Z9"), "a%20b%2D%2E%5F%7EZ9");
    // The explicit length keeps the zero byte, at which a plain literal would end.
    EXPECT_EQ(UriEncode(std::string("\xFF\x00", 2)), "%FF%00");
    const std::pair<const char*, const char*> decodes[] = {
        {"%2d", "-"}, {"%2D", "-"}, {"%zz", "%zz"},   {"%2z", "%2z"}, {"ab%2", "ab%2"},
        {"a%", "a%"}, {"+", "+"},   {"%41%42", "AB"}, {"%%41", "%A"}, {"", ""},
    };
    for (const auto& [text, expected] : decodes) EXPECT_EQ(UriDecode(text), expected) << text;
    // Runs each of the 256 byte values through both directions, including zero, "%" and bytes
    // above 127.
    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    EXPECT_EQ(UriDecode(UriEncode(every)), every);
}

// A separator ends a piece and does not start a new one, so "a,b," gives two pieces and "," gives
// one empty piece. Empty pieces at the front or in the middle are kept, and empty text gives none.
TEST(QorStringSplit, GetlineRules) {
    using Pieces = std::vector<std::string>;
    const std::pair<const char*, Pieces> cases[] = {
        {"a,b", {"a", "b"}},  {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}}, {"", {}},
        {",a", {"", "a"}},    {",", {""}},
    };
    for (const auto& [text, pieces] : cases) EXPECT_EQ(Qor_String_Split(text, ','), pieces) << text;
}

// The first flag decides what passes unchanged: codes 0 to 127 if true, only 32 to 126 if false.
// Other bytes become "#" and their decimal value, or vanish if the second flag is true. A "#" in
// the result can therefore also be an ordinary character of the input.
TEST(QorStringAscii, PrintableViewOfBytes) {
    const Bytes bytes = {0x41, 0x00, 0xC8};
    EXPECT_EQ(Qor_AsciiStringOf(bytes, false, true), "A");
    EXPECT_EQ(Qor_AsciiStringOf(bytes, false, false), "A#0#200");
    // The length 6 counts "A", the zero byte and "#200", since the zero passes through unescaped
    // here.
    EXPECT_EQ(Qor_AsciiStringOf(bytes, true, false), std::string("A\0#200", 6));
    EXPECT_EQ(Qor_AsciiStringOf(Bytes{0x7F, 0x1F, 0x20, 0x7E}, false), "#127#31 ~");
    EXPECT_EQ(Qor_AsciiStringOf(Bytes{0x7F, 0x80}, true), "\x7F#128");
    EXPECT_EQ(Qor_AsciiStringOf("A\0\xC8", 3, false, false), "A#0#200");
}

// The texts run from a few characters through 99 and 152 to 3 MiB, and none may be cut. An
// encoding error returns an empty string, which a caller cannot tell from a text that is really
// empty.
TEST(QorStringFormat, GrowsForLongTextsAndGivesUpOnEncodingErrors) {
    EXPECT_EQ(Qor_String_format("%d-%s-%02x", 7, "x", 10), "7-x-0a");
    const std::string longText(150, 'q');
    EXPECT_EQ(Qor_String_format("<%s>", longText.c_str()), "<" + longText + ">");
    EXPECT_EQ(Qor_String_format("%s", std::string(99, 'z').c_str()), std::string(99, 'z'));
    // The bound on retries does not cut texts whose length the formatter reports.
    const std::string big(3u << 20, 'b');
    EXPECT_EQ(Qor_String_format("%s", big.c_str()), big);
    // A wide character the C locale cannot encode: the formatter reports -1 whatever the size.
    EXPECT_EQ(Qor_String_format("%ls", L"\u00e9"), "");
}

TEST(QorStringMisc, ExtractEndsWithAndBytes) {
    int number = 0;
    // Eight characters hold the 7 that "%7s" allows and the closing zero. A wider limit in the
    // format would write past the array.
    char word[8] = {};
    EXPECT_EQ(Qor_String_Extract("12 ab", "%d %7s", &number, word), 2);
    EXPECT_EQ(number, 12);
    EXPECT_STREQ(word, "ab");
    EXPECT_EQ(Qor_String_Extract("x", "%d", &number), 0);
    EXPECT_TRUE(ends_with("file.bin", ".bin"));
    EXPECT_TRUE(ends_with("file.bin", ""));
    EXPECT_TRUE(ends_with("", ""));
    // A suffix longer than the text must give false and not reach before its start.
    EXPECT_FALSE(ends_with("bin", ".bin"));
    EXPECT_FALSE(ends_with("file.bin", ".BIN"));
    EXPECT_EQ(Qor_StringToByteArray(std::string("a\0\xFF", 3)), (Bytes{'a', 0, 0xFF}));
    EXPECT_TRUE(Qor_EmptyByteArray.empty());
}

// Each call replaces the text and does not append to it. Character-like types, among them Qor_WoM
// and Qor_Month, give the character, so 65 becomes "A", while the other two enums give their
// number. Doubles keep six significant digits, so 1234567.0 loses its last one.
TEST(QorStringOf, FollowsTheStreamRulesOfEachType) {
    std::string text;
    const auto of = [&text](const auto& value) {
        Qor_StringOf(value, text);
        return text;
    };
    EXPECT_EQ(of(static_cast<unsigned char>(65)), "A");
    EXPECT_EQ(of(65), "65");
    EXPECT_EQ(of(-5L), "-5");
    EXPECT_EQ(of(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(of(18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(of(0.1), "0.1");
    EXPECT_EQ(of(1234567.0), "1.23457e+06");
    EXPECT_EQ(of(1e-7), "1e-07");
    EXPECT_EQ(of(std::string("as is")), "as is");
    EXPECT_EQ(of(static_cast<Qor_WoM>(65)), "A");
    EXPECT_EQ(of(static_cast<Qor_Month>(66)), "B");
    EXPECT_EQ(of(fyxChannelType_RED), "25");
    EXPECT_EQ(of(static_cast<Qor_DeviceTypeId>(3)), "3");
    Qor_StringOf(255u, text, std::hex);
    EXPECT_EQ(text, "ff");
    // Hex output shows the 32-bit two's complement of a negative int: 2^32 - 10 is fffffff6, with
    // no minus sign.
    Qor_StringOf(-10, text, std::hex);
    EXPECT_EQ(text, "fffffff6");
    Qor_StringOf(255u, text, std::dec);
    EXPECT_EQ(text, "255");
}

// Leading blanks are skipped and reading ends at the first character that does not fit, so "
// 42abc" succeeds with 42 and the rest is ignored. A failure still overwrites the target, with 0
// for text that is no number and the type's largest value on overflow.
TEST(QorStringTo, OneFormattedExtraction) {
    int i = -1;
    EXPECT_TRUE(Qor_StringTo("  42abc", i, std::dec));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(Qor_StringTo("abc", i, std::dec));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(Qor_StringTo("99999999999", i, std::dec));
    EXPECT_EQ(i, INT_MAX);
    unsigned int u = 0;
    EXPECT_TRUE(Qor_StringTo("ff", u, std::hex));
    EXPECT_EQ(u, 255u);
    // An unsigned char receives one character, not a number: "12" gives '1', whose code is 49, and
    // the "2" stays unread.
    unsigned char c = 7;
    EXPECT_TRUE(Qor_StringTo("12", c, std::dec));
    EXPECT_EQ(c, '1');
    c = 7;
    // Resetting c to 7 beforehand shows that a failure on empty text really stores 0.
    EXPECT_FALSE(Qor_StringTo("", c, std::dec));
    EXPECT_EQ(c, 0);
    double d = 0;
    EXPECT_TRUE(Qor_StringTo("1.5e3x", d, std::dec));
    EXPECT_EQ(d, 1500.0);
    unsigned short s = 0;
    // 70000 exceeds the 16-bit maximum, so the result is held at 65535 and does not wrap round to
    // 4464.
    EXPECT_FALSE(Qor_StringTo("70000", s, std::dec));
    EXPECT_EQ(s, 65535);
}

}  // namespace
