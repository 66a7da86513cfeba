/*
 * Checks the views that let computed (CSA) and NSA scenes be written as sampled (SSA) ones. A view
 * wraps a scene of the source show and answers the questions of the sampled format from it,
 * without owning it, so the source show must outlive the view and keeps its scenes when the
 * sampled show goes. The tests go from single views, through whole shows built or exported by a
 * page scene index, to the written files. Shows release what was put into them when
 * deleteAndCleanContents is called, which the owner types here do in their destructors.
 */
#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForSsa.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_PageSceneIndex.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"
#include "StandAlone/Qor_TtEveryDaySpecificHour.h"
#include "StandAlone/Ssa/Qor_BufferStreamAbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaSceneCsaSceneBind.h"
#include "StandAlone/Ssa/Qor_SsaSceneNsaSceneBind.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZoneNsaZoneBind.h"
#include "support/Qor_ToolRunner.h"

namespace {

// Releases the scenes of the show at the end of a test, even after a failed assertion. Declared
// before any view in the tests, it is destroyed after them.
struct CsaShowOwner {
    explicit CsaShowOwner(uint32_t channels) : show(channels, 1) {}
    ~CsaShowOwner() { show.deleteAndCleanContents(); }
    Qor_CsaShow show;
};

// Builds one step per entry of fades, each with the same wait and with channel 0 at 200. An empty
// list gives a scene without steps. The scene is not yet in the show: the caller hands it over
// with setScene.
Qor_CsaScene* csaScene(Qor_CsaShow& show, unsigned loops, std::vector<uint32_t> fades,
                       uint32_t wait, bool fadeTransition) {
    auto* scene = new Qor_CsaScene(&show);
    scene->setLoopCount(loops);
    scene->setFadeTransition(fadeTransition);
    for (uint32_t fade : fades) {
        auto* step = new Qor_CsaStep(&show);
        step->setFadeTime(fade);
        step->setWaitTime(wait);
        step->setValue(0, 200);
        scene->addStep(step);
    }
    return scene;
}

struct SsaShowDeleter {
    void operator()(Qor_SsaShow* show) const {
        // The contents go first, while the show that holds them still exists.
        show->deleteAndCleanContents();
        delete show;
    }
};
using SsaShowPtr = std::unique_ptr<Qor_SsaShow, SsaShowDeleter>;

}  // namespace

