// What remote control reads from devices: scene-status entries and show maps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControlUnsized.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetShowMap.h"
#include "fuzz/RemoteControlFuzzOne.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Report = Qor_RemoteControlInterface::StatusReport;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A fixture file, checked by xmllint where it is installed.
Bytes checkedMap(const std::string& text) {
    // Where xmllint is missing the text goes through unchecked. A fixture it refuses fails the
    // test through EXPECT_TRUE, but its bytes are still returned, so the caller's own checks run
    // as well.
    if (toolAvailable("xmllint")) {
        Qor_ToolRunner::TempDir dir;
        Qor_ToolRunner::writeFile(dir.file("map.xml"), bytesOf(text));
        bool ok = false;
        runTool("xmllint --noout " + dir.file("map.xml") + " 2>&1", &ok);
        EXPECT_TRUE(ok) << text;
    }
    return bytesOf(text);
}

}  // namespace

TEST(QorOrbNetRemoteData, SceneStatusEntries) {
    struct Case {
        uint8_t count;
        Bytes data;
        bool ok;
        size_t pairs;
    };
    // Widths count the value bytes after the tag byte, so the ten entries of the second case take
    // 35 bytes. In {10, 0, 5} tag 10 uses up one of the two counted entries without giving a pair,
    // and 0, 5 gives the other. In {0, 1, 3, 1, 2} tag 3 needs six bytes and finds two, which
    // leaves only the pair of tag 0.
    const Case cases[] = {
        {0, {}, true, 0},
        // Every tag with its width: 1 2 2 6 1 2 3 4 2 2.
        {10,
         {0, 1, 1, 2, 0, 2, 3, 0, 3, 1, 2, 3, 4, 5, 6, 4, 9, 5,
          1, 0, 6, 1, 2, 3, 7, 1, 2, 3, 4, 8, 1, 0, 9, 2, 0},
         true,
         10},
        // Two entries of tag 7 give two pairs.
        {2, {7, 0, 0, 1, 2, 7, 1, 0, 3, 4}, true, 2},
        // Tags above 9 are only their own byte.
        {2, {10, 0, 5}, true, 1},
        // A count above the entries stops at the data's end.
        {5, {0, 1}, true, 1},
        // A value past the data: refused, the entries before it kept.
        {2, {0, 1, 3, 1, 2}, false, 1},
        {1, {1}, false, 0},
    };
    for (const Case& c : cases) {
        Report report;
        EXPECT_EQ(c.ok, Qor_OrbNetRemoteControlUnsized::readSceneStatus(c.count, c.data, report))
            << int(c.count) << " " << c.data.size();
        // Checked for refused data too: the pairs read before the failing entry have to stay in
        // the report.
        EXPECT_EQ(c.pairs, report.size()) << int(c.count) << " " << c.data.size();
        if (!c.ok) {
            EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
        }
    }
    Report report;
    // Three entries back to back: tag 3 with six bytes, tag 4 with the byte 2, tag 6 with three
    // bytes. ASSERT stops the test on a refusal, because the lines below use what find returns
    // without comparing it with end.
    ASSERT_TRUE(Qor_OrbNetRemoteControlUnsized::readSceneStatus(
        3, {3, 1, 2, 3, 4, 5, 6, 4, 2, 6, 0xAA, 0xBB, 0xCC}, report));
    // Values are little-endian: the bytes 1 to 6 in order give 0x060504030201, and AA BB CC give
    // 0xCCBBAA.
    EXPECT_EQ(0x060504030201ull, report.find(3)->second.toUint64());
    // The byte is 2, so any reading that takes only 1 for true would fail here.
    EXPECT_TRUE(report.find(4)->second.toBool());
    EXPECT_EQ(0xCCBBAAu, report.find(6)->second.toUint32());

    // Data beyond what an 8-bit position reaches is not read.
    Bytes many;
    // Tag 1 with a two-byte value is three bytes, so 100 entries make 300 bytes. An 8-bit position
    // ends at 255, which is 85 entries, so the full count of 100 cannot be reached.
    for (int i = 0; i < 100; ++i) many.insert(many.end(), {1, 0, 0});
    // The report still holds the three entries from above; emptied, its size tells only of the
    // next call.
    report.clear();
    EXPECT_FALSE(Qor_OrbNetRemoteControlUnsized::readSceneStatus(100, many, report));
    EXPECT_LT(report.size(), 100u);
}

