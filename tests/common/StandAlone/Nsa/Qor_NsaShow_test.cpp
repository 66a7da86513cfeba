#include <gtest/gtest.h>

#include "StandAlone/Qor_DirectoryWriter.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_PageSceneIndex.h"
#include "StandAlone/Qor_TtSpecificDaySpecificHour.h"
#include "common/StandAlone/Nsa/NsaShowTestSupport.h"
#include "support/ToolRun.h"

namespace {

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
    EXPECT_EQ(show->getMaxSceneIndex(), 0u);
    EXPECT_TRUE(show->getAuthorizedReIndex_xmlSource());

    Qor_NsaScene* a = newScene(*show);
    show->addScene(a);
    EXPECT_EQ(show->getIndexOfScene(a), 0u);
    Qor_NsaScene* b = newScene(*show);
    show->setScene(7, b);
    Qor_NsaScene* c = newScene(*show);
    show->addScene(c);
    EXPECT_EQ(show->getIndexOfScene(c), 8u);
    // Inserting at a taken number shifts the run up to the first gap.
    Qor_NsaScene* d = newScene(*show);
    show->insertScene(7, d);
    EXPECT_EQ(show->getScene(7), d);
    EXPECT_EQ(show->getScene(8), b);
    EXPECT_EQ(show->getScene(9), c);

    ASSERT_TRUE(show->addDefaultZone());
    EXPECT_FALSE(show->addDefaultZone());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(show->getZonesCount(), 1u);
    EXPECT_EQ(show->getZone(0)->getStartScene(), 0);
    Qor_NsaZone stray(show.get(), true);
    c->setAffectedZone(&stray);
    EXPECT_EQ(show->getGlobalScenesInfo(9).zoneIndex, 0xFFFF);
    c->setAffectedZone(show->getZone(0));

    EXPECT_FALSE(
        show->insertPatchIoEntry(0, 0, 1, Qor_NsaShow::PatchIo_Dmx, 0, Qor_IoMode_Output, 0));
    EXPECT_TRUE(show->addPatchIoEntry(0, 0, 1, Qor_NsaShow::PatchIo_Dmx, 0, Qor_IoMode_Output));
    EXPECT_FALSE(show->erasePatchIoEntry(1));
}

TEST(NsaShow, HighPrecisionAndExtraColours) {
    ShowPtr show(new Qor_NsaShow(512));
    show->addHighPrecisionChannel(3, 600);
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
    EXPECT_EQ(show->channelSetting(10).getExtraChannelID(), 0);
    EXPECT_EQ(show->channelSetting(11).getExtraChannelID(), 1);
    EXPECT_EQ(show->channelSetting(12).getExtraChannelID(), 0);
    EXPECT_TRUE(show->channelSetting(4).hasFineFlag());
}

TEST(NsaShow, TriggerLists) {
    ShowPtr show(new Qor_NsaShow(1));
    for (unsigned n = 0; n < 3; ++n) show->setScene(n, newScene(*show));
    show->getScene(0)->setPortTrigger(5);
    show->getScene(1)->setPortTrigger(5);
    show->getScene(2)->setPortTrigger(300);
    const auto ports = show->getPortTriggerList();
    ASSERT_EQ(ports.size(), 5u);
    EXPECT_EQ(ports[4], 1);
    EXPECT_EQ(show->getPortTriggerListV3().count(300), 1u);
    auto* trigger = new Qor_TtSpecificDaySpecificHour();
    show->getScene(2)->addTimeTrigger(trigger);
    const auto triggers = show->getTimeTriggerList();
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers.front()->getTriggeredScene(), 2u);
}