// Finite loops become one sampled cycle without the first fade, which is the fade-in.
TEST(SsaSceneCsaSceneBind, LoopsUnrollIntoOneCycle) {
    struct Case {
        unsigned loops;
        std::vector<uint32_t> fades;
        bool fadeTransition;
        uint32_t loopCount;
        uint64_t cycle, duration;
        uint32_t fadeIn;
        bool valid;
    };
    // Two steps of 500 + 500 ms make a cycle of 2000 ms. Three loops last 6000 ms, and the view
    // gives them as one loop of 6000 - 500 = 5500 ms, the first fade being taken out. An endless
    // scene keeps its 2000 ms cycle and reports the largest 64-bit value as duration. Without fade
    // transition the cycle is the same but the fade-in is 0. A scene with no steps is invalid.
    const Case cases[] = {
        {3, {500, 500}, true, 1, 5500, 6000, 500, true},
        {0, {500, 500}, true, 0, 2000, ~uint64_t(0), 500, true},
        {3, {500, 500}, false, 1, 5500, 6000, 0, true},
        {2, {}, true, 1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Names the row in a failure: 31 is three loops with fade transition, 30 the same without.
        SCOPED_TRACE(c.loops * 10 + c.fadeTransition);
        CsaShowOwner csa(10);
        Qor_CsaScene* scene = csaScene(csa.show, c.loops, c.fades, 500, c.fadeTransition);
        csa.show.setScene(1, scene);
        Qor_SsaShow ssa(25, 10, 1);
        Qor_SsaSceneCsaSceneBind view(&ssa, scene);
        EXPECT_EQ(view.getLoopCount(), c.loopCount);
        EXPECT_EQ(view.getDurationCycle(), c.cycle);
        // The cycle number makes no difference, as the view has one length for its cycle.
        EXPECT_EQ(view.getDurationOfCycle(7), c.cycle);
        EXPECT_EQ(view.getDuration(), c.duration);
        EXPECT_EQ(view.getFadeIn(), c.fadeIn);
        EXPECT_EQ(view.isValid(), c.valid);
        // Both setters leave the view unchanged, since its loop count and fade-in follow from the
        // computed scene.
        view.setLoopCount(uint8_t(9));
        view.setFadeIn(1234);
        EXPECT_EQ(view.getLoopCount(), c.loopCount);
        EXPECT_EQ(view.getFadeIn(), c.fadeIn);
        EXPECT_EQ(view.getType(), 1);
    }
}

TEST(SsaSceneCsaSceneBind, ValuesTriggersAndMemorySize) {
    CsaShowOwner csa(16);
    Qor_CsaScene* scene = csaScene(csa.show, 1, {1000}, 0, true);
    scene->setName(std::string("Blue"));
    scene->setPortTrigger(3);
    scene->setNextSceneIndex(4).setUseNextScene(true);
    scene->addTimeTrigger(new Qor_TtEveryDaySpecificHour());
    csa.show.setScene(1, scene);
    Qor_SsaShow ssa(25, 10, 1);
    Qor_SsaSceneCsaSceneBind view(&ssa, scene);
    // The 16 channels are those of the computed show, not the 10 of the sampled one.
    EXPECT_EQ(view.getMemorySize(), 738u);  // (16 + 2) x (1000 / 25 + 1)
    EXPECT_EQ(view.getName(), scene->getName());
    EXPECT_EQ(view.getPortTrigger(), 3);
    EXPECT_TRUE(view.getUseNextScene());
    EXPECT_EQ(view.getNextSceneIndex(), 4);
    ASSERT_EQ(view.getTimeTriggerCount(), 1u);
    // The view hands out the very trigger object of the scene, not a copy.
    EXPECT_EQ(view.getTimeTrigger(0), scene->getTimeTrigger(0));
    EXPECT_EQ(view.getValueAt(0, 1000), scene->getValueAt(0, 1000));
    EXPECT_EQ(view.getValueAt(16, 1000), 0);  // beyond the computed show's channels
    // Channel 12 lies past the 10 channels of the sampled show but within the 16 of the computed
    // one, and it still gets its value: the bound is the source show.
    EXPECT_EQ(view.getValueAt(12, 1000), scene->getValueAt(12, 1000));
    // Clearing the view leaves the computed scene's trigger in place.
    view.deleteAndCleanContents();
    EXPECT_EQ(scene->getTimeTriggerCount(), 1u);
}

namespace {

std::vector<unsigned char> streamBytes(const Qor_AbstractSsaScene& scene) {
    // The buffer is held here for as long as the istream below reads from it, since the stream
    // does not own it.
    auto stream = Qor_BufferStreamAbstractSsaScene::create(scene, true);
    std::istream in(stream.get());
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// While exported the view finds each sample's step once; the stream it gives is the one of
// the per-channel walk, fades, wrap-round and loops included.
TEST(SsaSceneCsaSceneBind, ExportedStreamEqualsThePlainWalk) {
    CsaShowOwner csa(6);
    // Channels 0, 2 and 4 fade and the odd ones do not, so both ways of computing a value occur in
    // each sample.
    for (unsigned c = 0; c < 6; c += 2) csa.show.channelSetting(c).setFadeFlag(true);
    // The four steps take 800 ms of wait and 600 ms of fades, 1400 ms a loop. Three loops less the
    // first fade of 120 ms are 4080 ms, 102 samples at 25 Hz. The step without a fade adds a
    // sudden change.
    Qor_CsaScene* scene = csaScene(csa.show, 3, {120, 0, 400, 80}, 200, true);
    // The values differ between steps as well as channels, at most 40 * 3 + 7 * 5 = 155, so a
    // sample taken from the wrong step changes the stream.
    for (size_t i = 0; i < scene->getStepsCount(); ++i)
        for (unsigned c = 0; c < 6; ++c) scene->getStep(i)->setValue(c, uint8_t(40 * i + 7 * c));
    csa.show.setScene(1, scene);
    Qor_SsaShow ssa(25, 8, 1);  // two channels beyond the computed show's
    Qor_SsaSceneCsaSceneBind view(&ssa, scene);
    // Taken before beginExport, so these bytes come from the plain walk and serve as the
    // reference.
    const std::vector<unsigned char> plain = streamBytes(view);
    view.beginExport();
    const std::vector<unsigned char> exported = streamBytes(view);
    view.endExport();
    // Two empty streams would also be equal; this asks for more than ten records of eight channels
    // and a 16-bit count.
    EXPECT_GT(plain.size(), 10u * (8 + 2));
    EXPECT_EQ(exported, plain);
}

// Every scene of the computed show on the page its number gives, one zone of every
// channel; the special scenes are left out and the computed show survives the sampled one.
// Scenes past the index's last are left out and counted, without a page slot for every page
// up to theirs (one near 2^32 made 86 million).
TEST(SsaSceneCsaSceneBind, SampledShowFromAComputedShow) {
    CsaShowOwner csa(6);
    for (unsigned n : {1u, 2u, 12u}) csa.show.setScene(n, csaScene(csa.show, 1, {80}, 40, false));
    // This number is one of the special scenes. It is dropped without being counted, so the two
    // left out below are the scenes 41 and 0xFFFFFFF0.
    csa.show.setScene(0xFFFE, csaScene(csa.show, 1, {0}, 40, false));
    for (unsigned n : {41u, 0xFFFFFFF0u})
        csa.show.setScene(n, csaScene(csa.show, 1, {0}, 40, false));
    // Forty scenes, ten to a page, with the numbers of neighbouring pages ten apart: 1 and 2 fall
    // on page 0, 12 on page 1.
    Qor_PageSceneIndex index(40, 10, 10);
    {
        // The inner block ends the life of the sampled show before the computed one is looked at
        // again.
        SsaShowPtr ssa(new Qor_SsaShow(csa.show, index, 25));
        EXPECT_EQ(ssa->getFrequency(), 25u);
        EXPECT_EQ(ssa->getChannelsCount(), 6u);
        EXPECT_EQ(ssa->getSceneCount(), 3u);
        EXPECT_EQ(ssa->getScenesLeftOut(), 2u);
        EXPECT_EQ(ssa->getScene(0xFFFE), nullptr);
        EXPECT_EQ(ssa->getScene(41), nullptr);
        ASSERT_EQ(ssa->getPagesCount(), 2u);
        EXPECT_EQ(ssa->getScene(1)->getAffectedPage(), ssa->getPage(0));
        EXPECT_EQ(ssa->getScene(2)->getAffectedPage(), ssa->getPage(0));
        EXPECT_EQ(ssa->getScene(12)->getAffectedPage(), ssa->getPage(1));
        ASSERT_EQ(ssa->getZonesCount(), 1u);
        EXPECT_EQ(ssa->getPage(1)->getAffectedZone(), ssa->getZone(0));
        EXPECT_TRUE(ssa->getZone(0)->isAffectedChannel(5));
        auto* view = dynamic_cast<Qor_SsaSceneCsaSceneBind*>(ssa->getScene(12));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getWrapped(), csa.show.getScene(12));
        // A new channel count reaches the computed steps through the views.
        ssa->setChannelsCount(8);
        // The steps of the computed show had six values before; the change goes through the view
        // into the source, so exporting is not free of effects on it.
        EXPECT_EQ(csa.show.getScene(12)->getStep(0)->getValues().size(), 8u);
    }
    // The sampled show and its views are gone by now, and the scene with its step is still there.
    ASSERT_NE(csa.show.getScene(12), nullptr);
    EXPECT_EQ(csa.show.getScene(12)->getStepsCount(), 1u);
}

namespace {

// An NSA show of four channels with two zones: channels 0 and 1 belong to "Left", 2 and 3 to
// "Right". The show takes the zones and scenes and releases them in the destructor.
struct NsaFixture {
    NsaFixture() : show(new Qor_NsaShow(4)) {
        for (int z = 0; z < 2; ++z) {
            auto* zone = new Qor_NsaZone(show.get(), false);
            zone->setAffectedChannel(unsigned(z * 2), true);
            zone->setAffectedChannel(unsigned(z * 2 + 1), true);
            zone->setName(std::string(z ? "Right" : "Left"));
            show->addZone(zone);
        }
    }
    ~NsaFixture() { show->deleteAndCleanContents(); }
    // Adds a scene of one step, 400 ms long, to the show and returns it for further changes; the
    // show stays the owner. The first channel of the zone gets 100 + number, so scene 1 of zone 1
    // puts 101 on channel 2. The zone must be 0 or 1.
    Qor_NsaScene* scene(unsigned number, unsigned zone, uint32_t fadeIn = 0) {
        auto* s = new Qor_NsaScene(show.get(), show->getZone(zone));
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(400u);
        step->setValue(zone * 2, uint8_t(100 + number));
        s->addNsaStep(step);
        s->setFadeIn(fadeIn);
        show->setScene(number, s);
        return s;
    }
    std::unique_ptr<Qor_NsaShow> show;
};

}  // namespace

TEST(SsaSceneNsaSceneBind, ViewsOfNsaScenesAndZones) {
    NsaFixture f;
    Qor_NsaScene* scene = f.scene(1, 1, 300);
    scene->setLoopCount(2);
    Qor_SsaShow ssa(25, 4, 1);
    Qor_SsaSceneNsaSceneBind view(&ssa, scene);
    EXPECT_EQ(view.getFadeIn(), 300u);
    // The source loops twice; the view reports one loop, as finite loops are unrolled into a
    // single cycle here too.
    EXPECT_EQ(view.getLoopCount(), 1u);
    EXPECT_EQ(view.getDurationOfCycle(1), scene->getDurationOfCycle(1));
    std::vector<unsigned char> mine(4), theirs(4);
    view.getValuesAt(mine.data(), 100);
    scene->getValuesAt(theirs.data(), 100);
    // The whole buffer is compared, so the channels outside the zone of the scene have to agree as
    // well.
    EXPECT_EQ(mine, theirs);
    EXPECT_EQ(mine[2], 101);
    // Triggers of the view are its own.
    view.setPortTrigger(5);
    // Unlike the view of a computed scene, which passes on the triggers of its source, this one
    // keeps the change to itself.
    EXPECT_EQ(scene->getPortTrigger(), 0);

    Qor_SsaZoneNsaZoneBind zone(&ssa, f.show->getZone(0));
    // Changed after the view was made, to show which answers follow the NSA zone and which were
    // fixed at construction.
    f.show->getZone(0)->setAffectedChannel(3, true);
    EXPECT_TRUE(zone.getAffectedChannels()[3]);  // the NSA zone's current mask
    EXPECT_FALSE(zone.isAffectedChannel(3));     // the copy made with the view
    EXPECT_EQ(zone.getName(), f.show->getZone(0)->getName());
}

TEST(NsaShowSsaExport, PagesFollowTheSceneIndexAndRulesBecomeTriggers) {
    NsaFixture f;
    // Scenes 1 to 16 fill the first page of sixteen. Scene 17 is the first of the second page, (17
    // - 1) / 16 = 1, and belongs to the other zone, so each page gets one zone.
    for (unsigned n = 1; n <= 16; ++n) f.scene(n, 0);
    f.scene(17, 1);
    // A rule of one port condition and one start action can be told in the sampled format: the
    // export turns it into port trigger 4 on scene 17.
    Qor_NsaTca* rule = f.show->addNewTca();
    auto* port = new Qor_NsaTcaConditionPortRiseDown(rule);
    port->setPort(4);
    rule->addTrigger(port);
    auto* start = new Qor_NsaTcaActionStartScene(rule);
    start->setSceneIndex(Qor_NsaTcaVariable(17u));
    rule->addAction(start);
    const std::vector<unsigned char> project{'p'};
    f.show->addCustomFile("project.plp", &project);

    Qor_PageSceneIndex sixteen(100, 16, 16);
    SsaShowPtr ssa(f.show->exportToSsaShow(sixteen, 25));
    ASSERT_TRUE(ssa) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(ssa->getFrequency(), 25u);
    ASSERT_EQ(ssa->getZonesCount(), 2u);
    ASSERT_EQ(ssa->getPagesCount(), 2u);
    EXPECT_EQ(ssa->getPage(0)->getAffectedZone(), ssa->getZone(0));
    EXPECT_EQ(ssa->getPage(0)->getName(), Qor_WString(L"Left"));
    EXPECT_EQ(ssa->getPage(1)->getAffectedZone(), ssa->getZone(1));
    EXPECT_EQ(ssa->getScene(16)->getAffectedPage(), ssa->getPage(0));
    EXPECT_EQ(ssa->getScene(17)->getAffectedPage(), ssa->getPage(1));
    EXPECT_EQ(ssa->getScene(17)->getPortTrigger(), 4);
    EXPECT_TRUE(ssa->hasCustomFile("project.plp"));
    // Deletes the sampled show with its views; the source scene must keep its step, as the next
    // line checks.
    ssa.reset();
    EXPECT_EQ(f.show->getScene(17)->getStepsCount(), 1u);

    // A scene of the first zone numbered inside the second zone's page.
    f.scene(18, 0);
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(f.show->exportToSsaShow(sixteen, 25));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find(
                  "A zone is already set in this page! Please check your sceneIndex"),
              std::string::npos);
}

TEST(NsaShowSsaExport, RefusedScenesAndZones) {
    struct Case {
        const char* name;
        unsigned number;
        unsigned perPage;
        const char* message;
    };
    // The index keeps the numbers of neighbouring pages 16 apart. With ten scenes a page, number
    // 12 still falls in the range of the first page but past its tenth scene, hence its own
    // message. With sixteen a page, 113 would open page (113 - 1) / 16 = 7, past the 100 scenes of
    // the index.
    const Case cases[] = {
        {"number 0 is no paged number", 0, 16, "Scene index is not valid"},
        {"past the page's scenes", 12, 10, "Scene index overflow max scene per pages!"},
        // Past the index's 100 scenes: near 2^32 it made 268 million page slots.
        {"past the last scene", 0xFFFFFFFFu, 16, "Scene index is not valid"},
        {"past the last page", 113, 16, "Scene index is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NsaFixture f;
        f.scene(c.number, 0);
        Qor_PageSceneIndex index(100, c.perPage, 16);
        // Cleared for each row, so the description searched below comes from this export.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(f.show->exportToSsaShow(index, 25));
        EXPECT_NE(Qor_Object::getLastErrorDescription().find(c.message), std::string::npos)
            << Qor_Object::getLastErrorDescription();
    }
    // A scene of no zone has no page to go on.
    NsaFixture f;
    // The page of a scene gets its zone from the scene, so one without a zone stops the export
    // although its number is fine.
    f.show->setScene(1, new Qor_NsaScene(f.show.get(), nullptr));
    Qor_PageSceneIndex index(100, 16, 16);
    EXPECT_FALSE(f.show->exportToSsaShow(index, 25));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("Zone NULL"), std::string::npos);
}

// An NSA show written for a sampled model is completed, checked, sampled at 25 Hz and
// written as the model's file set; the NSA show keeps its scenes.
TEST(NsaShowSsaExport, WrittenForASampledModel) {
    Qor_SsaSpecificationTemplate<Qor_Drune1B> drune(Qor_ProductCode(0));
    // Built on a pointer to the sampled specification, which is therefore declared first and lives
    // longer.
    Qor_NsaSpecificationForSsa nsa(&drune);
    NsaFixture f;
    f.show->setZonesMergeMode(Qor_StandAloneTypeAndConstants::ZonesMerge_Ltp);
    f.scene(1, 0);
    f.scene(100, 1);  // the second page: 8 scenes a page, numbered 99 apart
    Qor_MemoryWriter writer;
    ASSERT_TRUE(f.show->writeShow(writer, &nsa)) << Qor_Object::getLastErrorDescription();
    // A sample of the file set: values and parameters of single scenes, the show map and the
    // parameters of the show. The .sdp names show that this model takes the older parameter form.
    for (const char* name : {"Scene_1.sdv", "Scene_100.sdp", "show_map.xml", "Show.sdp"})
        EXPECT_TRUE(writer.hasFile(name)) << name;
    EXPECT_EQ(f.show->getScene(100)->getStepsCount(), 1u);
    // A scene of the first zone on the second zone's page.
    f.scene(101, 0);
    writer.clear();
    EXPECT_FALSE(f.show->writeShow(writer, &nsa));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
}

namespace {

// What python3's struct reads from a written scene: the .sdp2 fade-in field (samples) and
// the number of samples the .sdv records stand for.
std::string decodedScene(const Qor_MemoryWriter& writer, unsigned channels) {
    Qor_ToolRunner::TempDir temp;
    // The writer keeps its files in memory, so the two that the script opens are first put on
    // disk.
    const auto copy = [&](const std::string& name) {
        const std::vector<unsigned char>& bytes = writer.getFile(name);
        Qor_ToolRunner::writeFile(temp.file(name),
                                  Qor_ToolRunner::Bytes(bytes.begin(), bytes.end()));
    };
    copy("Scene_1.sdp2");
    copy("Scene_1.sdv");
    bool ok = false;
    // The "<" in the format means little-endian without padding, so the fields start at 0, 2, 4,
    // 8, 9, 10 and 12, and fields[6] is the fade-in at offset 12. The loop adds up the repeat
    // counts, so the total is the same whether runs were merged or not.
    const std::string out =
        Qor_ToolRunner::runPython(temp.path(),
                                  "import struct\n"
                                  "p = open('" +
                                      temp.file("Scene_1.sdp2") +
                                      "', 'rb').read()\n"
                                      "fields = struct.unpack_from('<HHIBBHHHHH', p)\n"
                                      "v = open('" +
                                      temp.file("Scene_1.sdv") +
                                      "', 'rb').read()\n"
                                      "samples, at = 0, 0\n"
                                      "while at < len(v):\n"
                                      "    samples += struct.unpack_from('<H', v, at)[0]\n"
                                      "    at += 2 + " +
                                      std::to_string(channels) +
                                      "\n"
                                      "print(fields[6], samples, end='')\n",
                                  &ok);
    // A failure comes back as text that cannot equal the expected numbers, so the comparison in
    // the caller fails and prints what python said.
    return ok ? out : "python3 failed: " + out;
}

}  // namespace

// A 1000 ms fade-in of the source scene reaches the sampled files: 25 samples at 25 Hz in
// the parameter file, and the value file covers the cycle after the fade-in.
TEST(SsaSceneViews, FadeInOfTheSourceSceneIsWritten) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    {
        SCOPED_TRACE("computed source");
        CsaShowOwner csa(4);
        // One loop of fade 1000 + wait 11000: an 11000 ms cycle once the first fade is off.
        csa.show.setScene(1, csaScene(csa.show, 1, {1000}, 11000, true));
        Qor_PageSceneIndex index(40, 10, 10);
        SsaShowPtr ssa(new Qor_SsaShow(csa.show, index, 25));
        EXPECT_EQ(ssa->getScene(1)->getFadeIn(), 1000u);
        Qor_MemoryWriter writer;
        ASSERT_TRUE(ssa->writeShow(writer, 3)) << Qor_Object::getLastErrorDescription();
        // The fade-in is 1000 / 40 = 25 samples. The 11000 ms cycle is finite, so the fade-in
        // comes off the value file as well: (11000 - 1000) / 40 = 250.
        EXPECT_EQ(decodedScene(writer, 4), "25 250");
    }
    {
        SCOPED_TRACE("NSA source");
        NsaFixture f;
        Qor_NsaScene* scene = f.scene(1, 0, 1000);
        // Replaces the 400 ms of the fixture, so that the cycle is as long as in the computed case
        // and both sources must give the same two numbers.
        scene->getStep(0)->setWaitTime(11000u);
        // A finite loop count matters here: an endless scene would keep its whole cycle in the
        // value file, 275 samples instead of 250.
        scene->setLoopCount(1);
        Qor_PageSceneIndex sixteen(100, 16, 16);
        SsaShowPtr ssa(f.show->exportToSsaShow(sixteen, 25));
        ASSERT_TRUE(ssa) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(ssa->getScene(1)->getFadeIn(), 1000u);
        Qor_MemoryWriter writer;
        ASSERT_TRUE(ssa->writeShow(writer, 3)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(decodedScene(writer, 4), "25 250");
    }
}
