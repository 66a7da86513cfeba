/*
 * Checks the files of an SSA show byte by byte: their layout, their order, and what is refused
 * instead of being written with a wrapped number. Most tests build a show in SsaFixture, write it
 * to a Qor_MemoryWriter, which keeps files, write order and progress in memory, and read fields
 * back with at16 and at32. The error code is state shared between calls, so tests that check it
 * clear it before the call. Limit tests write a count at the top of its field and then past it.
 */
#include "StandAlone/Ssa/Qor_SsaShow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../ShowTestHelpers.h"
#include "Runtime/Qor_Object.h"
#include "SsaTestScene.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"
#include "StandAlone/Qor_TtEveryDaySpecificHour.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Bytes = std::vector<unsigned char>;

// An error stays set until it is replaced, so without this a code left by an earlier test could
// satisfy a later check.
void clearError() { Qor_Object::setErrorD(Qor_ErrorCode(0), ""); }
// Low byte first: the bytes 70 11 give 0x1170, or 4464. The caller makes sure that i + 1 is inside
// the file, since nothing is checked here.
uint16_t at16(const Bytes& b, size_t i) { return uint16_t(b[i] | b[i + 1] << 8); }
uint32_t at32(const Bytes& b, size_t i) { return at16(b, i) | uint32_t(at16(b, i + 2)) << 16; }

// A show with owned scenes, pages and zones that the test builds step by step.
struct SsaFixture {
    explicit SsaFixture(uint32_t frequency = 25, uint32_t channels = 4)
        : show(frequency, channels, 1) {}
    // Scenes, pages and zones are made with new and have no other owner. Doing this in the
    // destructor covers a test that leaves early through a failed ASSERT.
    ~SsaFixture() { show.deleteAndCleanContents(); }
    SsaTestScene* scene(uint64_t index, Qor_SsaPage* page = nullptr) {
        auto* s = new SsaTestScene(&show);
        s->setAffectedPage(page);
        show.setScene(index, s);
        return s;
    }
    // Appended, or stored in the given slot.
    Qor_SsaPage* page(const std::string& name = "P", int slot = -1) {
        auto* p = new Qor_SsaPage(&show);
        p->setName(name);
        // Storing in a slot past the end fills the gap with empty slots: slot 2 on a show with one
        // page gives three slots, the middle one null.
        if (slot < 0)
            show.addPage(p);
        else
            show.setPage(unsigned(slot), p);
        return p;
    }
    Qor_SsaZone* zone(bool all = true) {
        auto* z = new Qor_SsaZone(&show, all);
        show.addZone(z);
        return z;
    }
    Qor_SsaShow show;
};