TEST(QorOrbNetRemoteData, ShowMapsOfBothKinds) {
    Qor_OrbNetShowMap::Zones zones;
    Qor_OrbNetShowMap::ZoneNames names;
    // Lists missing: false without an error of their own.
    const Bytes noZones = checkedMap(
        "<ShowMap><Scenes><item index=\"1\"><Scene name=\"A\" affectedZone=\"1\"/></item>"
        "</Scenes></ShowMap>");
    // The last error outlives the call that set it, so it is reset here; otherwise the check after
    // the parse could see an older one.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(Qor_OrbNetShowMap::parseNsa(noZones, zones, names));
    EXPECT_EQ(Qor_Error_NoError, Qor_Object::getLastError());
    const Bytes noPages = checkedMap(
        "<ShowMap><Scenes><item index=\"1\"><Scene name=\"A\" affectedPage=\"1\"/></item></Scenes>"
        "<Zones><item index=\"1\"><Zone name=\"Z\"/></item></Zones></ShowMap>");
    // The same bytes serve both parsers: the map has scenes and zones but no Pages list, which
    // parseSsa needs and parseNsa does not.
    EXPECT_FALSE(Qor_OrbNetShowMap::parseSsa(noPages, zones, names));
    EXPECT_TRUE(Qor_OrbNetShowMap::parseNsa(noPages, zones, names));
    EXPECT_TRUE(zones.empty()) << "an NSA scene names no page";

    // A page naming a zone that is not listed places its scenes nowhere.
    const Bytes ssa = checkedMap(
        "<ShowMap><Scenes><item index=\"1\"><Scene name=\"A\" affectedPage=\"1\"/></item>"
        "<item index=\"2\"><Scene name=\"B\" affectedPage=\"2\"/></item></Scenes>"
        "<Pages><item index=\"1\"><Page name=\"P\" affectedZone=\"3\"/></item>"
        "<item index=\"2\"><Page name=\"Q\" affectedZone=\"4\"/></item></Pages>"
        "<Zones><item index=\"3\"><Zone name=\"Z\"/></item></Zones></ShowMap>");
    // Scene A goes through page 1 to zone 3, which is listed. Scene B goes through page 2 to zone
    // 4, which is not, so zone 3 is the only one filled.
    ASSERT_TRUE(Qor_OrbNetShowMap::parseSsa(ssa, zones, names));
    ASSERT_EQ(1u, zones.size());
    EXPECT_EQ("A", zones[3][0].name);
    Qor_System::UuidRfc4122 uuid;
    // The map has no UUID element, so there is nothing to read, although its lists parse.
    EXPECT_FALSE(Qor_OrbNetShowMap::parseUuid(ssa, uuid));

    // Zones or pages sharing an index repeat their scenes; a forged map repeating them past
    // the map's bound would take hours and gigabytes: 28, nothing filled.
    const auto repeated = [](int scenes, int pages, int zones, bool ssa) {
        // Scenes get indexes of their own, while all pages and zones get index 0 and every scene
        // points at 0. Each scene therefore matches every page and every zone, and the placements
        // multiply.
        std::string map = "<ShowMap><Scenes>";
        for (int i = 0; i < scenes; ++i)
            map += std::string("<item index=\"") + std::to_string(i) + "\"><Scene name=\"s\" " +
                   (ssa ? "affectedPage" : "affectedZone") + "=\"0\"/></item>";
        map += "</Scenes><Pages>";
        for (int i = 0; i < pages; ++i)
            map += "<item index=\"0\"><Page name=\"p\" affectedZone=\"0\"/></item>";
        map += "</Pages><Zones>";
        for (int i = 0; i < zones; ++i) map += "<item index=\"0\"><Zone name=\"z\"/></item>";
        return bytesOf(map + "</Zones></ShowMap>");
    };
    zones.clear();
    ASSERT_TRUE(Qor_OrbNetShowMap::parseSsa(repeated(3, 2, 2, true), zones, names));
    // 3 scenes x 2 pages x 2 zones = 12. The NSA map below has no page step: 3 scenes x 2 zones =
    // 6.
    EXPECT_EQ(12u, zones[0].size()) << "each scene on each of its pages in each of their zones";
    zones.clear();
    ASSERT_TRUE(Qor_OrbNetShowMap::parseNsa(repeated(3, 0, 2, false), zones, names));
    EXPECT_EQ(6u, zones[0].size());
    for (const bool ssa : {false, true}) {
        zones.clear();
        names.clear();
        // Both kinds come to the same 2,000,000 placements: 2000 x 1000 pages x 1 zone, or 2000 x
        // 1000 zones. The input itself stays small; only the result would grow.
        const Bytes forged = ssa ? repeated(2000, 1000, 1, true) : repeated(2000, 0, 1000, false);
        EXPECT_FALSE(ssa ? Qor_OrbNetShowMap::parseSsa(forged, zones, names)
                         : Qor_OrbNetShowMap::parseNsa(forged, zones, names));
        // Unlike a missing list, which returns false and leaves the last error alone, this refusal
        // sets one.
        EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
        EXPECT_TRUE(zones.empty());
        EXPECT_TRUE(names.empty());
    }

    // Not a document, or one with a DTD: 28, nothing filled.
    for (const std::string& bad :
         {std::string("<ShowMap><Scenes>"), std::string(""), std::string("\xff\xfe<"),
          std::string(
              "<!DOCTYPE ShowMap [<!ENTITY z \"1\">]><ShowMap><Scenes/><Zones/></ShowMap>")}) {
        // Emptied before each input, so that anything found afterwards was put there by the
        // refused parse.
        zones.clear();
        names.clear();
        // The DTD case is well formed and has both lists parseNsa needs, so only its DOCTYPE can
        // be the reason for the refusal. The inputs skip checkedMap, since xmllint would fail the
        // broken ones.
        EXPECT_FALSE(Qor_OrbNetShowMap::parseNsa(bytesOf(bad), zones, names)) << bad;
        EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError()) << bad;
        EXPECT_TRUE(zones.empty());
    }
}

