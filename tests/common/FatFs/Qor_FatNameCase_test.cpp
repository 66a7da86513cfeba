// The case folding FAT directories compare long names with.
#include "FatFs/Qor_FatNameCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(FatNameCase, UpperCaseOfUnits) {
    const std::pair<uint16_t, uint16_t> cases[] = {
        {'a', 'A'},       {'z', 'Z'},       {'A', 'A'},       {'{', '{'}, {0x00E9, 0x00C9},  // é
        {0x00F7, 0x00F7},  // ÷ lies between the small letters and stays
        {0x00FF, 0x0178},  // ÿ
        {0x00DF, 0x00DF},  // ß: no one-unit capital
        {0x0101, 0x0100}, {0x0100, 0x0100}, {0x012F, 0x012E},  // ā, Ā, į (a range of pairs)
        {0x03C9, 0x03A9}, {0x03C2, 0x03A3},                    // ω, final ς
        {0x0434, 0x0414}, {0x0450, 0x0400},                    // д, ѐ
        {0x1F80, 0x1F88},  // ᾀ: the simple mapping, not the two-letter one
        {0xFF41, 0xFF21},  // fullwidth a
        {0xD801, 0xD801}, {0xFFFF, 0xFFFF}};
    for (const auto& [unit, upper] : cases)
        EXPECT_EQ(Qor_FatNameCase::upper(unit), upper) << std::hex << unit;
}

TEST(FatNameCase, KeysAreTheSameWhateverTheProcessLocale) {
    const std::string names[][2] = {
        {"Logo.png", "LOGO.PNG"},
        {"caf\xC3\xA9.png", "CAF\xC3\x89.PNG"},
        {"logo.png. .", "Logo.png"},  // a FAT name drops trailing dots and blanks
        {"\xF0\x9F\x98\x80.bin", "\xF0\x9F\x98\x80.BIN"}};  // beyond the plane: unchanged
    const char* before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before ? before : "C";
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        for (const auto& pair : names)
            EXPECT_EQ(Qor_FatNameCase::key(pair[0]), Qor_FatNameCase::key(pair[1])) << pair[0];
        EXPECT_NE(Qor_FatNameCase::key("cafe.png"), Qor_FatNameCase::key("caf\xC3\xA9.png"));
        // Malformed bytes are kept apart, not read as letters.
        EXPECT_NE(Qor_FatNameCase::key("a\xE9.png"), Qor_FatNameCase::key("a\xC9.png"));
    }
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