TEST(SsaZone, FileHoldsHeaderMaskAndName) {
    Qor_SsaShow show(25, 4, 1);
    Qor_SsaZone zone(&show, false);
    zone.setAffectedChannel(1, true);
    zone.setAffectedChannel(3, true);
    zone.setName("Z");
    Bytes bytes;
    ASSERT_TRUE(zone.exportToByteArray(bytes));
    // Offsets 0 to 5 are three 16-bit words, the last being the name's length with its end byte,
    // here 2. Then comes one byte per channel, 00 01 00 01 for channels 1 and 3, and the name as
    // 5a 00.
    EXPECT_EQ(Qor_ToolRunner::toHex(bytes), "040001000200000100015a00");
    EXPECT_EQ(zone.getExportFileName(7), "zone_7.sdp2");
    clearError();
    EXPECT_EQ(zone.toXmlNode(), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

TEST(SsaPage, FileCountsItsScenesAndNeedsAZoneOfTheShow) {
    SsaFixture f;
    Qor_SsaZone* zone0 = f.zone();
    Qor_SsaZone* zone1 = f.zone();
    Qor_SsaPage* empty = f.page("");
    Qor_SsaPage* used = f.page("");
    used->setName(Qor_WString(L"\u00e9\u00e0b"));
    empty->setAffectedZone(zone0);
    used->setAffectedZone(zone1);
    for (uint64_t index : {7, 3, 12}) f.scene(index, used);
    f.scene(1);

    Bytes bytes;
    ASSERT_TRUE(empty->exportToByteArray(bytes));
    EXPECT_EQ(Qor_ToolRunner::toHex(bytes),
              "0a000100000000000000"
              "0100"
              "00");
    // The count at offset 6 is 3 and the zone index at offset 8 is 1; scene 1 has no page and is
    // not counted. The name is stored one byte a character, e9 e0 62, and its length of 4 includes
    // the end byte.
    ASSERT_TRUE(used->exportToByteArray(bytes));
    EXPECT_EQ(Qor_ToolRunner::toHex(bytes),
              "0a000100030003000100"
              "0400e9e06200");

    // Without a zone, or with one the show does not hold, the file cannot say where it plays;
    // the show map still carries zone 0.
    Qor_SsaZone stranger(&f.show, true);
    // The stranger points to this show yet was never added, so belonging is decided by the show's
    // zone list and not by the pointer given to the constructor.
    for (Qor_SsaZone* bad : {static_cast<Qor_SsaZone*>(nullptr), &stranger}) {
        used->setAffectedZone(bad);
        clearError();
        EXPECT_FALSE(used->exportToByteArray(bytes));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    }
    used->setAffectedZone(nullptr);
    EXPECT_EQ(used->_getAffectedZoneIndex(), 0);
}

// The page file counts its scenes in 16 bits: 65535 are counted whole, one more is refused
// rather than told as none.
TEST(SsaPage, SceneCountAtItsFieldAndPast) {
    SsaFixture f;
    Qor_SsaPage* page = f.page();
    page->setAffectedZone(f.zone());
    // Indices 0 to 65534 make 65535 scenes; index 0xFFFF below then adds the 65536th, a count that
    // 16 bits would hold as 0.
    for (uint64_t index = 0; index < 0xFFFF; ++index) f.scene(index, page);
    Bytes bytes;
    ASSERT_TRUE(page->exportToByteArray(bytes));
    EXPECT_EQ(at16(bytes, 6), 65535);
    f.scene(0xFFFF, page);
    clearError();
    EXPECT_FALSE(page->exportToByteArray(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

// Zone, page and scene files give their name's length plus its end byte in 16 bits: a name of
// 65534 bytes fills the field whole, one longer is refused rather than told as 0 with its
// bytes spilling over what the device reads next.
TEST(SsaNames, LengthFieldAtItsWidthAndPast) {
    SsaFixture f;
    Qor_SsaZone* zone = f.zone();
    Qor_SsaPage* page = f.page();
    page->setAffectedZone(zone);
    SsaTestScene* scene = f.scene(1, page);
    // One row per kind of file: how to name the object, how to write it, and where its length
    // field starts. The functions capture by reference, so they act on the objects above.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> name;
        std::function<bool(Bytes&)> write;
        size_t lengthAt;
    };
    const Case cases[] = {
        {"zone", [&](const std::string& n) { zone->setName(n); },
         [&](Bytes& b) { return zone->exportToByteArray(b); }, 4},
        {"page", [&](const std::string& n) { page->setName(n); },
         [&](Bytes& b) { return page->exportToByteArray(b); }, 10},
        {"scene", [&](const std::string& n) { scene->setName(n); },
         [&](Bytes& b) { return scene->exportParametersToByteArray(b, 1); }, 16},
    };
    for (const Case& c : cases) {
        c.name(std::string(65534, 'n'));
        Bytes bytes;
        ASSERT_TRUE(c.write(bytes)) << c.what;
        EXPECT_EQ(at16(bytes, c.lengthAt), 65535) << c.what;
        EXPECT_EQ(bytes.back(), 0) << c.what;
        // With the end byte the lengths are 65536 and 70001, which would wrap to 0 and 4465.
        for (size_t length : {size_t(65535), size_t(70000)}) {
            c.name(std::string(length, 'n'));
            bytes.clear();
            clearError();
            EXPECT_FALSE(c.write(bytes)) << c.what << " " << length;
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << c.what;
        }
        c.name("N");
    }
}

TEST(SsaPage, AreaByteFromSynchronisationAndUserAction) {
    struct Case {
        bool sync;
        uint32_t id;
        bool user;
        uint8_t expected;
    };
    // With synchronisation on, the byte is the low eight bits of the ID (0x1FE gives 0xFE), and a
    // barred user action sets the top bit, so 5 becomes 0x85. With it off the ID leaves no trace,
    // and the byte is 0xFF or 0x80.
    for (const Case& c :
         {Case{true, 5, true, 0x05}, Case{true, 5, false, 0x85}, Case{true, 0x1FE, true, 0xFE},
          Case{false, 5, true, 0xFF}, Case{false, 5, false, 0x80}}) {
        Qor_SsaPage page(nullptr);
        page.setSynchronisationEnabled(c.sync);
        page.setSynchronisationID(c.id);
        page.setUserActionAllowed(c.user);
        EXPECT_EQ(page.getAreaIniFileParameter(), c.expected) << c.sync << " " << c.id;
    }
}

TEST(SsaShow, ModelSlotsAndSceneOwnership) {
    SsaFixture f;
    Qor_SsaShow other(25, 4, 1);
    SsaTestScene foreign(&other);
    // A scene made for another show is ignored, and so is a null one; neither leaves a slot behind
    // or raises the highest index.
    f.show.setScene(2, &foreign);
    f.show.setScene(3, nullptr);
    EXPECT_EQ(f.show.getSceneCount(), 0u);
    EXPECT_EQ(f.show.getMaxSceneIndex(), 0u);
    f.scene(9);
    f.scene(4);
    EXPECT_EQ(f.show.getMaxSceneIndex(), 9u);
    // Scene 9 was added first, so this shows that scenes are walked by index and not in the order
    // they were added.
    EXPECT_EQ(f.show.begin()->first, 4u);
    EXPECT_EQ(f.show.getBaseScene(5), nullptr);

    Qor_SsaPage* p = new Qor_SsaPage(&f.show);
    f.show.setPage(2, p);
    EXPECT_EQ(f.show.getPagesCount(), 3u);
    EXPECT_EQ(f.show.getPage(0), nullptr);
    EXPECT_EQ(f.show.getPage(9), nullptr);
    EXPECT_EQ(f.show.getIndexOfPage(p), 2u);
    // 0xFFFFFFFF is the answer for something the show does not hold, as 0 is a real index.
    EXPECT_EQ(f.show.getIndexOfZone(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(f.show.getType(), 1);
    EXPECT_EQ(f.show.getMemorySize(), 0u);
    clearError();
    EXPECT_FALSE(f.show.reIndexScenes(nullptr));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

// A scene index that puts scenes 0-9 on page 0, 10-19 on page 1 and so on.
class TensIndex : public Qor_SimpleSceneIndex {
public:
    TensIndex() : Qor_SimpleSceneIndex(100) {}
    uint32_t getPageForScene(unsigned index) const override { return index / 10; }
};

TEST(SsaShow, SetNoZoneMakesPagesAndOneZoneOfEveryChannel) {
    // On the heap so that the test can end the show while the scenes are still alive.
    auto show = std::make_unique<Qor_SsaShow>(25, 3, 1);
    std::vector<std::unique_ptr<SsaTestScene>> scenes;
    for (uint64_t index : {1, 12, 25}) {
        scenes.push_back(std::make_unique<SsaTestScene>(show.get()));
        show->setScene(index, scenes.back().get());
    }
    ASSERT_TRUE(show->setNoZone(TensIndex()));
    ASSERT_EQ(show->getPagesCount(), 3u);
    ASSERT_EQ(show->getZonesCount(), 1u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(show->getPage(i)->getAffectedZone(), show->getZone(0));
    EXPECT_EQ(show->getScene(12)->getAffectedPage(), show->getPage(1));
    EXPECT_EQ(show->getZone(0)->getAffectedChannels(), std::vector<bool>(3, true));
    // The pages and the zone it made go with the show; the scenes stay ours.
    for (uint64_t index : {1, 12, 25}) show->removeScene(index);
    // The scenes were taken out first, so ending the show leaves their pointers alone and the
    // vector frees each scene once.
    show.reset();
}

std::vector<std::string> names(const Qor_MemoryWriter& writer) { return writer.getWriteOrder(); }

TEST(SsaShowWrite, FileSetOrderPerVersionAndProgressToTheMaximum) {
    using Names = std::vector<std::string>;
    struct Case {
        unsigned version;
        Names middle;
        Names last;
    };
    // The custom files come before these lists. Version 2 adds area.ini; version 3 moves to sdp2
    // names and adds page, zone and time files; version 4 adds the colour map ahead of the pages.
    // The show block is last in each version.
    const Case cases[] = {
        {1,
         {"Scene_2.sdv", "Scene_2.sdp", "Scene_5.sdv", "Scene_5.sdp"},
         {"show_map.xml", "timestamp.sdp2", "Sync.ini", "Show.sdp"}},
        {2,
         {"Scene_2.sdv", "Scene_2.sdp", "Scene_5.sdv", "Scene_5.sdp"},
         {"area.ini", "show_map.xml", "timestamp.sdp2", "Sync.ini", "Show.sdp"}},
        {3,
         {"Scene_2.sdv", "Scene_2.sdp2", "Scene_5.sdv", "Scene_5.sdp2", "page_0.sdp2",
          "page_2.sdp2", "zone_0.sdp2", "time.sdp2"},
         {"area.ini", "show_map.xml", "timestamp.sdp2", "Sync.ini", "Show.sdp2"}},
        {4,
         {"Scene_2.sdv", "Scene_2.sdp2", "Scene_5.sdv", "Scene_5.sdp2", "color.sdp2", "page_0.sdp2",
          "page_2.sdp2", "zone_0.sdp2", "time.sdp2"},
         {"area.ini", "show_map.xml", "timestamp.sdp2", "Sync.ini", "Show.sdp2"}},
    };
    const Bytes custom{1, 2, 3};
    for (const Case& c : cases) {
        SsaFixture f;
        Qor_SsaZone* zone = f.zone();
        Qor_SsaPage* page = f.page();
        page->setAffectedZone(zone);
        // Slot 1 stays empty, so page_1.sdp2 is missing from the expected names while page_2.sdp2
        // keeps its slot number.
        f.page("P", 2);
        f.show.getPage(2)->setAffectedZone(zone);
        // Scene 5 goes in before scene 2, and c.bin before b.bin below, yet both pairs are
        // expected in sorted order. The trigger is needed for time.sdp2 to be written.
        f.scene(5, page)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(7, 30));
        f.scene(2, page);
        f.show.addCustomFile("c.bin", &custom).addCustomFile("b.bin", &custom);
        f.show.setSyncMode(Qor_Show::SyncMaster, 0x01020304);
        Qor_MemoryWriter writer;
        ASSERT_TRUE(f.show.writeShow(writer, c.version)) << c.version;
        Names expected = {"b.bin", "c.bin"};
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), c.last.begin(), c.last.end());
        EXPECT_EQ(names(writer), expected) << c.version;
        // The ID follows the first two bytes with its low byte first: 0x01020304 becomes 04 03 02
        // 01.
        EXPECT_EQ(Qor_ToolRunner::toHex(writer.getFile("Sync.ini")), "010004030201");
        EXPECT_EQ(writer.getFile("timestamp.sdp2").size(), 8u);
        const auto& progress = writer.getProgress();
        ASSERT_FALSE(progress.empty());
        const unsigned max = f.show.getWriteShowMaxProgress();
        // The maximum is 19 in every version, though version 1 writes 10 files and version 4
        // writes 16, so progress has to move on for steps that write nothing.
        EXPECT_EQ(max, 2u + 6 + 3 + 1 + 7);
        EXPECT_EQ(progress.back().index, max);
        EXPECT_EQ(progress.back().count, max);
        for (size_t i = 1; i < progress.size(); ++i)
            EXPECT_LE(progress[i - 1].index, progress[i].index) << c.version;
    }
}

// One show written to a second device takes its stream file whole each time.
TEST(SsaShowWrite, EveryWriteTakesTheWholeStreamFile) {
    SsaFixture f;
    Qor_SsaPage* page = f.page();
    page->setAffectedZone(f.zone());
    f.scene(2, page);
    std::istringstream project("project text");
    f.show.addCustomFile("project.plp", &project, 0);
    // The first write leaves the stream at its end, so the second finds the text only if the show
    // goes back to the start before reading.
    for (int write = 0; write < 2; ++write) {
        Qor_MemoryWriter writer;
        ASSERT_TRUE(f.show.writeShow(writer, 4)) << write;
        const auto& file = writer.getFile("project.plp");
        EXPECT_EQ(std::string(file.begin(), file.end()), "project text") << write;
    }
}

// A custom file whose name would leave the show's folder refuses the show, and nothing is
// written; the device's file system would take such a name as a path.
TEST(SsaShowWrite, ACustomFileNameLeavingTheFolderRefusesTheShow) {
    const Bytes custom{1, 2, 3};
    // The name ok.bin is the control: the same show is accepted with it, so each refusal comes
    // from the name. The backslash, the empty name and two dots are refused like the forward
    // slash.
    for (const char* name : {"ok.bin", "../firmware.bin", "a/b", "a\\b", "", ".."}) {
        SsaFixture f;
        Qor_SsaPage* page = f.page();
        page->setAffectedZone(f.zone());
        f.scene(2, page);
        f.show.addCustomFile(name, &custom);
        Qor_MemoryWriter writer;
        clearError();
        if (std::string(name) == "ok.bin") {
            EXPECT_TRUE(f.show.writeShow(writer, 4));
            EXPECT_EQ(writer.getFile("ok.bin"), custom);
            continue;
        }
        EXPECT_FALSE(f.show.writeShow(writer, 4)) << name;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << name;
        EXPECT_TRUE(names(writer).empty()) << name;
    }
}

// A name read from a device may hold a control character or U+FFFE and U+FFFF, which XML
// cannot: the show map is still a document the device's identifier is read back from, each
// such character shown as U+FFFD.
TEST(SsaShowWrite, AControlCharacterInANameKeepsTheShowMapReadable) {
    SsaFixture f;
    Qor_SsaPage* page = f.page("P\x02");
    page->setAffectedZone(f.zone());
    // The literal is split because \x01B would be read as the single escape 0x1B.
    f.scene(2, page)->setName(
        std::string("A\x01"
                    "B"));
    // U+FDD0 is a noncharacter too, but XML allows it, so it must come through unchanged.
    f.scene(3, page)->setName(Qor_WString(L"C\uFFFF\uFFFE\uFDD0D"));
    Qor_MemoryWriter writer;
    ASSERT_TRUE(f.show.writeShow(writer, 4));
    const std::vector<unsigned char> map = writer.getFile("show_map.xml");
    Qor_System::UuidRfc4122 uuid{};
    EXPECT_TRUE(Qor_DmxSampledStandAloneInterface::uuidFromShowMap(map, uuid));
    const std::string text(map.begin(), map.end());
    EXPECT_NE(text.find("name=\"A\xEF\xBF\xBD"
                        "B\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("P\xEF\xBF\xBD"), std::string::npos) << text;
    // EF BF BD is U+FFFD in UTF-8, once for each replaced character, and EF B7 90 is the untouched
    // U+FDD0.
    EXPECT_NE(text.find("name=\"C\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xB7\x90"
                        "D\""),
              std::string::npos)
        << text;
}

TEST(SsaShowWrite, VersionOneNeeds25HzAndAnEvenChannelCount) {
    SsaFixture slow(30, 7);
    Qor_MemoryWriter writer;
    clearError();
    EXPECT_FALSE(slow.show.writeShow(writer, 1));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_ShowFrequencyNotSupported);
    EXPECT_TRUE(writer.getFiles().empty());
    // The refusal comes before the channel count is rounded up, so the show is still at 7.
    EXPECT_EQ(slow.show.getChannelsCount(), 7u);

    SsaFixture odd(25, 7);
    ASSERT_TRUE(odd.show.writeShow(writer, 1));
    const Bytes& block = writer.getFile("Show.sdp");
    ASSERT_EQ(block.size(), 2882u);
    EXPECT_EQ(block[0], 1);
    // The byte holds the number of channel pairs less one: 7 channels are rounded up to 8, and 8 /
    // 2 - 1 = 3. The rounding changes the show itself, as the count of 8 below tells.
    EXPECT_EQ(block[2], 3);
    EXPECT_EQ(block[4], 1);
    EXPECT_EQ(odd.show.getChannelsCount(), 8u);
    // No time trigger: count 0 and length 0xFFFF, and no trigger file in any version.
    EXPECT_EQ(block[10], 0);
    EXPECT_EQ(at16(block, 12), 0xFFFF);
    EXPECT_FALSE(writer.hasFile("Sync.ini"));
    // Steps without a file, such as the missing Sync.ini, still count, so progress ends at the
    // maximum.
    EXPECT_EQ(writer.getProgress().back().index, odd.show.getWriteShowMaxProgress());
    writer.clear();
    ASSERT_TRUE(odd.show.writeShow(writer, 3));
    EXPECT_FALSE(writer.hasFile("time.sdp2"));
}

TEST(SsaShowWrite, StaticBlockFieldsAndAreaIniOfVersionTwo) {
    SsaFixture f(40, 6);
    Qor_SsaZone* z0 = f.zone();
    Qor_SsaZone* z1 = f.zone();
    f.page()->setAffectedZone(z1);
    f.page("P", 2);
    f.show.getPage(2)->setAffectedZone(z0);
    f.show.getPage(2)->setUserActionAllowed(false);
    f.scene(4, f.show.getPage(0))->setPortTrigger(2);
    f.show.getScene(4)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(7, 30));
    Qor_MemoryWriter writer;
    ASSERT_TRUE(f.show.writeShow(writer, 2));
    const Bytes& block = writer.getFile("Show.sdp");
    ASSERT_EQ(block.size(), 3416u);
    EXPECT_EQ(block[0], 0x43);
    EXPECT_EQ(at16(block, 4), 6);
    EXPECT_EQ(block[6], 2);
    EXPECT_EQ(block[7], 1);
    EXPECT_EQ(block[13], 1);
    std::vector<unsigned char> trigger;
    ASSERT_TRUE(Qor_TtEveryDaySpecificHour(7, 30).exportToByteArray(
        trigger, Qor_TimeTrigger::SceneOnTwoBytes));
    EXPECT_EQ(at16(block, 14), trigger.size() - 1);
    // Ports are counted from 1 and take two bytes each: port 1 at 576 has no scene and reads 0,
    // port 2 at 578 holds scene 4.
    EXPECT_EQ(at16(block, 576), 0);
    EXPECT_EQ(at16(block, 578), 4);
    // Page slots: zone 1, a null slot as 0, zone 0.
    EXPECT_EQ(Qor_ToolRunner::toHex(Bytes(block.begin() + 3390, block.begin() + 3394)), "01000000");
    const Bytes& area = writer.getFile("area.ini");
    // Three page slots are followed by 22 filler bytes of 0xFF, whereas version 3 writes just one
    // byte per slot. An empty slot reads 0xFF, as does a page that allows user action without
    // synchronisation; slot 2 bars it and gives 0x80.
    ASSERT_EQ(area.size(), 25u);
    EXPECT_EQ(Qor_ToolRunner::toHex(Bytes(area.begin(), area.begin() + 3)), "ffff80");
    EXPECT_EQ(Bytes(area.begin() + 3, area.end()), Bytes(22, 0xFF));
}

TEST(SsaShowWrite, RevisionBlocksPlacePortTriggersAfterChannelsAndPages) {
    for (unsigned version : {3u, 4u}) {
        SsaFixture f(35, 3);
        f.show.addHighPrecisionChannel(0, 1);
        Qor_SsaZone* zone = f.zone();
        f.page()->setAffectedZone(zone);
        f.show.setPage(1, nullptr);
        Qor_MemoryWriter writer;
        ASSERT_TRUE(f.show.writeShow(writer, version));
        Bytes block = writer.getFile("Show.sdp2");
        const size_t header = version == 3 ? 16 : 18;
        const size_t perChannel = version == 3 ? 1 : 8;
        const size_t pairs = version == 3 ? 0 : 1;
        // The length at offset 0 does not count its own two bytes. Version 3 gives 2 + 16 + 3 + 2
        // = 23 bytes; version 4 has 8 bytes a channel and one precision pair, so 2 + 18 + 24 + 4 +
        // 2 = 50.
        EXPECT_EQ(at16(block, 0), header);
        EXPECT_EQ(at16(block, 2), version - 2);
        EXPECT_EQ(block[4], 0x20);
        EXPECT_EQ(at16(block, 6), 3);
        EXPECT_EQ(at16(block, 8), 1);
        EXPECT_EQ(at16(block, 10), 2);
        EXPECT_EQ(at32(block, 12), 0u) << "no port trigger";
        EXPECT_EQ(at16(block, 16), 0);
        EXPECT_EQ(block.size(), 2 + header + 3 * perChannel + 4 * pairs + 2);
        if (version == 4) {
            // The pair starts after length, header and channels, at 2 + 18 + 24 = 44, and holds
            // channels 0 and 1 as 16-bit numbers.
            EXPECT_EQ(Qor_ToolRunner::toHex(Bytes(block.begin() + 44, block.begin() + 48)),
                      "00000100");
        }
        EXPECT_EQ(Qor_ToolRunner::toHex(writer.getFile("area.ini")), "ffff");

        f.scene(6, f.show.getPage(0))->setPortTrigger(1);
        writer.clear();
        ASSERT_TRUE(f.show.writeShow(writer, version));
        block = writer.getFile("Show.sdp2");
        const uint32_t position = at32(block, 12);
        // The position is measured from offset 2, past the length field: 21 in version 3 and 48 in
        // version 4. The trigger words come last, so adding 2 + 2 bytes gives the whole block.
        EXPECT_EQ(position, header + 3 * perChannel + 4 * pairs + 2);
        EXPECT_EQ(at16(block, 16), 1);
        EXPECT_EQ(block.size(), 2 + position + 2u);
        EXPECT_EQ(at16(block, 2 + position), 6);
    }
}

// Every block tells a port's scene in 16 bits: scene 65535 is told whole, a later one is
// refused before any file rather than told as the scene its low bits name (70000 as 4464).
TEST(SsaShowWrite, PortTriggeredSceneAtItsFieldAndPast) {
    for (unsigned version : {1u, 2u, 3u, 4u}) {
        for (uint64_t index : {uint64_t(65535), uint64_t(65536), uint64_t(70000)}) {
            SsaFixture f;
            f.scene(index)->setPortTrigger(1);
            Qor_MemoryWriter writer;
            clearError();
            const bool written = f.show.writeShow(writer, version);
            EXPECT_EQ(written, index == 65535) << version << " " << index;
            if (!written) {
                EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << version;
                EXPECT_TRUE(writer.getFiles().empty()) << version << " " << index;
                continue;
            }
            const Bytes& block = writer.getFile(version < 3 ? "Show.sdp" : "Show.sdp2");
            const size_t at = version == 1 ? 574 : version == 2 ? 576 : 2 + at32(block, 12);
            EXPECT_EQ(at16(block, at), 65535) << version;
        }
    }
}

// The show block tells the channel count in a byte of channel pairs (version 1) or in 16 bits,
// with every channel's setting after it: a count at the field's top is written whole, one past
// it is refused before any file rather than told wrapped.
TEST(SsaShowWrite, ChannelCountAtItsFieldAndPast) {
    struct Case {
        unsigned version;
        uint32_t top;
        const char* file;
        size_t at;
    };
    // 512 channels are 256 pairs, stored less one as 255, the most a byte can hold. 513 would
    // round up to 514, which is 257 pairs, and be stored as 0.
    for (const Case& c : {Case{1, 512, "Show.sdp", 2}, Case{2, 65535, "Show.sdp", 4},
                          Case{3, 65535, "Show.sdp2", 6}, Case{4, 65535, "Show.sdp2", 6}}) {
        SsaFixture full(25, c.top);
        Qor_MemoryWriter writer;
        ASSERT_TRUE(full.show.writeShow(writer, c.version)) << c.version;
        const Bytes& block = writer.getFile(c.file);
        EXPECT_EQ(c.version == 1 ? block[c.at] : at16(block, c.at), c.version == 1 ? 255 : 65535)
            << c.version;
        for (uint32_t channels : {c.top + 1, c.top + 4465}) {
            SsaFixture past(25, channels);
            writer.clear();
            clearError();
            EXPECT_FALSE(past.show.writeShow(writer, c.version)) << c.version << " " << channels;
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << c.version;
            EXPECT_TRUE(writer.getFiles().empty()) << c.version;
            // Version 1 rounds odd counts up, so this makes sure that a refused show of 513
            // channels was not changed to 514.
            EXPECT_EQ(past.show.getChannelsCount(), channels) << c.version;
        }
    }
}

// The revision blocks count page and zone slots in 16 bits, one byte a page slot following:
// 65535 slots are counted whole, one more is refused before any file rather than told as 0.
TEST(SsaShowWrite, PageAndZoneSlotCountsOfTheRevisionBlocks) {
    for (unsigned version : {3u, 4u}) {
        for (bool pages : {true, false}) {
            for (unsigned slots : {65535u, 65536u}) {
                SsaFixture f;
                Qor_SsaZone* zone = f.zone();
                Qor_SsaPage* page = f.page();
                page->setAffectedZone(zone);
                // Setting the last slot to null stretches the list without making objects: the
                // count is 65535 or 65536 while only slot 0 is filled.
                if (pages)
                    f.show.setPage(slots - 1, nullptr);
                else
                    f.show.setZone(slots - 1, nullptr);
                Qor_MemoryWriter writer;
                clearError();
                const bool written = f.show.writeShow(writer, version);
                EXPECT_EQ(written, slots == 65535) << version << " " << pages << " " << slots;
                if (written) {
                    EXPECT_EQ(at16(writer.getFile("Show.sdp2"), pages ? 10 : 8), 65535);
                } else {
                    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
                    EXPECT_TRUE(writer.getFiles().empty());
                }
            }
        }
    }
}

TEST(SsaShowWrite, ZoneLimitOfTheStaticBlocks) {
    for (unsigned zones : {254u, 255u}) {
        SsaFixture f;
        for (unsigned i = 0; i < zones; ++i) f.zone();
        Qor_MemoryWriter writer;
        clearError();
        // 254 zones are the most a version 2 show takes. There are no pages or scenes, so the
        // refusal can only come from the zones.
        EXPECT_EQ(f.show.writeShow(writer, 2), zones == 254) << zones;
        if (zones == 255) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TooManyAreas);
        }
    }
}

TEST(SsaShowWrite, UnknownVersionFailsAfterTheFirstSceneOrAtAreaIni) {
    for (bool withScene : {true, false}) {
        SsaFixture f;
        if (withScene) f.scene(3);
        Qor_MemoryWriter writer;
        clearError();
        EXPECT_FALSE(f.show.writeShow(writer, 5));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
        // The version is not checked up front. With a scene, its sdv file is written before the
        // parameters fail; without one, the first step to fail is area.ini, and nothing has been
        // written.
        EXPECT_EQ(names(writer),
                  withScene ? std::vector<std::string>{"Scene_3.sdv"} : std::vector<std::string>{});
        // Progress is told before its step runs, so the last text names the step that failed.
        EXPECT_EQ(writer.getProgress().back().text.toUtf8String(),
                  withScene ? "Writing parameters of scene " : "Writing Area.ini");
    }
}

TEST(SsaShowWrite, ColourMapOfVersionFourAndWriterFailure) {
    SsaFixture f;
    Qor_MemoryWriter writer;
    ASSERT_TRUE(f.show.writeShow(writer, 4));
    EXPECT_EQ(Qor_ToolRunner::toHex(writer.getFile("color.sdp2")), "040001000000");
    writer.clear();
    writer.failWriteAt(1);
    EXPECT_FALSE(f.show.writeShow(writer, 4));
    // The list ends at color.sdp2: a failed write stops the show, and later files are not tried.
    EXPECT_EQ(names(writer), std::vector<std::string>{"color.sdp2"});
}

// Extra-colour channels sharing a colour range share one record, named after the first.
TEST(SsaShowWrite, ColourMapHoldsOneRecordPerColourRange) {
    SsaFixture f;
    struct Channel {
        const wchar_t* name;
        uint32_t min, max;
    };
    // Amber and Amber 2 have the same range and so share a record. Red is not an extra colour and
    // gets none.
    const Channel channels[] = {{L"Amber", 0x00FF8000, 0x00FFA000},
                                {L"UV", 0x00800080, 0x00FF00FF},
                                {L"Amber 2", 0x00FF8000, 0x00FFA000},
                                {L"Red", 0, 0}};
    for (unsigned c = 0; c < 4; ++c)
        f.show.channelSetting(c)
            .setChannelType(c == 3 ? fyxChannelType_RED : fyxChannelType_WHITE_EXTRA_COLOR)
            .setColorMin(channels[c].min)
            .setColorMax(channels[c].max)
            .setName(Qor_WString(channels[c].name));
    Qor_MemoryWriter writer;
    ASSERT_TRUE(f.show.writeShow(writer, 4)) << Qor_Object::getLastErrorDescription();
    // Names fill a fixed field of 32 bytes, padded with zeros.
    auto named = [](std::string name) {
        name.resize(32, '\0');
        return Qor_ToolRunner::toHex(std::vector<unsigned char>(name.begin(), name.end()));
    };
    // After the header with the count 2, each record is 40 bytes: lowest colour, highest colour,
    // name. Colours are stored low byte first, so 0x00FF8000 is 00 80 ff 00.
    EXPECT_EQ(Qor_ToolRunner::toHex(writer.getFile("color.sdp2")),
              "040001000200" + std::string("0080ff00") + "00a0ff00" + named("Amber") + "80008000" +
                  "ff00ff00" + named("UV"));
    // The ID is the number of the channel's record, so channel 2 has 0 like the first Amber
    // channel.
    EXPECT_EQ(f.show.channelSetting(0).getExtraChannelID(), 0);
    EXPECT_EQ(f.show.channelSetting(1).getExtraChannelID(), 1);
    EXPECT_EQ(f.show.channelSetting(2).getExtraChannelID(), 0);
}

TEST(SsaShowWrite, ShowMapIsWellFormedAndDescribesPagesAndZones) {
    SsaFixture f;
    Qor_SsaZone* zone = f.zone();
    zone->setName(Qor_WString(L"Zé"));
    Qor_SsaPage* page = f.page("Front");
    page->setAffectedZone(zone);
    page->setSynchronisationEnabled(true);
    page->setSynchronisationID(9);
    f.scene(1, page);
    Qor_MemoryWriter writer;
    ASSERT_TRUE(f.show.writeShow(writer, 3));
    const Bytes& map = writer.getFile("show_map.xml");
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("show_map.xml"), Bytes(map.begin(), map.end()));
    bool ok = false;
    // The xmllint tool fails on a document that is not well formed, so ok covers that, and the
    // XPath joins the picked values with bars into one line.
    const std::string out = runTool(
        "xmllint --nonet --xpath 'concat(/root/channelCount,\"|\",/root/Scenes/@count,"
        "\"|\",/root/Pages/item/Page/@affectedZone,\"|\",/root/Pages/item/Page/"
        "Synchronisation/@id,\"|\",/root/Zones/item/Zone/@name,\"|\",/root/"
        "TimeTriggers/@count)' " +
            dir.file("show_map.xml"),
        &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(out, "4|1|0|9|Z\u00e9|0\n");
}

TEST(SsaShow, XmlFormIsNotSupported) {
    ShowTestDoc doc("<show type=\"SsaShow\"/>");
    // Without this check, a document that failed to parse could look like the refusal tested
    // below.
    ASSERT_NE(doc.root(), nullptr);
    clearError();
    EXPECT_EQ(Qor_Show::createFromXml(doc.root()), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    Qor_SsaShow show(25, 512, 1);
    clearError();
    EXPECT_EQ(show.toXmlNode(), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(show.getXmlUuid(), Qor_System::UuidRfc4122{});
}

}  // namespace
