/*
 * Checks the show model from end to end: numbering of scenes, pairs of coarse and fine channels,
 * trigger lists, reading and writing XML, renumbering across pages and the ready-made shows. Most
 * tests build a show in memory, change it and read the state back; the XML ones parse text and
 * compare the result with a show built by calls, or expect a null result with a given error code.
 * That code is kept globally by Qor_Object, so some tests clear it before the call they examine.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "StandAlone/Qor_DirectoryWriter.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_PageSceneIndex.h"
#include "StandAlone/Qor_TtSpecificDaySpecificHour.h"
#include "common/StandAlone/Nsa/NsaShowTestSupport.h"
#include "support/ToolRun.h"

namespace {

// The scene comes back unowned: a test hands it to the show or, where the show is expected to
// refuse it, keeps it in a ScenePtr.
Qor_NsaScene* newScene(Qor_NsaShow& show, Qor_NsaZone* zone = nullptr) {
    auto* scene = new Qor_NsaScene(&show, zone);
    addTestStep(*scene, 40, 80, {1});
    return scene;
}

TEST(NsaShow, DefaultsAndSceneNumbers) {
    ShowPtr show(new Qor_NsaShow(8));
    EXPECT_EQ(show->getName(), L"default");
    EXPECT_EQ(show->getUiPriority(), 100);
    EXPECT_EQ(show->getPortStayedRefreshTime(), 100);
    EXPECT_TRUE(show->getSimulateMissingTimeTrigger());
    EXPECT_EQ(show->getRgbWMode(), Qor_NsaShow::RgbW_NotSet);
    // Zero does not mean that a scene 0 exists: the first scene added below still receives number
    // 0.
    EXPECT_EQ(show->getMaxSceneIndex(), 0u);
    EXPECT_TRUE(show->getAuthorizedReIndex_xmlSource());

    Qor_NsaScene* a = newScene(*show);
    show->addScene(a);
    EXPECT_EQ(show->getIndexOfScene(a), 0u);
    Qor_NsaScene* b = newScene(*show);
    show->setScene(7, b);
    Qor_NsaScene* c = newScene(*show);
    show->addScene(c);
    // addScene numbers after the highest scene, not into the first gap: with 0 and 7 taken the
    // next is 8, although 1 to 6 are free.
    EXPECT_EQ(show->getIndexOfScene(c), 8u);
    // Inserting at a taken number shifts the run up to the first gap.
    Qor_NsaScene* d = newScene(*show);
    show->insertScene(7, d);
    // The new scene takes 7, b moves from 7 to 8 and c from 8 to 9, which was free and ends the
    // shift.
    EXPECT_EQ(show->getScene(7), d);
    EXPECT_EQ(show->getScene(8), b);
    EXPECT_EQ(show->getScene(9), c);

    ASSERT_TRUE(show->addDefaultZone());
    EXPECT_FALSE(show->addDefaultZone());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(show->getZonesCount(), 1u);
    EXPECT_EQ(show->getZone(0)->getStartScene(), 0);
    // This zone is built for the show but never added to it, so looking up its index for scene 9,
    // now c, gives 0xFFFF.
    Qor_NsaZone stray(show.get(), true);
    c->setAffectedZone(&stray);
    EXPECT_EQ(show->getGlobalScenesInfo(9).zoneIndex, 0xFFFF);
    // The stray zone is declared after the show and so is destroyed before it; c must stop
    // pointing at it first.
    c->setAffectedZone(show->getZone(0));

    EXPECT_FALSE(
        show->insertPatchIoEntry(0, 0, 1, Qor_NsaShow::PatchIo_Dmx, 0, Qor_IoMode_Output, 0));
    EXPECT_TRUE(show->addPatchIoEntry(0, 0, 1, Qor_NsaShow::PatchIo_Dmx, 0, Qor_IoMode_Output));
    // The show holds a single entry, so index 1 is already one past the end.
    EXPECT_FALSE(show->erasePatchIoEntry(1));
}

TEST(NsaShow, HighPrecisionAndExtraColours) {
    ShowPtr show(new Qor_NsaShow(512));
    show->addHighPrecisionChannel(3, 600);
    // Channel 600 lies beyond the 512 of this show, so no half of the pair is kept.
    EXPECT_EQ(show->getHighPrecisionChannelsCount(), 0u);
    show->addHighPrecisionChannel(3, 4);
    EXPECT_TRUE(show->isHighPrecisionChannel(3));
    EXPECT_TRUE(show->isHighPrecisionChannel(4));
    for (unsigned c : {10u, 11u, 12u})
        show->channelSetting(c).setChannelType(fyxChannelType_WHITE_EXTRA_COLOR);
    show->channelSetting(10).setColorMin(1).setColorMax(2);
    show->channelSetting(11).setColorMin(5).setColorMax(6);
    show->channelSetting(12).setColorMin(1).setColorMax(2);
    ASSERT_TRUE(show->buildExtraChannelsInformations());
    // The colour range decides the number, in order of first appearance: channels 10 and 12 share
    // 1 to 2 and get 0, while channel 11 with 5 to 6 gets 1.
    EXPECT_EQ(show->channelSetting(10).getExtraChannelID(), 0);
    EXPECT_EQ(show->channelSetting(11).getExtraChannelID(), 1);
    EXPECT_EQ(show->channelSetting(12).getExtraChannelID(), 0);
    EXPECT_TRUE(show->channelSetting(4).hasFineFlag());
}

// A channel belongs to one pair at most: a new pair naming it replaces the pair it was in,
// whichever half it was, so no channel is left fine to a coarse one that moved on.
TEST(NsaShow, NewPairReplacesThePairsOfItsChannels) {
    ShowPtr show(new Qor_NsaShow(8));
    // Reads the pairs from both maps. The one keyed by fine channel is turned round and sorted, so
    // that it can be compared with the one keyed by coarse channel; a change that updates just one
    // map fails here whatever pairs the caller expects.
    auto pairs = [&show] {
        std::vector<std::pair<uint32_t, uint32_t>> coarse(show->getMsbMap().begin(),
                                                          show->getMsbMap().end());
        std::vector<std::pair<uint32_t, uint32_t>> fine;
        for (const auto& [lsb, msb] : show->getLsbMap()) fine.emplace_back(msb, lsb);
        std::sort(fine.begin(), fine.end());
        EXPECT_EQ(fine, coarse) << "both maps name the same pairs";
        return coarse;
    };
    using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;
    show->addHighPrecisionChannel(1, 2);
    show->addHighPrecisionChannel(1, 3);  // coarse 1 takes another fine channel
    EXPECT_EQ(pairs(), (Pairs{{1, 3}}));
    EXPECT_FALSE(show->isHighPrecisionChannel(2));
    show->addHighPrecisionChannel(4, 3);  // fine 3 takes another coarse channel
    EXPECT_EQ(pairs(), (Pairs{{4, 3}}));
    show->addHighPrecisionChannel(3, 5);  // the fine channel of a pair becomes coarse
    EXPECT_EQ(pairs(), (Pairs{{3, 5}}));
    show->addHighPrecisionChannel(6, 6);  // no channel is its own fine channel
    EXPECT_EQ(pairs(), (Pairs{{3, 5}}));
    show->addHighPrecisionChannel(0, 1);
    // Positions follow the coarse channel, not the order of adding: the pair (0, 1) came last and
    // is found first.
    EXPECT_EQ(show->getHighPrecisionChannel(0), Qor_HighPrecisionChannel(0, 1));
    EXPECT_EQ(show->getHighPrecisionChannel(1), Qor_HighPrecisionChannel(3, 5));
    // Clears earlier errors, so the code read below can only come from the position past the last
    // pair.
    showTestClearError();
    EXPECT_EQ(show->getHighPrecisionChannel(2), Qor_HighPrecisionChannel(0, 0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    show->removeHighPrecisionChannel(0, 1);
    show->removeHighPrecisionChannel(3, 7);  // the pair of coarse 3 goes with both halves
    EXPECT_EQ(pairs(), Pairs{});
    // Rebuilding with no pairs left must leave no channel marked as fine, including those that
    // were fine halves earlier in the test.
    ASSERT_TRUE(show->buildExtraChannelsInformations());
    for (unsigned c = 0; c < 8; ++c) EXPECT_FALSE(show->channelSetting(c).hasFineFlag()) << c;
}

// Pairs naming a channel beyond a reduced count are gone: no step reads past its values and
// "Show.nsa" lists only pairs of the show's channels.
TEST(NsaShow, ReducedChannelCountDropsPairsBeyondIt) {
    ShowPtr show(new Qor_NsaShow(4));
    for (unsigned c = 0; c < 4; ++c) show->channelSetting(c).setFadeFlag(true);
    show->addHighPrecisionChannel(0, 1);
    show->addHighPrecisionChannel(2, 3);
    // Channels 0 to 2 remain. The pair (2, 3) loses its fine half and is dropped whole, which
    // makes channel 2 an ordinary channel again.
    show->setChannelsCount(3);
    EXPECT_EQ(show->getHighPrecisionChannelsCount(), 1u);
    EXPECT_TRUE(show->isMsbChannel(0));
    EXPECT_FALSE(show->isMsbChannel(2));
    EXPECT_FALSE(show->isLsbChannel(3));
    Qor_NsaStep step(show.get());
    step.setFadeTime(uint32_t(100));
    // Both buffers hold exactly three values, so treating channel 2 as a coarse one would read
    // index 3, past their end.
    const std::vector<unsigned char> previous{9, 9, 9};
    std::vector<unsigned char> out(3);
    step.computeValuesAtTime(out.data(), 50, previous.data());
    // The value of a single channel and the whole frame must agree at the same moment, here
    // halfway through the fade.
    EXPECT_EQ(step.computeValueAtTime(2, 50, previous.data()), out[2]);
    std::vector<unsigned char> parameters;
    ASSERT_TRUE(show->exportParameterToByteArray(parameters));
    ASSERT_GT(parameters.size(), 11u);
    // Bytes 10 and 11 hold the number of pairs, low byte first: one is left of the two added.
    EXPECT_EQ(parameters[10] | parameters[11] << 8, 1);
}

// No scene already in the show is overwritten for want of a free number above it.
TEST(NsaShow, TopSceneNumbersAreNeverOverwritten) {
    ShowPtr show(new Qor_NsaShow(1));
    Qor_NsaScene* top = newScene(*show);
    Qor_NsaScene* below = newScene(*show);
    // With both top numbers taken, an insertion at either finds no gap above to shift into.
    show->setScene(0xFFFFFFFFu, top);
    show->setScene(0xFFFFFFFEu, below);
    // Every insertion of this scene is refused, so the show never takes it and the test stays its
    // owner.
    ScenePtr late(newScene(*show));
    for (unsigned number : {0xFFFFFFFFu, 0xFFFFFFFEu}) {
        // Reset in each pass, or the second number could pass on the error left by the first.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(show->insertScene(number, late.get())) << number;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << number;
    }
    EXPECT_FALSE(show->addScene(late.get()));
    EXPECT_EQ(show->getSceneCount(), 2u);
    EXPECT_EQ(show->getScene(0xFFFFFFFFu), top);
    EXPECT_EQ(show->getScene(0xFFFFFFFEu), below);
    // One above the top number wraps to 0 in 32 bits; a scene added by that sum would have landed
    // here.
    EXPECT_EQ(show->getScene(0), nullptr);

    // From XML: two scenes under the top number cannot both be kept, so the load fails; two
    // under a lower one are both kept.
    const std::string scene = "<scene type=\"NsaScene\" key=\"%\"><steps><step/></steps></scene>";
    // Builds a show with the same scene twice under one key, which replaces the percent sign of
    // the template.
    auto twice = [&](const std::string& key) {
        std::string one = scene;
        one.replace(one.find('%'), 1, key);
        return "<show type=\"NsaShow\"><scenes>" + one + one + "</scenes></show>";
    };
    ShowTestDoc clash(twice("4294967295"));
    EXPECT_EQ(Qor_Show::createFromXml(clash.root()), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    ShowTestDoc shifted(twice("5"));
    ShowPtr read(static_cast<Qor_NsaShow*>(Qor_Show::createFromXml(shifted.root())));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getSceneCount(), 2u);
    // The second scene with key 5 finds the number taken, and the pair ends up at 5 and 6.
    EXPECT_NE(read->getScene(6), nullptr);
}

// Scenes read from XML land where inserting them one after the other puts them, whatever the
// keys: repeated, descending, next to taken runs, near the top.
TEST(NsaShow, XmlScenesLandAsInsertedOneByOne) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        // Odd rounds work close to the top yet leave room. Keys reach base + 199, and 150 scenes
        // can push a run at most 149 further, to base + 348, while the top number is base + 383.
        // Without that margin a scene could find no place and the whole load would fail.
        const unsigned base = round % 2 ? 0xFFFFFE80u : 0u;
        std::string xml = "<show type=\"NsaShow\"><channelCount>1</channelCount><scenes>";
        ShowPtr expected(new Qor_NsaShow(1));
        for (int i = 0; i < 150; ++i) {
            // Drawing 150 keys out of 200 makes repeated keys and runs of taken numbers common.
            const unsigned key = base + unsigned(random() % 200);
            xml += "<scene type=\"NsaScene\" key=\"" + std::to_string(key) + "\"><name>" +
                   std::to_string(i) + "</name></scene>";
            auto* scene = new Qor_NsaScene(expected.get(), nullptr);
            // The name records the order of insertion, so equal names under a number mean that the
            // same scene landed there.
            scene->setName(Qor_WString(std::to_wstring(i)));
            if (!expected->insertScene(key, scene)) {
                // A refused scene still belongs to the test and is emptied before it is deleted.
                scene->deleteAndCleanContents();
                delete scene;
            }
        }
        ShowTestDoc doc(xml + "</scenes></show>");
        ShowPtr read(static_cast<Qor_NsaShow*>(Qor_Show::createFromXml(doc.root())));
        ASSERT_TRUE(read) << Qor_Object::getLastErrorDescription();
        ASSERT_EQ(read->getSceneCount(), expected->getSceneCount()) << round;
        for (const auto& [number, scene] : *expected)
            ASSERT_EQ(read->getScene(number)->getName(), scene->getName())
                << round << " " << number;
    }
}

TEST(NsaShow, TriggerLists) {
    ShowPtr show(new Qor_NsaShow(1));
    for (unsigned n = 0; n < 3; ++n) show->setScene(n, newScene(*show));
    show->getScene(0)->setPortTrigger(5);
    show->getScene(1)->setPortTrigger(5);
    show->getScene(2)->setPortTrigger(300);
    const auto ports = show->getPortTriggerList();
    // The list is indexed by port less one and ends at port 5, so port 300 is left out and appears
    // only in the V3 list. Scenes 0 and 1 share port 5, and the later one fills the entry.
    ASSERT_EQ(ports.size(), 5u);
    EXPECT_EQ(ports[4], 1);
    EXPECT_EQ(show->getPortTriggerListV3().count(300), 1u);
    auto* trigger = new Qor_TtSpecificDaySpecificHour();
    show->getScene(2)->addTimeTrigger(trigger);
    const auto triggers = show->getTimeTriggerList();
    ASSERT_EQ(triggers.size(), 1u);
    // The listed trigger carries the number of the scene it was added to.
    EXPECT_EQ(triggers.front()->getTriggeredScene(), 2u);
}

// The lists of a show whose scenes are numbered up to the top of 32 bits come from its scenes
// in number order, at once: a walk over every number below the top took minutes.
TEST(NsaShow, TriggerListsOfScenesNumberedNearTheTop) {
    ShowPtr show(new Qor_NsaShow(1));
    for (unsigned n : {3u, 0x80000000u, 0xFFFFFFFFu}) show->setScene(n, newScene(*show));
    show->getScene(3)->setPortTrigger(2);
    show->getScene(0xFFFFFFFFu)->setPortTrigger(2);
    show->getScene(0x80000000u)->setPortTrigger(300);
    show->getScene(3)->addTimeTrigger(new Qor_TtSpecificDaySpecificHour());
    show->getScene(0xFFFFFFFFu)->addTimeTrigger(new Qor_TtSpecificDaySpecificHour());
    const auto start = std::chrono::steady_clock::now();
    const auto triggers = show->getTimeTriggerList();
    const auto ports = show->getPortTriggerList();
    const auto all = show->getPortTriggerListV3();
    // The clock is read after all three lists have been built, so the second covers them together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_EQ(triggers.front()->getTriggeredScene(), 3u);
    EXPECT_EQ(triggers.back()->getTriggeredScene(), 0xFFFFFFFFu);
    // The lists hold 16-bit scene numbers, as before: the later scene of port 2 wins.
    ASSERT_EQ(ports.size(), 2u);
    // This is 0xFFFFFFFF cut to 16 bits; had the earlier scene won, the entry would be 3.
    EXPECT_EQ(ports[1], 0xFFFF);
    // Unlike the list above, this one keeps both scenes of port 2 beside the one of port 300.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all.count(300), 1u);
}

// A show built in memory, written as XML and read back, writes the same device files.
TEST(NsaShow, WholeShowXmlRoundTrip) {
    FakeNsaSpecification specification;
    // Without a page index the eight scenes are numbered 0 to 7; with one, as in ReadyMadeShows,
    // the numbers come from the index.
    ShowPtr show(Qor_NsaShow::DemoShow8Scenes(nullptr, 6));
    // The settings below move away from the defaults, such as a priority of 7 instead of 100, so a
    // field lost on the way shows up instead of being hidden by its default.
    show->setName(Qor_WString(L"D\u00e9mo \u2603"));
    show->setAuthorizedReIndex_xmlSource(false);
    show->setSyncMode(Qor_Show::SyncSlave, 42);
    show->setRgbWMode(Qor_NsaShow::RgbW_ExtraColor);
    show->setUiPriority(7);
    show->setPortStayedRefreshTime(300);
    show->setSimulateMissingTimeTrigger(false);
    show->addHighPrecisionChannel(0, 1);
    show->addPatchIoEntry(0, 1, 6, Qor_NsaShow::PatchIo_Relay, 2, Qor_IoMode_Input);
    show->getScene(6)->setLoopCount(300);
    show->getScene(6)->setStopAtEnd(true);
    show->getScene(6)->setVirtualStartTime(Qor_CodedHour(7, 30)).enableVirtualStartTime(true);
    show->getScene(6)->addTimeTrigger(
        new Qor_TtSpecificDaySpecificHour(Qor_CodedDay(5, 40), Qor_CodedHour(20, 0)));
    // The length is given because the bytes contain zeros: built from the pointer alone, the
    // string would end after four of the seven.
    show->getScene(7)->setPicture(new std::istringstream(std::string("\x89PNG\0\0x", 7)));
    ASSERT_TRUE(specification.addDefault(*show));
    EXPECT_EQ(show->getScene(6)->getStepsCount(), 6u);
    EXPECT_EQ(show->getScene(7)->getStep(0)->getWaitTime(), 0u);

    Qor_ToolRunner::TempDir dir;
    ASSERT_TRUE(show->toXmlFile(dir.file("show.xml")));
    ShowPtr back(static_cast<Qor_NsaShow*>(Qor_Show::createFromXmlFile(dir.file("show.xml"))));
    ASSERT_TRUE(back) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(back->getName(), show->getName());
    EXPECT_FALSE(back->getAuthorizedReIndex_xmlSource());
    EXPECT_EQ(back->getSyncMode(), Qor_Show::SyncSlave);
    EXPECT_EQ(back->getSyncGroupId(), 42u);
    EXPECT_EQ(back->getChannelVector(), show->getChannelVector());
    EXPECT_EQ(back->getPatchIoVector(), show->getPatchIoVector());
    EXPECT_EQ(back->getScene(6)->getLoopCount(), 300u);
    EXPECT_EQ(back->getXmlUuid(), show->getCurrentUuid());
    // Compares pointers: the scene must refer to the zone object of the show just read, not to an
    // equal copy.
    EXPECT_EQ(back->getScene(0)->getAffectedZone(), back->getZone(0));
    EXPECT_EQ(back->getScene(0)->getName(), L"Red");

    Qor_MemoryWriter original, reread;
    // Both shows are written to memory with the same specification, so differing bytes can only
    // come from what the XML carried.
    ASSERT_TRUE(show->writeShow(original, &specification));
    back->addHighPrecisionChannel(0, 1);  // pairs are not part of the show element
    ASSERT_TRUE(back->writeShow(reread, &specification));
    for (const auto& [name, bytes] : original.getFiles()) {
        if (name == "show_map.xml") continue;  // carries the time and the identifier
        EXPECT_EQ(reread.getFile(name), bytes) << name;
    }

    bool ok = false;
    // The outside parsers confirm that the file is well-formed XML for others too, not just for
    // the reader that belongs to the writer. Each check is left out where its tool is not
    // installed.
    if (toolAvailable("xmllint")) {
        runTool("xmllint --noout '" + dir.file("show.xml") + "' 2>&1", &ok);
        EXPECT_TRUE(ok);
    }
    if (toolAvailable("python3")) {
        // The name is passed as Python escapes, which keeps the command in plain ASCII and
        // independent of the locale of the shell.
        const std::string out = runTool(
            "python3 -c \"import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); "
            "print(r.get('type'), len(r.find('scenes')), r.find('name').text == 'D\\u00e9mo "
            "\\u2603')\" '" +
                dir.file("show.xml") + "'",
            &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(out, "NsaShow 8 True\n");
    }
}

TEST(NsaShow, XmlRefusals) {
    struct Case {
        const char* xml;
        Qor_ErrorCode code;
    } cases[] = {
        {"<show/>", Qor_Error_Qor_InvalidFileFormat},
        {"<show type=\"Other\"/>", Qor_Error_Qor_InvalidFileFormat},
        {"<show type=\"NsaShow\"><channelCount>99999999</channelCount></show>",
         Qor_Error_OutOfBoundsParameter},
        {"<show type=\"NsaShow\"><patchIoVector><x/></patchIoVector></show>",
         Qor_Error_InvalidArgument},
        {"<show type=\"NsaShow\"><scenes><scene type=\"Bogus\"/></scenes></show>",
         Qor_Error_InvalidArgument},
        {"<show type=\"NsaShow\"><scenes><scene type=\"NsaScene\"><steps><step><dmxValues "
         "enc=\"x\"/></step></steps></scene></scenes></show>",
         Qor_Error_InvalidArgument},
        // A rule read in part would mean something else: a trigger without its mask.
        {"<show type=\"NsaShow\"><tcas><tca><trigger><condition type=\"portRiseDown\"><port>"
         "0200</port></condition></trigger><conditions><condition "
         "type=\"NsaStateIsBlackoutOn\"/></conditions><actions><action "
         "type=\"blackoutOnTrigger\"/></actions></tca></tcas></show>",
         Qor_Error_InvalidArgument},
    };
    // A refusal consists of a null result and the matching error code; the code alone tells a
    // malformed value from a size out of range.
    for (const Case& c : cases) {
        ShowTestDoc doc(c.xml);
        EXPECT_EQ(Qor_Show::createFromXml(doc.root()), nullptr) << c.xml;
        EXPECT_EQ(Qor_Object::getLastError(), c.code) << c.xml;
    }
    // Sizes beyond what a device holds are refused from the document's shape, before the
    // steps (a value per channel each) are made: 20,000 empty steps on 65,535 channels would
    // take 1.3 GB.
    auto repeated = [](const char* item, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += item;
        return text;
    };
    // The first case needs 20,000 times 65,535 values, about 1.3 billion. The others go one past
    // what 16 bits can count, 65,535 scenes, and what 8 bits can, 255 zones.
    const std::string oversized[] = {
        "<show type=\"NsaShow\"><channelCount>65535</channelCount><scenes><scene "
        "type=\"NsaScene\"><steps>" +
            repeated("<step/>", 20000) + "</steps></scene></scenes></show>",
        "<show type=\"NsaShow\"><scenes>" +
            repeated("<scene type=\"NsaScene\"><steps><step/></steps></scene>", 65536) +
            "</scenes></show>",
        "<show type=\"NsaShow\"><zones>" + repeated("<zone/>", 256) + "</zones></show>",
    };
    for (const std::string& xml : oversized) {
        ShowTestDoc doc(xml);
        // The document itself must have parsed, so that the refusal below comes from the show
        // reader and not from the XML parser.
        ASSERT_NE(doc.root(), nullptr);
        EXPECT_EQ(Qor_Show::createFromXml(doc.root()), nullptr) << xml.substr(0, 80);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << xml.substr(0, 80);
    }
    // The same steps on the default 512 channels are a show a device can hold.
    ShowTestDoc fits("<show type=\"NsaShow\"><scenes><scene type=\"NsaScene\"><steps>" +
                     repeated("<step/>", 20000) + "</steps></scene></scenes></show>");
    ShowPtr many(static_cast<Qor_NsaShow*>(Qor_Show::createFromXml(fits.root())));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->getScene(0)->getStepsCount(), 20000u);
    // Some oddities are tolerated: an unknown merge mode becomes ZonesMerge_Na, and an incomplete
    // patch entry is dropped without failing the load. The flag is true by default, so false shows
    // that the word "yes" was read and taken as not true.
    ShowTestDoc lenient(
        "<show type=\"NsaShow\"><channelCount>4</channelCount><zonesMergeMode>xyz</zonesMergeMode>"
        "<simulateMissingTimeTrigger>yes</simulateMissingTimeTrigger><patchIoVector>\n"
        "<patchIoEntry><startChannel>1</startChannel></patchIoEntry>\n</patchIoVector></show>");
    ShowPtr show(static_cast<Qor_NsaShow*>(Qor_Show::createFromXml(lenient.root())));
    ASSERT_TRUE(show);
    EXPECT_EQ(show->getZonesMergeMode(), Qor_NsaShow::ZonesMerge_Na);
    EXPECT_FALSE(show->getSimulateMissingTimeTrigger());
    EXPECT_EQ(show->getPatchIoEntryCount(), 0u);
}

// A pipe or a folder chosen as the show file is refused at once: reading a pipe no one writes
// into would wait for good.
TEST(NsaShow, AShowFileThatIsNoFileIsRefusedAtOnce) {
    Qor_ToolRunner::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.xml").c_str(), 0600), 0);
    // The folder also gets an .xml name, so the refusal cannot come from the extension.
    std::filesystem::create_directory(dir.file("folder.xml"));
    for (const std::string& path : {dir.file("pipe.xml"), dir.file("folder.xml")}) {
        EXPECT_EQ(Qor_Show::createFromXmlFile(path), nullptr) << path;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidFileFormat) << path;
    }
}

// A show file over the reader's bound is refused from its size, before a byte of it is read.
TEST(NsaShow, AShowFileOverTheBoundIsRefusedFromItsSize) {
    Qor_ToolRunner::TempDir dir;
    const std::string path = dir.file("show.xml");
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // size is changed.
    std::ofstream(path) << "<show type=\"NsaShow\"/>";
    // Growing the file by its size avoids writing out all the bytes, and one byte over the bound
    // is the smallest size that must be refused.
    std::filesystem::resize_file(path, Qor_Show::MaxXmlFileBytes + 1);
    EXPECT_EQ(Qor_Show::createFromXmlFile(path), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find(
                  "Show file too large: " + std::to_string(Qor_Show::MaxXmlFileBytes + 1)),
              std::string::npos)
        << Qor_Object::getLastErrorDescription();
}

TEST(NsaShow, ReIndexScenesAcrossPages) {
    FakeTcaSupport rules;
    ShowPtr show(new Qor_NsaShow(2));
    auto* z0 = new Qor_NsaZone(show.get(), true);
    auto* z1 = new Qor_NsaZone(show.get(), true);
    show->addZone(z0);
    show->addZone(z1);
    Qor_NsaScene* s[4];
    // Scenes 0 and 1 belong to the first zone, 2 and 3 to the second; the pointers are kept to
    // follow each scene to its new number.
    for (unsigned n = 0; n < 4; ++n) show->setScene(n, s[n] = newScene(*show, n < 2 ? z0 : z1));
    z1->setStartScene(s[3]);
    show->addTca(FakeTcaSupport::make(2, {}, {3, 0}));
    Qor_PageSceneIndex paged(40, 8, 10);
    ASSERT_TRUE(show->reIndexScenes(&paged));
    // With this index the first zone starts at 1 and the second at 11, and scenes keep their order
    // within the zone.
    EXPECT_EQ(show->getScene(1), s[0]);
    EXPECT_EQ(show->getScene(2), s[1]);
    EXPECT_EQ(show->getScene(11), s[2]);
    EXPECT_EQ(show->getScene(12), s[3]);
    // The start scene was set as scene 3 and is reported under its new number.
    EXPECT_EQ(z1->getStartScene(), 12);
    // No start scene was ever set for this zone, which is reported as 0xFFFC and is not touched by
    // the renumbering.
    EXPECT_EQ(z0->getStartScene(), 0xFFFC);
    // Rules name scenes by number, so they must be rewritten with the move: 3 becomes 12 and 0
    // becomes 1, in the same order.
    EXPECT_EQ(FakeTcaSupport::rule(show->getTca(0))->scenes, (std::vector<uint32_t>{12, 1}));

    // A scene outside every zone would drop out of the show: the renumbering fails, with or
    // without a rule naming it, and nothing moves.
    Qor_NsaScene* orphan = newScene(*show);
    show->setScene(30, orphan);
    EXPECT_FALSE(show->reIndexScenes(&paged));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    // Compares the text after the first line break. If there were none, npos + 1 wraps to 0 and
    // the whole text is compared.
    EXPECT_EQ(Qor_Object::getLastErrorDescription().substr(
                  Qor_Object::getLastErrorDescription().find('\n') + 1),
              "Scene 30 belongs to no zone");
    show->addTca(FakeTcaSupport::make(2, {}, {30}));
    EXPECT_FALSE(show->reIndexScenes(&paged));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    // Numbers, start scene and the first rule must all be as they were after the successful call,
    // so a failure may not leave part of the renumbering applied.
    EXPECT_EQ(show->getSceneCount(), 5u);
    EXPECT_EQ(show->getScene(30), orphan);
    EXPECT_EQ(show->getScene(12), s[3]);
    EXPECT_EQ(z1->getStartScene(), 12);
    EXPECT_EQ(FakeTcaSupport::rule(show->getTca(0))->scenes, (std::vector<uint32_t>{12, 1}));
}

TEST(NsaShow, ReadyMadeShows) {
    FakeNsaSpecification specification;
    specification.maxChannels = 24;
    ShowPtr empty(Qor_NsaShow::CreateEmptyShow(&specification));
    ASSERT_TRUE(empty);
    // The channel count of the empty show comes from the specification.
    EXPECT_EQ(empty->getChannelsCount(), 24u);
    ASSERT_NE(empty->getScene(0), nullptr);
    EXPECT_EQ(empty->getScene(0)->getStep(0)->getWaitTime(), 40u);
    EXPECT_EQ(Qor_NsaShow::CreateEmptyShow(nullptr), nullptr);

    Qor_PageSceneIndex index(16, 8, 10);
    ShowPtr demo(Qor_NsaShow::DemoShow8Scenes(&index, 9));
    ASSERT_EQ(demo->getSceneCount(), 8u);
    // The index starts numbering at 1, so the seventh of the eight scenes has number 7 here and 6
    // when no index is given.
    const Qor_NsaScene* chaser = demo->getScene(7);
    ASSERT_EQ(chaser->getName(), L"Chaser");
    ASSERT_EQ(chaser->getStepsCount(), 6u);
    // Nine channels make three groups of three, and each group shows the same colour in this step.
    EXPECT_EQ(chaser->getStep(1)->getValues(),
              (std::vector<unsigned char>{255, 255, 0, 255, 255, 0, 255, 255, 0}));
    EXPECT_EQ(demo->getScene(8)->getStep(5)->getFadeTime(), 1000u);
}

}  // namespace