// Names are kept to 32 bytes, and a character those bytes would split is left out whole: a
// designer's long scene name stays a text.
TEST(QorOrbNetRemoteData, ShowMapNamesAreCutBetweenCharacters) {
    struct Case {
        std::string name, kept;
    };
    const std::string a31(31, 'a');
    // Lengths are UTF-8 bytes. 31 letters and a two-byte character make 33, so the character goes
    // and 31 bytes stay; with 30 letters it ends exactly at 32 and is kept. Eleven three-byte
    // characters make 33 bytes and are cut to ten, 30 bytes. A four-byte character fits after 28
    // letters, not after 29.
    const std::vector<Case> cases = {
        {std::string(32, 'a'), std::string(32, 'a')},
        {std::string(40, 'a'), std::string(32, 'a')},
        {a31 + "\u00e9", a31},
        {std::string(30, 'a') + "\u00e9", std::string(30, 'a') + "\u00e9"},
        {"\u821e\u53f0\u821e\u53f0\u821e\u53f0\u821e\u53f0\u821e\u53f0\u821e",
         "\u821e\u53f0\u821e\u53f0\u821e\u53f0\u821e\u53f0\u821e\u53f0"},
        {std::string(29, 'a') + "\U0001F3AD", std::string(29, 'a')},
        {std::string(28, 'a') + "\U0001F3AD", std::string(28, 'a') + "\U0001F3AD"},
        {"e\u0301", "e\u0301"},
    };
    for (const auto& c : cases) {
        Qor_OrbNetShowMap::Zones zones;
        Qor_OrbNetShowMap::ZoneNames names;
        // The name is used for the scene and for its zone, so one map checks the cut in both
        // results.
        const Bytes map = checkedMap(
            "<ShowMap><Scenes><item index=\"4\"><Scene name=\"" + c.name +
            "\" affectedZone=\"1\"/></item></Scenes><Zones><item index=\"1\"><Zone name=\"" +
            c.name + "\"/></item></Zones></ShowMap>");
        ASSERT_TRUE(Qor_OrbNetShowMap::parseNsa(map, zones, names)) << c.name;
        // Has to stop the test on failure, as the next line reads element 0.
        ASSERT_EQ(1u, zones[1].size()) << c.name;
        EXPECT_EQ(c.kept, zones[1][0].name) << c.name;
        EXPECT_EQ(c.kept, names[1]) << c.name;
    }
}

// The fuzz entries over mutated maps and entries, a bounded number of them.
TEST(QorOrbNetRemoteData, FuzzEntriesOverGeneratedInputs) {
    // The scene names both a zone and a page, and every list is there, so the unedited map is
    // complete for either kind.
    const std::string map =
        "<?xml version=\"1.0\"?><ShowMap><UUID>12345678-9ABC-DEF0-1234-56789ABCDEF0</UUID>"
        "<Scenes><item index=\"1\"><Scene name=\"A\" affectedZone=\"1\" affectedPage=\"2\"/>"
        "</item></Scenes><Pages><item index=\"2\"><Page name=\"P\" affectedZone=\"1\"/></item>"
        "</Pages><Zones><item index=\"1\"><Zone name=\"Z\"/></item></Zones></ShowMap>";
    const Bytes entries = {4, 0, 1, 3, 1, 2, 3, 4, 5, 6, 7, 0, 0, 10, 11, 9, 1, 0};
    // A fixed seed gives the same inputs on every run, so a failing round can be repeated.
    std::mt19937 random(20261227);
    for (int round = 0; round < 2000; ++round) {
        // Each round starts from a fresh copy, so edits do not pile up: odd rounds take the map,
        // even ones the entries, 1000 of each.
        Bytes input = round % 2 ? bytesOf(map) : entries;
        const int edits = 1 + int(random() % 4);
        // A cut at position 0 empties the input. The loop must then end, because the modulo by its
        // size would divide by zero.
        for (int i = 0; i < edits && !input.empty(); ++i) {
            const size_t at = random() % input.size();
            switch (random() % 3) {
                case 0:
                    input[at] = uint8_t(random());
                    break;
                case 1:
                    input.resize(at);
                    break;
                default:
                    input.insert(input.begin() + long(at), uint8_t(random()));
                    break;
            }
        }
        // Nothing is expected of the outcome: a round passes when the call returns. The input may
        // be empty by now.
        if (round % 2)
            showMapFuzzOne(input.data(), input.size());
        else
            sceneStatusFuzzOne(input.data(), input.size());
    }
}
