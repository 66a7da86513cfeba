#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NsaShowTestSupport.h"
#include "Qorvane/StandAlone/Qor_NsaScene.h"
#include "Qorvane/StandAlone/Qor_NsaStep.h"
#include "Qorvane/StandAlone/Qor_NsaTca.h"
#include "Qorvane/StandAlone/Qor_NsaTcaActionStartScene.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionNsaState.h"
#include "Qorvane/StandAlone/Qor_NsaZone.h"

namespace {

namespace Q = Qorvane;
using Strings = std::vector<std::string>;

class NsaShowBuilder : public ::testing::Test, public NsaShowFixture {};

// Short lists reach the library as lists of the show's length: under the address
// sanitizer a list read past its end fails here.
TEST_F(NsaShowBuilder, IncompleteListsArePaddedToTheShowAndNeverOverRead) {
    Q::Qor_NsaShow show;
    EXPECT_EQ(show.getChannelCount(), 512u);
    show.setChannelCount(4);
    auto early = std::make_shared<Q::Qor_NsaStep>(show);  // made before the count changes
    show.setChannelCount(6);
    show.setChannelCount(70000);  // refused by the library: both sides keep 6
    EXPECT_EQ(show.getChannelCount(), 6u);
    EXPECT_EQ(xml(show, "/show/channelCount"), Strings{"6"});

    auto few = std::make_shared<Q::Qor_NsaZone>(show, std::vector<bool>{true, false, true});
    auto many = std::make_shared<Q::Qor_NsaZone>(show, std::vector<bool>(9, true));
    show.addZone(few);
    show.addZone(many);
    // Bits of channels 0 and 2 (0x05); all six (0x3F).
    EXPECT_EQ(xml(show, "//zone/affectedChannels"), (Strings{"BQ==", "Pw=="}));

    auto scene = std::make_shared<Q::Qor_NsaScene>(show);
    auto longer = std::make_shared<Q::Qor_NsaStep>(show);
    early->setValues({9, 8}, 1000, 250);
    early->setValues({9, 8});  // back to one frame, no fade
    longer->setValues({1, 2, 3, 4, 5, 6, 7, 8});
    scene->addNsaSteps({early, longer});
    show.addSceneInZone(scene, few, true);
    // 09 08 00 00 00 00 and 01 .. 06.
    EXPECT_EQ(xml(show, "//step/dmxValues"), (Strings{"CQgAAAAA", "AQIDBAUG"}));
    EXPECT_EQ(xml(show, "//step/waitTime"), (Strings{"40", "40"}));
    EXPECT_EQ(xml(show, "//step/fadeTime"), (Strings{"0", "0"}));
    show.deleteShow();
}

// The library stops at the first step it does not know: a step that holds nothing is left
// out so that the steps after it still join the scene; the list keeps all of them.
TEST_F(NsaShowBuilder, StepsThatHoldNothingDoNotCutTheStepsAfterThem) {
    Q::Qor_NsaShow show;
    show.setChannelCount(1);
    auto scene = std::make_shared<Q::Qor_NsaScene>(show);
    auto first = std::make_shared<Q::Qor_NsaStep>(show);
    auto gone = std::make_shared<Q::Qor_NsaStep>(show);
    auto last = std::make_shared<Q::Qor_NsaStep>(show);
    first->setValues({1});
    last->setValues({3});
    gone->deleteStep();
    gone->deleteStep();  // a second delete does nothing
    scene->addNsaSteps({});
    scene->addNsaSteps({first, gone, last});
    show.addScene(*scene);
    EXPECT_EQ(xml(show, "//step/dmxValues"), (Strings{"AQ==", "Aw=="}));
    EXPECT_EQ(scene->getNsaStepList().size(), 3u);
    scene->deleteScene();
    EXPECT_EQ(first->getHandle(), 0u);
    EXPECT_EQ(last->getHandle(), 0u);
    show.deleteShow();
}

TEST_F(NsaShowBuilder, SettingsSetWholeChannelsOnly) {
    struct Case {
        const char* what;
        std::vector<uint32_t> values;
        int64_t count;
        Strings types, fades;
    };
    const std::vector<uint32_t> two = {7, 1, 0, 0x102030, 0x405060, 9, 0, 1, 0, 0};
    const Strings untouched = {"0", "0", "0"}, noFade = {"false", "false", "false"};
    const std::vector<Case> cases = {
        {"two channels", two, 2, {"7", "9", "0"}, {"true", "false", "false"}},
        {"count 0", two, 0, untouched, noFade},
        {"negative count", two, -1, untouched, noFade},
        {"count above 32 bits", two, int64_t(1) << 32, untouched, noFade},
        {"count beyond the list", two, 3, {"7", "9", "0"}, {"true", "false", "false"}},
        {"seven values for two",
         {7, 1, 0, 0, 0, 9, 1},
         2,
         {"7", "0", "0"},
         {"true", "false", "false"}},
        {"empty list", {}, 3, untouched, noFade},
    };
    for (const Case& c : cases) {
        Q::Qor_NsaShow show;
        show.setChannelCount(3);
        show.setAllChannelsSettings(c.values, c.count);
        EXPECT_EQ(xml(show, "//channelsSettings/channel/@type"), c.types) << c.what;
        EXPECT_EQ(xml(show, "//channelsSettings/channel/fadeFlag"), c.fades) << c.what;
        show.deleteShow();
    }
}

// The library show owns nothing: deleteShow() reaches what the objects listed, each once,
// and leaves what was never listed to its owner.
TEST_F(NsaShowBuilder, DeleteShowDeletesWhatWasListedAndNothingElse) {
    auto show = std::make_shared<Q::Qor_NsaShow>();
    show->setChannelCount(2);
    auto zone = std::make_shared<Q::Qor_NsaZone>(*show, true);
    auto spare = std::make_shared<Q::Qor_NsaZone>(*show, false);  // never added
    show->addZone(zone);
    show->insertZone(0, zone);  // listed twice
    auto placed = std::make_shared<Q::Qor_NsaScene>(*show);
    auto other = std::make_shared<Q::Qor_NsaScene>(*show);
    auto loose = std::make_shared<Q::Qor_NsaScene>(*show);  // added to the show only
    auto shared = std::make_shared<Q::Qor_NsaStep>(*show);
    auto own = std::make_shared<Q::Qor_NsaStep>(*show);
    placed->addNsaSteps({shared, own});
    other->addNsaStep(shared);
    show->addSceneInZone(placed, zone, true);
    placed->setAffectedZone(*zone);
    show->addSceneInZone(other, zone, false);
    show->addScene(*loose);
    EXPECT_EQ(zone->nsaSceneList.size(), 3u);

    auto tca = show->addNewTca();
    show->addTca(tca);
    auto when = std::make_shared<Q::Qor_NsaTcaConditionNsaStateIsAboutToStop>(*tca, *placed);
    tca->addTrigger(when);
    tca->addCondition(when);
    auto start = std::make_shared<Q::Qor_NsaTcaActionStartScene>(*tca, *other, true);
    auto unused = std::make_shared<Q::Qor_NsaTcaActionStartScene>(*tca, *other, false);
    tca->addAction(start);
    EXPECT_EQ(show->getNsaTcaList().size(), 2u);

    const std::vector<uint64_t> listed = {
        show->getHandle(),  zone->getHandle(),   placed->getHandle(),
        other->getHandle(), shared->getHandle(), own->getHandle(),
        tca->handle,        when->handle,        start->handle};
    for (uint64_t handle : listed) ASSERT_TRUE(alive(handle));
    const uint64_t showHandle = show->getHandle();
    show->deleteShow();
    for (uint64_t handle : listed) EXPECT_FALSE(alive(handle)) << handle;
    for (uint64_t handle : {spare->getHandle(), loose->getHandle(), unused->handle})
        EXPECT_TRUE(alive(handle)) << handle;
    EXPECT_EQ(show->getHandle(), 0u);
    EXPECT_TRUE(show->getNsaZoneList().empty());
    EXPECT_TRUE(show->getNsaTcaList().empty());
    EXPECT_TRUE(zone->nsaSceneList.empty());
    EXPECT_EQ(tca->handle, 0u);
    EXPECT_TRUE(tca->nsaTcaConditionList.empty() && tca->nsaTcaActionList.empty());

    // Old handles are refused as unknown; a deleted show does nothing more.
    clearError();
    Qor_NsaShow_SetName(showHandle, "gone");
    EXPECT_EQ(lastError(), 68);
    show->deleteShow();
    EXPECT_EQ(show->addNewTca()->handle, 0u);
    EXPECT_EQ(show->getNsaTcaList().size(), 1u);

    // The owners delete what no list reached.
    spare->deleteZone();
    loose->deleteScene();
    unused->deleteTcaAction();
    for (uint64_t handle : {spare->getHandle(), loose->getHandle(), unused->handle})
        EXPECT_EQ(handle, 0u);
}

TEST_F(NsaShowBuilder, UnboundObjectsMakeNoLibraryCall) {
    Q::Qor_NsaZone zone;
    EXPECT_EQ(zone.getHandle(), 0u);
    Q::Qor_NsaTca rule;
    rule.nsaTcaConditionList.push_back(std::make_shared<Q::Qor_NsaTcaCondition>(5));
    clearError();
    zone.deleteZone();
    rule.deleteTca();  // handle 0: the lists stay
    EXPECT_EQ(rule.nsaTcaConditionList.size(), 1u);
    EXPECT_EQ(lastError(), 0);

    // Made for a rule that holds nothing: nothing is made.
    Q::Qor_NsaShow show;
    Q::Qor_NsaScene scene(show);
    Q::Qor_NsaTcaConditionNsaStateIsPlaying playing(rule, scene);
    Q::Qor_NsaTcaActionStartScene start(rule, scene, true);
    EXPECT_EQ(playing.handle, 0u);
    EXPECT_EQ(start.handle, 0u);
    EXPECT_EQ(lastError(), 68);
    scene.deleteScene();
    show.deleteShow();
}

TEST_F(NsaShowBuilder, XmlGoesToTheStandardOutputOrToTheFileOnly) {
    Q::Qor_NsaShow show;
    show.setName("Garden");
    show.setChannelCount(2);
    testing::internal::CaptureStdout();
    show.showXML("");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("<name>Garden</name>"), std::string::npos) << printed;
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_TRUE(Qor_ToolRunner::readFile(dir.file("show.xml")).empty());

