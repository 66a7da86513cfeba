/*
 * Builds shows, zones and scenes in memory, exports them, and compares the result with hex
 * fixtures, with single bytes at fixed offsets, or with the files a writer received. Small cases
 * export one object to a byte vector; the later ones run a whole show through a writer and look at
 * file names, order, progress and refusals. Two kinds of state outlive a single call: the static
 * last error, which several checks reset before provoking a refusal, and the installed rule
 * support and legacy writer, which helper objects swap in for the length of a scope. Multi-byte
 * fields are read back low byte first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "StandAlone/Nsa/Qor_NsaLegacyShowWriter.h"
#include "StandAlone/Qor_DirectoryWriter.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"
#include "StandAlone/Qor_TtEveryDaySpecificHour.h"
#include "common/StandAlone/Nsa/NsaShowTestSupport.h"
#include "support/ToolRun.h"

namespace {

std::string sourceDir() {
    // The environment variable wins over the path compiled in. One that is set but empty still
    // counts as set, so paths would then begin at "/tests".
    const char* dir = std::getenv("QOR_SOURCE_DIR");
    return dir ? dir : QOR_SOURCE_DIR;
}

// Joins the lines of a hex file into one string and converts it to bytes. A line is skipped only
// if it is empty or has '#' in its very first column, so a comment after the digits would end up
// in the hex. A file that cannot be opened yields no lines, and the check below then reports its
// name without ending the test.
std::vector<unsigned char> fixture(const std::string& name) {
    std::ifstream file(sourceDir() + "/tests/common/StandAlone/Nsa/fixtures/" + name);
    std::string line, hex;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#') hex += line;
    EXPECT_FALSE(hex.empty()) << name;
    return showTestBytes(hex);
}

std::string text(const Qor_WString& wide) { return wide.toUtf8String(); }

TEST(NsaZone, BlockExample) {
    ShowPtr show(new Qor_NsaShow(10));
    // The zone and the scenes below are created with new and handed to the show; the test does not
    // delete them itself.
    auto* zone = new Qor_NsaZone(show.get(), false);
    show->addZone(zone);
    for (unsigned c : {0u, 1u, 2u, 3u, 8u}) zone->setAffectedChannel(c, true);
    zone->setName(std::string("Red"));
    zone->setStartScene(Qor_StandAloneTypeAndConstants::SceneIndex(2));
    // Needs more than 16 bits on purpose: a field of that width would bring it back from the XML
    // as 0x2345.
    zone->setSynchronisationId(0x12345);
    zone->setSceneMergeMode(Qor_NsaZone::SceneMergeLtp);
    // Scenes are registered with the higher number first, and scene 3 has no zone, so the
    // comparison covers a zone whose scenes are neither in order nor the only ones in the show.
    for (unsigned n : {5u, 2u}) show->setScene(n, new Qor_NsaScene(show.get(), zone));
    show->setScene(3, new Qor_NsaScene(show.get(), nullptr));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(zone->exportToByteArray(bytes));
    EXPECT_EQ(showTestHex(bytes), showTestHex(fixture("zone_red.hex")));
    EXPECT_EQ(bytes.size(), 40u);

    // XML keeps the whole synchronisation id, and the channels.
    ShowTestDoc doc(showTestXmlText(zone->toXmlNode()));
    // Starts with every channel affected, unlike the zone that was saved, so the channel lists can
    // only match if reading the XML also switches channels 4 to 7 and 9 off.
    Qor_NsaZone back(show.get(), true);
    ASSERT_TRUE(back.fromXmlNode(doc.root()));
    EXPECT_EQ(back.getSynchronisationId(), 0x12345u);
    EXPECT_EQ(back.getAffectedChannels(), zone->getAffectedChannels());
    EXPECT_EQ(back.getStartScene(), 2);
}

TEST(NsaZone, XmlReading) {
    ShowPtr show(new Qor_NsaShow(12));
    // The second argument decides whether the channels begin as affected; true matters further
    // down, where the XML covers only part of them.
    Qor_NsaZone zone(show.get(), true);
    EXPECT_EQ(zone.getStartScene(), 0xFFFC);
    EXPECT_EQ(zone.getParamBitField(), 1);
    ShowTestDoc bq(
        "<zone type=\"NsaZone\"><name>Z\xc3\xa9</name><sceneMergeMode>na</sceneMergeMode>"
        "<affectedChannels enc=\"b64\">BQ==</affectedChannels></zone>");
    ASSERT_TRUE(zone.fromXmlNode(bq.root()));
    EXPECT_EQ(zone.getName(), L"Z\u00e9");
    EXPECT_EQ(zone.getSceneMergeMode(), Qor_NsaZone::OnlyOneScene);
    // "BQ==" is the single byte 0x05, bits 0 and 2, lowest bit first. It decides channels 0 to 7
    // only; channels 8 to 11 have no bits in the data and stay affected, as they were when the
    // zone was created.
    const std::vector<bool> expected = {true,  false, true, false, false, false,
                                        false, false, true, true,  true,  true};
    EXPECT_EQ(zone.getAffectedChannels(), expected);
    ShowTestDoc hex(
        "<zone type=\"NsaZone\"><affectedChannels enc=\"hex\">05</affectedChannels></zone>");
    // An encoding the reader does not know makes it fail and name the value, rather than fall back
    // to base64. The check after it shows that a missing type attribute is refused as well.
    EXPECT_FALSE(zone.fromXmlNode(hex.root()));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("invalid enc property hex"),
              std::string::npos);
    ShowTestDoc untyped("<zone/>");
    EXPECT_FALSE(zone.fromXmlNode(untyped.root()));
}

// A name over 254 UTF-8 bytes is cut at a character boundary, length field included.
TEST(NsaZone, LongUtf8NameCutOnCharacter) {
    ShowPtr show(new Qor_NsaShow(0));
    Qor_NsaZone zone(show.get(), true);
    zone.setName(Qor_WString(std::wstring(200, L'\u00e9')));  // 400 UTF-8 bytes
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(zone.exportToByteArray(bytes));
    EXPECT_EQ(bytes[10], 200);                   // Latin-1: one byte per character
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 254);  // 127 two-byte characters
    // The Latin-1 copy starts at 14 and takes 200 characters plus a terminator, so the UTF-8 copy
    // starts at 215. Its 254 bytes end with 0xA9, the second byte of the last character, and the
    // terminator follows.
    const size_t utf8At = 14 + 201;
    EXPECT_EQ(bytes[utf8At + 254], 0);
    EXPECT_EQ(bytes[utf8At + 253], 0xA9);
}

TEST(NsaSceneFile, HeaderAndRecords) {
    ShowPtr show(new Qor_NsaShow(12));
    auto* zone = new Qor_NsaZone(show.get(), false);
    show->addZone(zone);
    for (unsigned c = 3; c <= 10; ++c) zone->setAffectedChannel(c, true);
    auto* scene = new Qor_NsaScene(show.get(), zone);
    show->setScene(0, scene);
    scene->setName(std::string("Ab"));
    addTestStep(*scene, 100, 200, {0, 0, 0, 0, 0, 1, 0, 0, 2});
    addTestStep(*scene, 0, 40, {0, 0, 0, 0, 0, 3});
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(scene->exportToByteArray(bytes));
    EXPECT_EQ(showTestHex(bytes), showTestHex(fixture("scene_ab.hex")));
    EXPECT_EQ(scene->getExportFileName(3), "s0000003.nsa");

    // The same scene is exported again after losing its fade-in and its zone. The vector is
    // emptied first so that the offsets below count from the start of the new export.
    scene->setFadeIn(0);
    scene->setAffectedZone(nullptr);
    bytes.clear();
    ASSERT_TRUE(scene->exportToByteArray(bytes));
    EXPECT_EQ(bytes[4] & 0x10, 0);
    EXPECT_EQ(bytes[14], 0);
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 0xFFFF);
    EXPECT_EQ(bytes[22] | bytes[23] << 8, 0);
    // 60 is the 50-byte header plus the name "Ab" three times: 3 bytes of Latin-1 with terminator,
    // 4 bytes as two 16-bit words without one, 3 bytes of UTF-8 with terminator. Without a zone
    // each of the two steps takes just 6 bytes, although its levels are still set.
    EXPECT_EQ(bytes.size(), 60u + 2 * 6);
}

TEST(NsaSceneFile, StepTableAndLongNames) {
    ShowPtr show(new Qor_NsaShow(1));
    auto* scene = new Qor_NsaScene(show.get(), nullptr);
    show->setScene(0, scene);
    for (int k = 0; k < 130; ++k) addTestStep(*scene, 0, 10);
    // One entry for each full run of 64 steps, holding the running total. Each step adds 0 + 10,
    // so the entries are 64 * 10 = 640 and 128 * 10 = 1280; the last 2 of the 130 steps fill no
    // run and add no entry.
    EXPECT_EQ(scene->buildDmxStepFastOffsetTable(64), (std::vector<uint32_t>{640, 1280}));
    scene->setName(std::string(300, 'x'));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(scene->exportToByteArray(bytes));
    // The two counts have different limits: the Latin-1 name stops at 254 characters because its
    // terminator follows, while the 16-bit words have no terminator and may use all 255.
    EXPECT_EQ(bytes[46], 254);
    EXPECT_EQ(bytes[47], 255);
    // The count byte and the words written agree: 255 words, then the UTF-8 name.
    const size_t utf8At = 50 + 255 + 2 * 255;
    EXPECT_EQ(bytes[utf8At], 'x');
    // This is the high byte of the last 16-bit 'x', which sits directly before the UTF-8 copy.
    EXPECT_EQ(bytes[utf8At - 1], 0);

    for (int k = 0; k < 67; ++k) {
        // The caller frees the step, then takes it out of the scene. Between the two calls the
        // scene still holds the old pointer, so nothing may use its steps there.
        delete scene->getStep(0);
        scene->removeStep(0);
    }
    ASSERT_EQ(scene->getStepsCount(), 63u);
    scene->setName(std::string("Ab"));
    bytes.clear();
    ASSERT_TRUE(scene->exportToByteArray(bytes));
    // 63 steps are one short of a full run of 64, so there is no offset table. The steps then
    // begin right behind the names, at 50 + 3 + 4 + 3 = 60.
    EXPECT_EQ(bytes[30] | bytes[31] << 8, 0);
    EXPECT_EQ(bytes[34], 60);
}

// The loop count has 16 bits in the file, 0 meaning endless: a count past them is refused
// before any file is written, never wrapped into another count or into endless.
TEST(NsaSceneFile, LoopCountAtItsWidthAndPast) {
    ShowPtr show(new Qor_NsaShow(1));
    auto* scene = new Qor_NsaScene(show.get(), nullptr);
    show->setScene(0, scene);
    addTestStep(*scene, 0, 40, {5});
    for (unsigned loops : {1u, 0xFFFFu}) {
        scene->setLoopCount(loops);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(scene->exportToByteArray(bytes)) << loops;
        EXPECT_EQ(unsigned(bytes[6] | bytes[7] << 8), loops);
    }
    // Cut to 16 bits, these would read as 0 (endless), 1 and 65535, each of them a valid count in
    // the file, so a wrapped value could not be noticed later.
    for (unsigned loops : {0x10000u, 0x10001u, 0xFFFFFFFFu}) {
        scene->setLoopCount(loops);
        std::vector<unsigned char> bytes;
        // Resets the static error so that the code checked below must come from this export and
        // not from an earlier pass of the loop.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(scene->exportToByteArray(bytes)) << loops;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << loops;
        Qor_MemoryWriter writer;
        unsigned step = 0;
        EXPECT_FALSE(
            scene->writeTo(writer, 0, Qor_StandAloneTypeAndConstants::ShowVersion_Nsa, step, 1));
        EXPECT_TRUE(writer.getFiles().empty()) << loops;
    }
}

TEST(NsaSceneFile, SceneWithoutStepStillWritesItsFile) {
    ShowPtr show(new Qor_NsaShow(2));
    Qor_NsaScene scene(show.get(), nullptr);
    Qor_MemoryWriter writer;
    // The progress counter is passed by reference: the scene reports its file under index 4 and
    // leaves the counter at 5 for whatever is written next.
    unsigned step = 4;
    ASSERT_TRUE(scene.writeTo(writer, 7, Qor_StandAloneTypeAndConstants::ShowVersion_Nsa, step, 9));
    EXPECT_EQ(step, 5u);
    ASSERT_TRUE(writer.hasFile("s0000007.nsa"));
    // The header, then only the terminators of the empty Latin-1 and UTF-8 names; an empty name
    // has no 16-bit words.
    EXPECT_EQ(writer.getFile("s0000007.nsa").size(), 50u + 1 + 1);
    EXPECT_EQ(writer.getProgress().back().index, 4u);
}

// A show of one zone, one scene and the name "A".
ShowPtr smallShow() {
    // The scene belongs to no zone, and the default zone is added after it. One fixture is
    // compared with the bytes of exactly this show, so a change here means changing that fixture
    // too.
    ShowPtr show(new Qor_NsaShow(1));
    show->setName(std::string("A"));
    auto* scene = new Qor_NsaScene(show.get(), nullptr);
    addTestStep(*scene, 0, 40, {5});
    show->setScene(0, scene);
    show->addDefaultZone();
    return show;
}

TEST(NsaShowFile, ShowNsaExample) {
    ShowPtr show = smallShow();
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(show->exportParameterToByteArray(bytes));
    EXPECT_EQ(showTestHex(bytes), showTestHex(fixture("show_a.hex")));
}

TEST(NsaShowFile, NamesAndSceneLimit) {
    ShowPtr show(new Qor_NsaShow(0));
    show->setName(Qor_WString(std::wstring(300, L'\u00e4')));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(show->exportParameterToByteArray(bytes));
    EXPECT_EQ(bytes[14], 254);
    EXPECT_EQ(bytes[16] | bytes[17] << 8, 254);
    // A 24-byte fixed part, then both names with their terminators. The Latin-1 copy keeps 254
    // characters, while the UTF-8 copy reaches 254 bytes after 127 of them.
    EXPECT_EQ(bytes.size(), 24u + 255 + 255);

    ShowPtr many(new Qor_NsaShow(1));
    auto* scene = new Qor_NsaScene(many.get(), nullptr);
    // One scene object fills all 65532 numbers from 0 to 0xFFFB, which spares the test thousands
    // of allocations. The next number, 0xFFFC, is also what a new zone returns as its start scene,
    // so it cannot double as a scene number.
    for (unsigned n = 0; n < 0xFFFC; ++n) many->setScene(n, scene);
    bytes.clear();
    EXPECT_TRUE(many->exportParameterToByteArray(bytes));
    many->setScene(0xFFFC, scene);
    bytes.clear();
    EXPECT_FALSE(many->exportParameterToByteArray(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TooManyScenes);
    // The same pointer sits under every number, so it must leave the show before it is freed once
    // here.
    many->removeScene(scene);
    delete scene;
}

// "Show.nsa" counts the channels and zones in 16 bits, each channel's record and each zone's
// offset following: 65535 are told whole, one more is refused rather than told wrapped (65536
// as 0), and a whole write stops before any file.
TEST(NsaShowFile, ChannelAndZoneCountsAtTheirFieldAndPast) {
    for (unsigned channels : {65535u, 65536u, 70000u}) {
        ShowPtr show(new Qor_NsaShow(channels));
        std::vector<unsigned char> bytes;
        showTestClearError();
        EXPECT_EQ(show->exportParameterToByteArray(bytes), channels == 65535) << channels;
        if (channels == 65535) {
            EXPECT_EQ(bytes[4] | bytes[5] << 8, 65535);
        } else {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << channels;
        }
    }
    ShowPtr zoned(new Qor_NsaShow(1));
    auto* zone = new Qor_NsaZone(zoned.get(), true);
    // The zone list accepts the same pointer repeatedly, which reaches the limit with a single
    // object.
    for (unsigned z = 0; z < 0xFFFF; ++z) zoned->addZone(zone);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(zoned->exportParameterToByteArray(bytes));
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 65535);
    zoned->addZone(zone);
    bytes.clear();
    showTestClearError();
    EXPECT_FALSE(zoned->exportParameterToByteArray(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    Qor_MemoryWriter writer;
    unsigned step = 0;
    EXPECT_FALSE(zoned->writeShow(writer, nullptr, step, 10));
    EXPECT_TRUE(writer.getFiles().empty());
    while (zoned->getZonesCount()) zoned->removeZone(0);
    // Freed once, and only after the loop above has emptied the list of its 65536 copies of this
    // pointer.
    delete zone;
}

TEST(NsaShowFile, TriggersFile) {
    // Not used by name, yet needed: it is the installed rule support while it lives. Being
    // declared first, it is also destroyed last, after the shows that hold its rules.
    FakeTcaSupport rules;
    ShowPtr show(new Qor_NsaShow(1));
    std::vector<unsigned char> bytes;
    // With no rules the file is 25 bytes: 5 bytes of header, then five families of 4 bytes each, a
    // 16-bit offset and a 16-bit count, all zero.
    ASSERT_TRUE(show->exportTcaToByteArray(bytes));
    EXPECT_EQ(showTestHex(bytes),
              "04006400"
              "01" +
                  std::string(40, '0'));

    // The first argument picks the family. Family 0 has one 4-byte rule at 25 (0x19), so the two
    // rules of family 1 start at 29 (0x1d). Families without rules keep offset 0 and count 0.
    show->addTca(FakeTcaSupport::make(1, {0x02, 0x00, 0xA1, 0x00}));
    show->addTca(FakeTcaSupport::make(0, {0x02, 0x00, 0xB0, 0x00}));
    show->addTca(FakeTcaSupport::make(1, {0x02, 0x00, 0xA2, 0x00}));
    bytes.clear();
    ASSERT_TRUE(show->exportTcaToByteArray(bytes));
    // Port rule first at 25; the time rules behind it, in the order they were added.
    EXPECT_EQ(showTestHex(bytes),
              "0400640001"
              "19000100"
              "1d000200"
              "00000000"
              "00000000"
              "00000000"
              "0200b000"
              "0200a100"
              "0200a200");

    // A family starting past 65535 cannot be addressed: the write is refused.
    ShowPtr big(new Qor_NsaShow(1));
    // Family 0 begins at 25 and fills 70000 bytes, which would put family 2 at 70025.
    big->addTca(FakeTcaSupport::make(0, std::vector<unsigned char>(70000, 0)));
    big->addTca(FakeTcaSupport::make(2, {0, 0}));
    bytes.clear();
    EXPECT_FALSE(big->exportTcaToByteArray(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

TEST(NsaShowWrite, ProgressAndFileSet) {
    FakeNsaSpecification specification;
    ShowPtr show(new Qor_NsaShow(4));
    show->setZonesMergeMode(Qor_StandAloneTypeAndConstants::ZonesMerge_Ltp);
    for (int z = 0; z < 3; ++z) show->addZone(new Qor_NsaZone(show.get(), true));
    for (unsigned n = 0; n < 5; ++n) {
        auto* scene = new Qor_NsaScene(show.get(), show->getZone(n % 3));
        addTestStep(*scene, 10, 30, {1, 2, 3, 4});
        // Leaves gaps in the numbering: the scenes are 0, 2, 4, 6 and 8. File names keep these
        // numbers, while the count in the map is 5, the number of scenes.
        show->setScene(n * 2, scene);
    }
    show->getScene(2)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(6, 30));
    const std::vector<unsigned char> custom = {1, 2, 3};
    std::istringstream stream("stream file");
    // The show is given pointers to the data, so the vector and the stream have to live until the
    // write is over. "b.bin" is added first but written second, because custom files go out in
    // name order, ahead of the scenes.
    show->addCustomFile("b.bin", &custom);
    show->addCustomFile("a.txt", &stream, 0);
    EXPECT_EQ(show->getWriteShowMaxProgress(&specification), 17u);
    Qor_MemoryWriter writer;
    ASSERT_TRUE(show->writeShow(writer, &specification));
    const std::vector<std::string> order = {
        "a.txt",        "b.bin",        "s0000000.nsa", "s0000002.nsa", "s0000004.nsa",
        "s0000006.nsa", "s0000008.nsa", "show_map.xml", "Show.nsa",     "Triggers.nsa"};
    EXPECT_EQ(writer.getWriteOrder(), order);
    EXPECT_EQ(writer.getFile("b.bin"), custom);
    const auto& progress = writer.getProgress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().index, 0u);
    EXPECT_EQ(text(progress.front().text), "Writing a.txt");
    EXPECT_EQ(progress.back().index, 17u);
    EXPECT_EQ(progress.back().count, 17u);
    EXPECT_EQ(text(progress.back().text), "Done");

    // The map is XML another parser reads, with the scene count and the trigger.
    const auto& map = writer.getFile("show_map.xml");
    ShowTestDoc doc(std::string(map.begin(), map.end()));
    ASSERT_NE(doc.root(), nullptr);
    EXPECT_NE(std::string(map.begin(), map.end()).find("<Scenes count=\"5\">"), std::string::npos);
}

// One show written to a second device, or again after a failed write, takes its stream files
// whole each time, and leaves the caller's stream where it was.
TEST(NsaShowWrite, EveryWriteTakesTheWholeStreamFiles) {
    FakeNsaSpecification device;
    ShowPtr show = smallShow();
    std::istringstream unsized("stream file"), sized("0123456789");
    sized.seekg(2);
    // Size 0 means up to the end of the stream, a size of 5 means that many bytes from the current
    // position. With the stream at 2, "b.bin" receives "23456".
    show->addCustomFile("a.txt", &unsized, 0).addCustomFile("b.bin", &sized, 5);
    for (int write = 0; write < 2; ++write) {
        Qor_MemoryWriter writer;
        ASSERT_TRUE(show->writeShow(writer, &device)) << write;
        const auto& a = writer.getFile("a.txt");
        const auto& b = writer.getFile("b.bin");
        EXPECT_EQ(std::string(a.begin(), a.end()), "stream file") << write;
        EXPECT_EQ(std::string(b.begin(), b.end()), "23456") << write;
    }
    // tellg() returns -1 on a stream left in a failed state, so these checks also show that
    // reading to the end left no error flag behind.
    EXPECT_EQ(unsized.tellg(), 0);
    EXPECT_EQ(sized.tellg(), 2);
}

TEST(NsaShowWrite, RefusalsBeforeAndDuringWrite) {
    FakeNsaSpecification device;
    Qor_MemoryWriter writer;
    ShowPtr empty(new Qor_NsaShow(4));
    EXPECT_FALSE(empty->writeShow(writer, &device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_EmptyShow);

    // Names the card takes for the show's own files: FAT drops trailing dots and folds case.
    for (const char* name : {"../x", "Show.nsa", "s0000001.nsa", "conf.ini", "a/b", "bad\x01",
                             "SHOW.NSA.", "Conf.ini ", "\xC5\xBFhow.nsa" /* long s */}) {
        // Each name gets a fresh show, since one refused custom file left in place would make
        // every later write fail too. The long s in the list has 'S' as its capital, which turns
        // that name into the show's own file.
        ShowPtr show = smallShow();
        const std::vector<unsigned char> bytes = {1};
        show->addCustomFile(name, &bytes);
        writer.clear();
        EXPECT_FALSE(show->writeShow(writer, &device)) << name;
        EXPECT_TRUE(writer.getFiles().empty()) << name;
    }
    // Two custom files that are one file on the card: the second would replace the first.
    const std::pair<const char*, const char*> clashes[] = {
        {"Logo.png", "LOGO.PNG"},
        {"\xC3\xA9t\xC3\xA9.wav", "\xC3\x89T\xC3\x89.WAV"},
        {"a.txt", "a.txt."}};
    for (const auto& [first, second] : clashes) {
        ShowPtr show = smallShow();
        const std::vector<unsigned char> one = {1}, two = {2};
        show->addCustomFile(first, &one).addCustomFile(second, &two);
        writer.clear();
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(show->writeShow(writer, &device)) << first;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << first;
        // The message has to name both files, so that the user can tell which two collide.
        const std::string said = Qor_Object::getLastErrorDescription();
        EXPECT_NE(said.find(first), std::string::npos) << said;
        EXPECT_NE(said.find(second), std::string::npos) << said;
        EXPECT_TRUE(writer.getFiles().empty()) << first;
    }
    {
        // Names that differ in more than case stay two files.
        ShowPtr show = smallShow();
        const std::vector<unsigned char> one = {1}, two = {2};
        show->addCustomFile("cafe.png", &one).addCustomFile("caf\xC3\xA9.png", &two);
        writer.clear();
        EXPECT_TRUE(show->writeShow(writer, &device));
        EXPECT_EQ(writer.getFile("caf\xC3\xA9.png"), two);
    }

    // The device checks every rule before anything is written; the first refusal stops it.
    {
        // Remembers which support is installed, to check after the inner scope that the fake one
        // put it back.
        Qor_NsaTcaSupport* before = &Qor_NsaTcaSupport::get();
        {
            FakeTcaSupport rules;
            ShowPtr ruled = smallShow();
            ruled->addTca(FakeTcaSupport::make(1));
            writer.clear();
            // The show is written successfully with its first rule, so the refusal below can only
            // come from the rules added afterwards.
            EXPECT_TRUE(ruled->writeShow(writer, &device));
            ruled->addTca(FakeTcaSupport::make(9));
            ruled->addTca(FakeTcaSupport::make(0));
            writer.clear();
            Qor_Object::setErrorD(Qor_Error_NoError, "");
            EXPECT_FALSE(ruled->writeShow(writer, &device));
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
            EXPECT_TRUE(writer.getFiles().empty());
        }
        EXPECT_EQ(&Qor_NsaTcaSupport::get(), before);
    }

    // A device needing another NSA version gets the scenes and the map, then the refusal.
    device.version = Qor_StandAloneTypeAndConstants::ShowVersion(770);
    ShowPtr show = smallShow();
    writer.clear();
    EXPECT_FALSE(show->writeShow(writer, &device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_TRUE(writer.hasFile("s0000000.nsa"));
    EXPECT_TRUE(writer.hasFile("show_map.xml"));
    EXPECT_FALSE(writer.hasFile("Show.nsa"));

    // This version is refused with a different error from the one above: the show is reported as
    // invalid, not the argument. The writer is not cleared before this call, so only the result
    // and the error are checked.
    device.version = Qor_StandAloneTypeAndConstants::ShowVersion(0x400);
    EXPECT_FALSE(show->writeShow(writer, &device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
}

// Installs itself as the legacy writer on construction and puts the former one back on
// destruction. The former one is read in the initialiser list, before install() replaces it.
// Nested instances must end in reverse order, which local variables do by themselves.
struct RecordingLegacyWriter : Qor_NsaLegacyShowWriter {
    RecordingLegacyWriter() : previous(&get()) { install(this); }
    ~RecordingLegacyWriter() override { install(previous); }
    // Writes one file named after the show, so the name becomes part of a file name and a test can
    // see that this path was taken.
    bool writeCsaShow(Qor_NsaShow& show, Qor_Writer& writer, const Qor_NsaSpecification&) override {
        return writer.writeFile(show.getName().toUtf8String() + ".bin",
                                std::vector<unsigned char>{3});
    }
    // Not owned; it has to outlive this object, whose destructor installs it again.
    Qor_NsaLegacyShowWriter* previous;
};

TEST(NsaShowWrite, OlderDevicesAndUnsafeShowName) {
    RecordingLegacyWriter legacy;
    FakeNsaSpecification specification;
    specification.version = Qor_StandAloneTypeAndConstants::ShowVersion_CsaV3;
    ShowPtr show = smallShow();
    show->setName(std::string("Party"));
    Qor_MemoryWriter writer;
    ASSERT_TRUE(show->writeShow(writer, &specification));
    // The only file is the legacy writer's: for this version no scene, map or "Show.nsa" is
    // written besides it.
    EXPECT_EQ(writer.getWriteOrder(), std::vector<std::string>{"Party.bin"});
    show->setName(std::string("../../etc/x"));
    writer.clear();
    EXPECT_FALSE(show->writeShow(writer, &specification));
    EXPECT_TRUE(writer.getFiles().empty());
}

// The files on disk decode with the independent decoder, and the map with Python's parser.
TEST(NsaShowWrite, FilesDecodeOutside) {
    // Without the interpreter the test counts as skipped, not as failed.
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 missing";
    FakeNsaSpecification specification;
    ShowPtr show(new Qor_NsaShow(20));
    // The snowman has no Latin-1 form, so the name cannot be stored fully in one byte per
    // character.
    show->setName(Qor_WString(L"Sh\u00f6w \u2603"));
    show->setZonesMergeMode(Qor_StandAloneTypeAndConstants::ZonesMerge_Htp);
    show->addHighPrecisionChannel(4, 5);
    show->addPatchIoEntry(0, 1, 20, Qor_StandAloneTypeAndConstants::PatchIo_Dmx, 0,
                          Qor_IoMode_Output);
    auto* left = new Qor_NsaZone(show.get(), false);
    auto* right = new Qor_NsaZone(show.get(), false);
    for (unsigned c = 0; c < 10; ++c) left->setAffectedChannel(c, true);
    for (unsigned c = 10; c < 20; ++c) right->setAffectedChannel(c, true);
    left->setName(std::string("Left"));
    show->addZone(left);
    show->addZone(right);
    for (unsigned n = 0; n < 3; ++n) {
        auto* scene = new Qor_NsaScene(show.get(), n ? right : left);
        scene->setName(Qor_WString(L"Sc\u00e8ne " + std::to_wstring(n)));
        // The scenes get 1, 71 and 141 steps, so the last two are long enough for a step offset
        // table. The levels at channels 10 and 12 lie in the right zone, the one those two scenes
        // use.
        for (unsigned k = 0; k < 70 * n + 1; ++k)
            addTestStep(*scene, k % 3 * 40, 40 + k,
                        {uint8_t(k), 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, uint8_t(n)});
        show->setScene(n + 1, scene);
    }
    Qor_ToolRunner::TempDir dir;
    Qor_DirectoryWriter writer(dir.path());
    ASSERT_TRUE(show->writeShow(writer, &specification));
    bool ok = false;
    const std::string script = sourceDir() + "/tests/common/StandAlone/Nsa/nsa_decode.py";
    const std::string out = runTool("python3 '" + script + "' '" + dir.path() + "'", &ok);
    ASSERT_TRUE(ok) << out;
    // 141 is the step count of the last scene, 70 * 2 + 1.
    EXPECT_NE(out.find("\"steps\": 141"), std::string::npos) << out;
    EXPECT_NE(out.find("\"name\": \"Left\""), std::string::npos) << out;
    const std::string parse = runTool(
        "python3 -c \"import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); "
        "print(r.tag, r.find('Scenes').get('count'), r.find('Zones').get('count'))\" '" +
            dir.file("show_map.xml") + "'",
        &ok);
    ASSERT_TRUE(ok) << parse;
    EXPECT_EQ(parse, "root 3 2\n");
    if (toolAvailable("xmllint")) {
        runTool("xmllint --noout '" + dir.file("show_map.xml") + "' 2>&1", &ok);
        EXPECT_TRUE(ok);
    }
}

TEST(DirectoryWriter, StaysInItsFolder) {
    Qor_ToolRunner::TempDir dir;
    Qor_DirectoryWriter writer(dir.path());
    const std::vector<unsigned char> bytes = {7, 8};
    EXPECT_TRUE(writer.writeFile("ok.bin", bytes));
    EXPECT_EQ(Qor_ToolRunner::readFile(dir.file("ok.bin")), bytes);
    // Path separators, the parent folder and an empty name are refused; a plain file name such as
    // the one above is written and reads back unchanged.
    for (const char* name : {"../escape", "a/b", "", ".."})
        EXPECT_FALSE(writer.writeFile(name, bytes)) << name;
}

}  // namespace