// A show built in memory, written as XML and read back, writes the same device files.
TEST(NsaShow, WholeShowXmlRoundTrip) {
    FakeNsaSpecification specification;
    ShowPtr show(Qor_NsaShow::DemoShow8Scenes(nullptr, 6));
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
    EXPECT_EQ(back->getScene(0)->getAffectedZone(), back->getZone(0));
    EXPECT_EQ(back->getScene(0)->getName(), L"Red");

    Qor_MemoryWriter original, reread;
    ASSERT_TRUE(show->writeShow(original, &specification));
    back->addHighPrecisionChannel(0, 1);  // pairs are not part of the show element
    ASSERT_TRUE(back->writeShow(reread, &specification));
    for (const auto& [name, bytes] : original.getFiles()) {
        if (name == "show_map.xml") continue;  // carries the time and the identifier
        EXPECT_EQ(reread.getFile(name), bytes) << name;
    }

    bool ok = false;
    if (toolAvailable("xmllint")) {
        runTool("xmllint --noout '" + dir.file("show.xml") + "' 2>&1", &ok);
        EXPECT_TRUE(ok);
    }
    if (toolAvailable("python3")) {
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
    };
    for (const Case& c : cases) {
        ShowTestDoc doc(c.xml);
        EXPECT_EQ(Qor_Show::createFromXml(doc.root()), nullptr) << c.xml;
        EXPECT_EQ(Qor_Object::getLastError(), c.code) << c.xml;
    }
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

TEST(NsaShow, ReIndexScenesAcrossPages) {
    FakeTcaSupport rules;
    ShowPtr show(new Qor_NsaShow(2));
    auto* z0 = new Qor_NsaZone(show.get(), true);
    auto* z1 = new Qor_NsaZone(show.get(), true);
    show->addZone(z0);
    show->addZone(z1);
    Qor_NsaScene* s[4];
    for (unsigned n = 0; n < 4; ++n) show->setScene(n, s[n] = newScene(*show, n < 2 ? z0 : z1));
    z1->setStartScene(s[3]);
    show->addTca(FakeTcaSupport::make(2, {}, {3, 0}));
    Qor_PageSceneIndex paged(40, 8, 10);
    ASSERT_TRUE(show->reIndexScenes(&paged));
    EXPECT_EQ(show->getScene(1), s[0]);
    EXPECT_EQ(show->getScene(2), s[1]);
    EXPECT_EQ(show->getScene(11), s[2]);
    EXPECT_EQ(show->getScene(12), s[3]);
    EXPECT_EQ(z1->getStartScene(), 12);
    EXPECT_EQ(z0->getStartScene(), 0xFFFC);
    EXPECT_EQ(FakeTcaSupport::rule(show->getTca(0))->scenes, (std::vector<uint32_t>{12, 1}));

    // A rule naming a scene outside every zone fails the whole renumbering: nothing moves.
    show->setScene(30, newScene(*show));
    show->addTca(FakeTcaSupport::make(2, {}, {30}));
    EXPECT_FALSE(show->reIndexScenes(&paged));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    EXPECT_EQ(show->getScene(12), s[3]);
    EXPECT_EQ(z1->getStartScene(), 12);
    EXPECT_EQ(FakeTcaSupport::rule(show->getTca(0))->scenes, (std::vector<uint32_t>{12, 1}));
}

TEST(NsaShow, ReadyMadeShows) {
    FakeNsaSpecification specification;
    specification.maxChannels = 24;
    ShowPtr empty(Qor_NsaShow::CreateEmptyShow(&specification));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getChannelsCount(), 24u);
    ASSERT_NE(empty->getScene(0), nullptr);
    EXPECT_EQ(empty->getScene(0)->getStep(0)->getWaitTime(), 40u);
    EXPECT_EQ(Qor_NsaShow::CreateEmptyShow(nullptr), nullptr);

    Qor_PageSceneIndex index(16, 8, 10);
    ShowPtr demo(Qor_NsaShow::DemoShow8Scenes(&index, 9));
    ASSERT_EQ(demo->getSceneCount(), 8u);
    const Qor_NsaScene* chaser = demo->getScene(7);
    ASSERT_EQ(chaser->getName(), L"Chaser");
    ASSERT_EQ(chaser->getStepsCount(), 6u);
    EXPECT_EQ(chaser->getStep(1)->getValues(),
              (std::vector<unsigned char>{255, 255, 0, 255, 255, 0, 255, 255, 0}));
    EXPECT_EQ(demo->getScene(8)->getStep(5)->getFadeTime(), 1000u);
}

}  // namespace