    testing::internal::CaptureStdout();
    const std::string path = xmlFile(show);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    bool ok = false;
    const std::string said = runTool("xmllint --noout " + Qor_FatImage::quote(path) + " 2>&1", &ok);
    EXPECT_TRUE(ok) << said;
    show.deleteShow();
}

// The app's names are UTF-8: each character reaches the show as itself, not as the Latin-1
// characters of its bytes ("Café" as "CafÃ©"). A byte that starts no UTF-8 sequence is still
// the Latin-1 character it was for byte-string callers.
TEST_F(NsaShowBuilder, NamesKeepTheirCharacters) {
    Q::Qor_NsaShow show;
    show.setChannelCount(1);
    show.setName("Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xF0\x9F\x8E\xAD");
    auto zone = std::make_shared<Q::Qor_NsaZone>(show, std::vector<bool>{true});
    zone->setName("\xC3\x89tage");
    show.addZone(zone);
    auto scene = std::make_shared<Q::Qor_NsaScene>(show);
    scene->setName("Caf\xE9 \xC3\xA9");
    show.addSceneInZone(scene, zone, true);
    EXPECT_EQ(xml(show, "/show/name"),
              Strings{"Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xF0\x9F\x8E\xAD"});
    EXPECT_EQ(xml(show, "//zone/name"), Strings{"\xC3\x89tage"});
    EXPECT_EQ(xml(show, "//scene/name"), Strings{"Caf\xC3\xA9 \xC3\xA9"});
    show.deleteShow();
}

}  // namespace
