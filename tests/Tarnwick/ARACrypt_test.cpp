#include "Tarnwick/ARACrypt.h"

#include <gtest/gtest.h>

#include <string>

#include "Tarnwick/TarnwickSettings.h"

using Tarnwick::ARACrypt;

namespace {

std::string transform(const std::string& key, const std::string& text) {
    return ARACrypt().transformString(key, text);
}

std::string allNonZeroBytes() {
    std::string text;
    for (int round = 0; round < 8; ++round) {
        for (int b = 1; b < 256; ++b) text += static_cast<char>(b);
    }
    return text;
}

}  // namespace

TEST(ARACrypt, IsItsOwnInverseAndNeverProducesZero) {
    // 2040 bytes over every non-zero value: some of them meet their own
    // keystream byte, which must survive the round trip.
    const std::string text = allNonZeroBytes();
    for (const std::string key : {"", "Quillberry-Tasmoke", "NilMarshOak", "k", "\x90\xff"}) {
        std::string once = transform(key, text);
        ASSERT_EQ(once.size(), text.size());
        EXPECT_EQ(once.find('\0'), std::string::npos);
        EXPECT_EQ(transform(key, once), text) << key;
    }
    // A byte equal to its keystream byte is left as it is.
    ARACrypt probe;
    probe.setKey("key");
    uint8_t keystream = probe.transformChar(0x00);  // 0 ^ k == k
    ARACrypt again;
    EXPECT_EQ(again.transformString("key", std::string(1, static_cast<char>(keystream))),
              std::string(1, static_cast<char>(keystream)));
}

TEST(ARACrypt, KeyStretchingToTwelveBytes) {
    const std::string text = "<TOVFILE TYPE=\"FYXLIBRARY\"></TOVFILE>";
    // Empty key and the default key.
    EXPECT_EQ(transform("", text), transform(Tarnwick::TarnwickSettings::defaultCipherKey(), text));
    EXPECT_EQ(transform("", text), transform("QW!Ek4$'%r^Z", text));
    // Only the first 12 bytes count.
    EXPECT_EQ(transform("Quillberry-T", text), transform("Quillberry-Tasmoke", text));
    EXPECT_NE(transform("Quillberry-", text), transform("Quillberry-Tasmoke", text));
    // A short key repeats from its first byte: five bytes twice, then two.
    EXPECT_EQ(transform("abcde", text), transform("abcdeabcdeab", text));
    EXPECT_EQ(transform("x", text), transform("xxxxxxxxxxxx", text));
}

TEST(ARACrypt, HighSeedBytesAreSignExtended) {
    ARACrypt cipher;
    // 0x90 in the second place of group A turns the byte before it to 0xFF.
    cipher.setKey(
        "a\x90"
        "cdefghijkl");
    EXPECT_EQ(cipher.registerA(), 0xFF906364u);
    EXPECT_EQ(cipher.registerB(), 0x65666768u);
    EXPECT_EQ(cipher.registerC(), 0x696A6B6Cu);
    // In the fourth place it fills the whole group; in the first it keeps its bits.
    cipher.setKey("abcdefg\x80ijkl");
    EXPECT_EQ(cipher.registerB(), 0xFFFFFF80u);
    cipher.setKey("abcdefgh\xF0jkl");
    EXPECT_EQ(cipher.registerC(), 0xF06A6B6Cu);
    // Whatever the registers held before plays no part.
    EXPECT_EQ(transform("a\x90"
                        "cdefghijkl",
                        "text"),
              transform("\xFF\x90"
                        "cdefghijkl",
                        "text"));
}

TEST(ARACrypt, KnownKeystream) {
    // Values from an independent reference written from the format's rules.
    ARACrypt fresh;  // no key set: the start values of the registers
    EXPECT_EQ(fresh.transformChar(0x41), 0xBF);
    EXPECT_EQ(fresh.transformChar(0x41), 0xB9);
    EXPECT_EQ(fresh.transformChar(0x41), 0x43);
    EXPECT_EQ(fresh.transformChar(0x41), 0x08);

    ARACrypt cipher;
    std::string out = cipher.transformString("Quillberry-Tasmoke", "<TOVFILE>");
    const unsigned char expected[] = {0x26, 0x36, 0x68, 0x54, 0xa1, 0x4f, 0x36, 0x5e, 0xa2};
    ASSERT_EQ(out.size(), sizeof expected);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(out[i]), expected[i]);
    // Every call starts the keystream again.
    cipher.transformChar(1);
    EXPECT_EQ(cipher.transformString("Quillberry-Tasmoke", "<TOVFILE>"), out);
    EXPECT_TRUE(cipher.transformString("key", "").empty());
}
