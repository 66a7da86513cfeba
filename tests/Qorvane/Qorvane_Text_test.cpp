/*
 * Checks how Qor_Text turns a device's wide name buffer into UTF-8 and how it repairs ill-formed
 * UTF-8. The names come from 256-word buffers, good and damaged, with the expected text beside
 * them. For the repair, Python is the reference: the same inputs go as hex into one script, and
 * its output is compared with sanitizeUtf8()'s results as one string, a line per input in the same
 * order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Qorvane/Qor_Text.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Qorvane::Qor_Text;

// The buffer starts zeroed, so a shorter text is followed by its terminator. 255 characters in 256
// words leave exactly one zero; a text of 256 or more would leave none.
std::vector<uint32_t> words(const std::u32string& text, size_t size = 256) {
    std::vector<uint32_t> buffer(size, 0);
    for (size_t i = 0; i < text.size() && i < size; ++i) buffer[i] = text[i];
    return buffer;
}

TEST(QorvaneText, DeviceNamesFromTheirWideBuffer) {
    const std::u32string longest(255, U'\u00e9');
    std::string longestUtf8;
    for (int i = 0; i < 255; ++i) longestUtf8 += "\xc3\xa9";
    struct Case {
        std::vector<uint32_t> buffer;
        std::string name;
    };
    // No zero in all 256 words, so the name has no end and the fallback is expected.
    std::vector<uint32_t> unterminated(256, U'x');
    std::vector<uint32_t> surrogate = words(U"Stage");
    // A lone surrogate here and a value one above the last code point, 0x10FFFF, below: one bad
    // word costs the whole name, and the readable letters are not kept.
    surrogate[2] = 0xD800;
    std::vector<uint32_t> tooLarge = words(U"Stage");
    tooLarge[0] = 0x110000;
    std::vector<uint32_t> afterZero = words(U"Ok");
    afterZero[5] = 0xFFFFFFFF;
    const Case cases[] = {
        {words(U""), ""},
        {words(U"Stage left"), "Stage left"},
        {words(U"B\u00fchne \u706f \U0001F3AD"), "B\xc3\xbchne \xe7\x81\xaf \xf0\x9f\x8e\xad"},
        {words(longest), longestUtf8},
        {unterminated, "Device"},
        {surrogate, "Device"},
        {tooLarge, "Device"},
        // Words after the end of the name are not looked at.
        {afterZero, "Ok"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, Qor_Text::deviceName(c.buffer.data()));
    // Each of the 255 letters takes two bytes, so 510 bytes must come out: the limit counts
    // characters, not bytes.
    EXPECT_EQ(255u * 2, Qor_Text::deviceName(words(longest).data()).size());
}

// Ill-formed UTF-8 becomes U+FFFD the way python3's decoder does it (one per maximal
// ill-formed prefix), checked on hand-made cases and on random bytes.
TEST(QorvaneText, IllFormedUtf8ReadsAsPythonReadsIt) {
    std::vector<std::string> inputs = {
        "plain",
        "\xc3\xa9t\xc3\xa9",
        "\xf0\x9f\x8e\xad",
        "\x80",
        "a\xbf\x80z",
        "\xc0\x80",
        "\xc1\xbf",
        "\xe0\x80\x80",
        "\xe0\xa0",
        "\xed\xa0\x80",
        "\xed\x9f\xbf",
        "\xef\xbf\xbf",
        "\xf0\x8f\xbf\xbf",
        "\xf4\x90\x80\x80",
        "\xf4\x8f\xbf\xbf",
        "\xf5\x80",
        "\xff\xfe",
        "\xe2\x82",
        "\xe2\x82x",
        "\xf0\x9f\x8e",
    };
    // The fixed seed gives the same 300 inputs on each run, so a failure can be repeated.
    std::mt19937 random(17);
    for (int i = 0; i < 300; ++i) {
        std::string bytes(1 + random() % 12, '\0');
        for (char& c : bytes) {
            // Mixes continuation bytes 0x80 to 0xBF, bytes from 0xC0 up, printable ASCII 0x20 to
            // 0x7E and bytes of the full range, so that broken sequences stand beside valid text.
            const uint32_t pick = random() % 4;
            c = static_cast<char>(pick == 0   ? 0x80 + random() % 0x40
                                  : pick == 1 ? 0xC0 + random() % 0x40
                                  : pick == 2 ? 0x20 + random() % 0x5F
                                              : random() % 256);
            if (c == 0) c = 'z';
        }
        inputs.push_back(bytes);
    }
    // Hex keeps quotes, backslashes and ill-formed bytes out of the script's own text.
    std::string script = "cases = [\n";
    for (const std::string& input : inputs)
        script +=
            "    '" +
            Qor_ToolRunner::toHex(reinterpret_cast<const uint8_t*>(input.data()), input.size()) +
            "',\n";
    script +=
        "]\nfor c in cases:\n"
        "    print(bytes.fromhex(c).decode('utf-8', 'replace').encode('utf-8').hex())\n";
    Qor_ToolRunner::TempDir dir;
    bool ok = false;
    const std::string expected = Qor_ToolRunner::runPython(dir.path(), script, &ok);
    ASSERT_TRUE(ok) << expected;
    std::string actual;
    for (const std::string& input : inputs) {
        const std::string clean = Qor_Text::sanitizeUtf8(input);
        // The line break matches the one print() adds in the script.
        actual +=
            Qor_ToolRunner::toHex(reinterpret_cast<const uint8_t*>(clean.data()), clean.size()) +
            "\n";
    }
    EXPECT_EQ(expected, actual);
}

}  // namespace
