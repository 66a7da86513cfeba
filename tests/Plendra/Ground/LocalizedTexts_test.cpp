/*
 * Checks the table of translatable texts from three sides: its size and lookups, its agreement
 * with what Qt's lupdate extracts from the table's source, and the hook through which a translator
 * is asked. The translator is shared state, so the last test takes its own away again; the first
 * test relies on none being installed.
 */
#include "Ground/LocalizedTexts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Plendra/Shell/RunCommand.h"

using namespace Plendra;

namespace {
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

TEST(LocalizedTexts, WithoutATranslationEveryTextIsItsKeyAndOneStringPerKey) {
    EXPECT_EQ(textTable().size(), 159u);
    // The set compares contents, so a key entered twice would bring the count below 159.
    std::set<std::string> keys;
    for (const auto& e : textTable()) keys.insert(e.key);
    EXPECT_EQ(keys.size(), 159u) << "\"Ok\" and \"OK\" are two entries";
    EXPECT_TRUE(keys.count("Ok") && keys.count("OK"));
    for (const char* key : {"Play & Write", "tips", "No. of fixtures", "Cancel"})
        EXPECT_EQ(localizedText(key), key);
    // Looked up once, and the same string for every reader on every thread.
    const std::string* first = &localizedText("Edit Name");
    const std::string* other = nullptr;
    // The join makes sure the other thread has written the pointer before it is compared.
    std::thread([&] { other = &localizedText("Edit Name"); }).join();
    EXPECT_EQ(first, other);
}

TEST(LocalizedTexts, TheTranslationToolFindsExactlyTheTableWithItsNotes) {
    const std::string lupdate = std::filesystem::exists("/usr/lib/qt6/bin/lupdate")
                                    ? "/usr/lib/qt6/bin/lupdate"
                                    : "lupdate";
    // The process id keeps test runs going on at once out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("plendra-texts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto ts = dir / "texts.ts";
    ShellTest::runCommand(lupdate +
                          " -silent " QOR_SOURCE_DIR "/Plendra/Ground/LocalizedTextTable.cpp -ts " +
                          ts.string() + " 2>&1");
    // The shell passes the program in single quotes, so the Python inside uses only double ones.
    const std::string found = ShellTest::runCommand(
        "python3 -c 'import sys,xml.etree.ElementTree as E\n"
        "for m in E.parse(sys.argv[1]).iter(\"message\"):\n"
        " print(m.findtext(\"source\")+\"\\t\"+(m.findtext(\"extracomment\") or \"\"))' " +
        ts.string());
    std::filesystem::remove_all(dir);
    // Multisets, unlike sets, also show an entry found twice.
    std::multiset<std::string> expected, got;
    for (const auto& e : textTable())
        expected.insert(std::string(e.key) + "\t" + trimmed(e.comment));
    std::istringstream lines(found);
    for (std::string line; std::getline(lines, line);) got.insert(line);
    EXPECT_EQ(got.size(), 159u);
    EXPECT_EQ(got, expected);
}

TEST(LocalizedTexts, AnInstalledTranslatorIsAskedWithTheNote) {
    std::vector<std::string> asked;
    setTextTranslator([&](const char* key, const char* note) {
        asked.push_back(std::string(key) + "|" + note);
        return std::string("x");
    });
    EXPECT_EQ(lookUpText("Refresh", "note"), "x");
    // The lambda refers to a local list, so it must be gone before the test returns.
    setTextTranslator(nullptr);
    EXPECT_EQ(lookUpText("Refresh"), "Refresh");
    EXPECT_EQ(asked, std::vector<std::string>{"Refresh|note"});
}
