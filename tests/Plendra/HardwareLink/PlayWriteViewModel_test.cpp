#include "HardwareLink/PlayWriteViewModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CardTarget.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteSelection.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "HardwareLink/WritingProgressionViewModel.h"
#include "Platform/DispatchQueue.h"
#include "PlayWriteFixture.h"
#include "ProgressTap.h"
#include "ShowSourceTap.h"
#include "Store/ProjectManager.h"

using namespace Plendra;

namespace {

using PlayWrite = PlayWriteTest::PlayWrite;

TEST_F(PlayWrite, WriteMarksFollowTheCellsTheStoreAndTheShowData) {
    // New scenes are marked: every area starts at 2.
    EXPECT_EQ(writes(0), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(model.numberScenesToWrite, 4);
    EXPECT_EQ(shownScenes(0), (std::vector<int64_t>{0, 1, 2}));
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int64_t> expected;  // write, numberSceneWrite
        std::vector<int64_t> shown;
    };
    const Step steps[] = {
        {"unmark one", [&] { model.setSceneWrite(1, 0, false); }, {1, 2}, {0, 2}},
        {"unmark again (no change)", [&] { model.setSceneWrite(1, 0, false); }, {1, 2}, {0, 2}},
        {"unmark the rest",
         [&] { model.setSceneWrite(0, 0, false), model.setSceneWrite(2, 0, false); },
         {0, 0},
         {}},
        {"toggle an unmarked area", [&] { model.toggleWriteArea(0); }, {2, 3}, {0, 1, 2}},
        {"toggle a full area", [&] { model.toggleWriteArea(0); }, {0, 0}, {}},
        {"mark one, toggle",
         [&] { model.setSceneWrite(2, 0, true), model.toggleWriteArea(0); },
         {2, 3},
         {0, 1, 2}},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(writes(0), s.expected) << s.what;
        EXPECT_EQ(shownScenes(0), s.shown) << s.what;
        EXPECT_EQ(model.numberScenesToWrite, s.expected[1] + 1) << s.what;
    }
    // The marks are stored: a rebuilt screen shows them again.
    model.setSceneWrite(0, 0, false);
    build();
    EXPECT_EQ(writes(0), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(shownScenes(0), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(shownScenes(1), (std::vector<int64_t>{0}));
}

// An area without scenes has nothing to write: neither its toggle nor Write All shows it marked,
// nor does the write's progress show its colour among the areas written.
TEST_F(PlayWrite, AnAreaWithoutScenesIsNeverShownAsWritten) {
    auto* back = pm.currentAreas[1];
    for (auto* s : pm.scenesOfArea(1)) {
        back->removeScenesObject(s);
        pm.context().deleteObject(s);
    }
    pm.saveContext();
    build();
    ASSERT_TRUE(model.areaCellViewModels[1].scenes.empty());
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"toggle", [&] { model.toggleWriteArea(1); }},
        {"toggle again", [&] { model.toggleWriteArea(1); }},
        {"write all", [&] { model.writeAll(); }},
    };
    for (const auto& s : steps) {
        s.act();
        main->sync([] {});
        EXPECT_EQ(writes(1), (std::vector<int64_t>{0, 0})) << s.what;
        const auto shown = WritingProgressionViewModel::writtenAreaColors(model.areaCellViewModels);
        EXPECT_EQ(shown.size(), 1u) << s.what;
    }
    EXPECT_EQ(writes(0), (std::vector<int64_t>{2, 3}));
}

// The phone shows one area: one chosen before an area went (or in another project) no longer
// exists, so the screen opens on the last area there is instead of an empty page.
TEST_F(PlayWrite, TheShownAreaIsOneTheProjectHas) {
    model.selectedArea = 1;
    pm.deleteArea(1);
    model.openScreen();
    ASSERT_EQ(model.areaCellViewModels.size(), 1u);
    EXPECT_EQ(model.selectedArea, 0);
    pm.addArea("Side", 1);
    pm.addArea("Roof", 2);
    model.selectedArea = 2;
    model.openScreen();
    EXPECT_EQ(model.selectedArea, 2);  // a shown area that exists stays
}

// A project read from a file numbers its areas' colours by place, past the table's end: each
// column takes the colour the area list gives it, the table read round.
TEST_F(PlayWrite, AnAreaColumnHasTheAreasOwnColourAlsoPastTheTable) {
    for (int64_t colour : {1, 12, 13, 19, 27}) {
        pm.currentAreas[1]->setColor(colour);
        build();
        const auto& c = ProjectManager::areaColors()[size_t(colour % 13)];
        EXPECT_EQ(model.areaCellViewModels[1].color, (RgbaColor{c[0], c[1], c[2], 1})) << colour;
    }
}

TEST_F(PlayWrite, PlayingLiftsAndOffsetsTheScheduleAndLeavesTheStoreAsItWas) {
    layer(0, 0, 5, 0, 300);
    layer(0, 0, 2, 100, 200);
    layer(0, 1, 1, 0, 50);
    layer(0, 1, 9, 10, 80);
    layer(1, 0, 3, 0, 40);  // another area's layer of no scene here
    pm.saveContext();
    const std::string before = StoreTest::dump(pm.storePath());
    // A clock paused at 2.507 s: the tap plays from there.
    engine.timeViewModel.timeElapsed = engine.timeViewModel.pausedTime = 250.7;

    auto first = model.selectScene(0, 0, false);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(schedulePositions(), (std::vector<int>{2, 1}));
    EXPECT_EQ(first[0]->startTime, 250);
    EXPECT_EQ(first[0]->endTime, 550);
    EXPECT_EQ(first[1]->startTime, 350);
    model.selectScene(1, 0, false);
    // The schedule keeps priority order, highest first.
    EXPECT_EQ(schedulePositions(), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(model.selectedScenes.size(), 2u);
    EXPECT_EQ(engine.timeViewModel.playMode, PlayMode::PLAYING);

    // A scene without layers in its area: selected, nothing more.
    model.selectScene(2, 0, false);
    EXPECT_TRUE(model.areaCellViewModels[0].scenes[2].isSelected);
    EXPECT_EQ(model.selectedScenes.size(), 2u);

    model.deselectScene(0, 0);
    EXPECT_EQ(schedulePositions(), (std::vector<int>{4, 3}));
    model.deselectScene(1, 0);
    model.deselectScene(1, 0);  // not selected any more: nothing
    EXPECT_TRUE(engine.manager().scheduleLayers.empty());
    EXPECT_TRUE(model.selectedScenes.empty());
    EXPECT_EQ(StoreTest::dump(pm.storePath()), before);

    SelectedScene a, b;
    a.area = b.area = pm.currentAreas[0];
    a.scene = b.scene = pm.scenesOfArea(0)[1];
    a.sceneIndex = 4;
    EXPECT_EQ(a, b);
}

// A store's times may lie anywhere in 64 bits: the schedule takes them as far as 2^53
// hundredths either way, where its offsets and passes stay within 64 bits, and plays them.
TEST_F(PlayWrite, StoredTimesAtTheEndsOf64BitsPlay) {
    layer(0, 0, 1, INT64_MIN, INT64_MAX);
    const std::string before = StoreTest::dump(pm.storePath());
    engine.timeViewModel.timeElapsed = engine.timeViewModel.pausedTime = 250.7;
    auto played = model.selectScene(0, 0, false);
    ASSERT_EQ(played.size(), 1u);
    constexpr int64_t farthest = int64_t(1) << 53;
    EXPECT_EQ(played[0]->startTime, 250 - farthest);
    EXPECT_EQ(played[0]->endTime, 250 + farthest);
    EXPECT_EQ(model.selectedScenes[0]->endTime, 250 + farthest);
    model.deselectScene(0, 0);
    EXPECT_EQ(StoreTest::dump(pm.storePath()), before);
}

TEST_F(PlayWrite, MovingAndRemovingScenesRenumberCellsShowDataAndPlayAtOnce) {
    model.moveScene(0, 2, 0);
    std::vector<std::string> names;
    std::vector<int64_t> indexes;
    for (const auto& c : model.areaCellViewModels[0].scenes) {
        names.push_back(c.name);
        indexes.push_back(c.index);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Scene 2", "Scene 3", "Scene 1"}));
    EXPECT_EQ(indexes, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(creator.showData.area(0)->scenes[0]->name, "Scene 2");
    EXPECT_EQ(pm.scenesOfArea(0)[2]->name(), "Scene 1");

    layer(0, 2, 1, 0, 100);
    model.selectScene(2, 0, false);
    model.editScene = {{0, 0}};
    model.removeScene();
    EXPECT_EQ(pm.scenesOfArea(0).size(), 2u);
    EXPECT_EQ(model.areaCellViewModels[0].scenes[1].index, 1);
    EXPECT_EQ(model.areaCellViewModels[0].scenes[1].name, "Scene 1");
    EXPECT_EQ(shownScenes(0), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(creator.showData.area(0)->scenes[1]->name, "Scene 1");
    ASSERT_EQ(model.selectedScenes.size(), 1u);
    EXPECT_EQ(model.selectedScenes[0]->sceneIndex, 1);
    EXPECT_EQ(writes(0), (std::vector<int64_t>{2, 2}));
    EXPECT_EQ(pm.currentScene, pm.scenesOfArea(0)[0]);
    // The next operations address the renumbered scene.
    model.deselectScene(1, 0);
    EXPECT_TRUE(model.selectedScenes.empty());
}

// A cloud copy taken while the screen shows and a write runs opens another project under it: the
// cells, and the scene a question or the settings were opened on, name places in the project
// before. Each action of the screen then leaves the open project as it is, says so and shows the
// open one.
TEST_F(PlayWrite, ActionsOfCellsBuiltForAProjectOpenedAnewChangeNothingAndAreTold) {
    pm.createProject("Cloud copy");
    pm.addScene("Kept 2");
    layer(0, 0, 1, 0, 100);
    // Newest first.
    const auto open = [this](const char* name) {
        const auto order = pm.projectsInOrder();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->name() == name) pm.projectPosition = int64_t(i);
        pm.openSelectedProject();
    };
    auto stored = [this] {
        std::vector<std::string> out;
        for (auto* s : pm.scenesOfArea(0))
            out.push_back(s->name().value_or("") + (s->writeToStandAlone() ? "+" : "-"));
        return out;
    };
    const auto before = stored();
    // New scenes are marked for writing.
    ASSERT_EQ(before, (std::vector<std::string>{"Scene 1+", "Kept 2+"}));
    const std::vector<std::pair<const char*, std::function<void()>>> actions{
        {"delete scene",
         [this] {
             model.editScene = {{1, 0}};
             model.removeScene();
         }},
        {"scene settings",
         [this] {
             model.editScene = {{1, 0}};
             model.showSceneSetting();
         }},
        {"unmark a scene", [this] { model.setSceneWrite(1, 0, false); }},
        {"mark an area", [this] { model.toggleWriteArea(0); }},
        {"move a scene", [this] { model.moveScene(0, 1, 0); }},
        {"play a scene", [this] { EXPECT_TRUE(model.selectScene(0, 0, false).empty()); }},
        {"write all", [this] { model.writeAll(); }},
    };
    for (const auto& [what, act] : actions) {
        SCOPED_TRACE(what);
        // The cells of the project before; then the cloud copy opened under them.
        open("Hall");
        model.openScreen();
        ASSERT_EQ(model.areaCellViewModels.size(), 2u);
        // The write holds its cells until it ends.
        model.isWriting = true;
        open("Cloud copy");
        model.isWriting = false;
        ASSERT_EQ(model.areaCellViewModels.size(), 2u);
        alerts.clear();
        act();
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(model.editScene);
        EXPECT_TRUE(model.selectedScenes.empty());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find("nothing was done"), std::string::npos) << alerts[0];
        // The cells are the open project's again, and the next action acts.
        ASSERT_EQ(model.areaCellViewModels.size(), 1u);
        EXPECT_EQ(model.areaCellViewModels[0].scenes.size(), 2u);
    }
    model.setSceneWrite(1, 0, false);
    EXPECT_EQ(stored(), (std::vector<std::string>{"Scene 1+", "Kept 2-"}));
}

// Without a write running, the cells are the new project's as soon as it opens, and the
// capacity alert asked over the project before forces nothing into the device.
TEST_F(PlayWrite, AProjectOpenedUnderTheScreenIsShownAtOnceAndAnOpenForceWritesNothing) {
    everySceneLasts(8);
    capacity = PlayWriteViewModel::Capacity{1, 1, 512};
    EXPECT_FALSE(model.checkDeviceCapacity());
    pm.createProject("Cloud copy");
    ASSERT_EQ(model.areaCellViewModels.size(), 1u);
    EXPECT_EQ(model.areaCellViewModels[0].scenes.size(), 1u);
    alerts.clear();
    EXPECT_FALSE(forceWrite().writing);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("nothing was done"), std::string::npos) << alerts[0];
}

// A cloud copy opened while scenes play leaves the cells naming the scenes played: stopping
// them, by leaving the screen or by a tap on the cell, stops what plays, not what the copy
// has at those places.
TEST_F(PlayWrite, ScenesPlayedBeforeACloudCopyOpenedStopWhenStopped) {
    pm.createProject("Cloud copy");
    const auto open = [this](const char* name) {
        const auto order = pm.projectsInOrder();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->name() == name) pm.projectPosition = int64_t(i);
        pm.openSelectedProject();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> stops{
        {"leave the screen", [this] { stopPlayingScenes(model); }},
        {"tap the cell", [this] { model.deselectScene(0, 0); }},
    };
    open("Hall");
    layer(0, 0, 1, 0, 100);
    for (const auto& [what, stop] : stops) {
        SCOPED_TRACE(what);
        open("Hall");
        model.openScreen();
        ASSERT_EQ(model.selectScene(0, 0, false).size(), 1u);
        open("Cloud copy");
        stop();
        EXPECT_TRUE(engine.manager().scheduleLayers.empty());
        EXPECT_TRUE(model.selectedScenes.empty());
    }
}

TEST_F(PlayWrite, TheChecksBeforeAWriteRefuseWithTheirTextsAndStartNothing) {
    everySceneLasts(100);
    using Cap = PlayWriteViewModel::Capacity;
    struct Case {
        const char* what;
        bool open;
        std::optional<Cap> capacity;
        std::string alert;  // empty: accepted
    };
    const Case cases[] = {
        {"no device", false, Cap{4, 32, 512},
         "No Device Connected: Please connect to a device to write a show"},
        {"too many channels", true, Cap{4, 32, 7},
         "Warning: Channel number exceed the device capacity. Please repatch your channels"},
        {"too many areas", true, Cap{1, 32, 512},
         "Too Many areas: Device capacity is 1 areas 32 scenes"},
        {"too many scenes", true, Cap{4, 3, 512},
         "Too Many scenes: Device capacity is 4 areas 3 scenes"},
        {"capacity 0", true, Cap{0, 0, 0},
         "Warning: Channel number exceed the device capacity. Please repatch your channels"},
        {"huge and negative", true, Cap{int64_t(1) << 40, -4, 512},
         "Too Many scenes: Device capacity is 2147483647 areas 0 scenes"},
    };
    for (const auto& c : cases) {
        alerts.clear();
        open = c.open;
        capacity = c.capacity;
        EXPECT_FALSE(model.checkDeviceCapacity()) << c.what;
        EXPECT_EQ(alerts, std::vector<std::string>{c.alert}) << c.what;
        model.writeSelection();
        EXPECT_FALSE(model.isWriting) << c.what;
        EXPECT_FALSE(creator.generatingNSAData()) << c.what;
    }
    // Capacities equal to the show's counts are accepted; no stand-alone interface too.
    open = true;
    capacity = Cap{2, 4, 8};
    alerts.clear();
    EXPECT_TRUE(model.checkDeviceCapacity());
    capacity.reset();
    EXPECT_TRUE(model.checkDeviceCapacity());
    EXPECT_TRUE(alerts.empty());

    // The capacity alert's texts for the device the task names.
    model.maxAreaOfDevice = 4;
    model.maxSceneOfDevice = 32;
    EXPECT_EQ(model.capacityAlertTexts("scenes"),
              (std::pair<std::string, std::string>{"Too Many scenes",
                                                   "Device capacity is 4 areas 32 scenes"}));
}

TEST_F(PlayWrite, AnEmptySceneIsRefusedBeforeAnyDeviceQuestion) {
    open = false;
    EXPECT_FALSE(model.checkDeviceCapacity());
    EXPECT_EQ(alerts, std::vector<std::string>{
                          "Warning: Cannot write project as it contains an empty scene"});
    // writeAll marks every scene even when the checks refuse.
    model.setSceneWrite(0, 1, false);
    model.writeAll();
    EXPECT_EQ(writes(1), (std::vector<int64_t>{2, 1}));
    EXPECT_FALSE(model.isWriting);
}

TEST_F(PlayWrite, Concurrency_AForcedWriteTrimsSetsWritingAndEndsWithTheResult) {
    everySceneLasts(8);
    capacity = PlayWriteViewModel::Capacity{1, 2, 512};
    EXPECT_FALSE(model.checkDeviceCapacity());
    const auto forced = forceWrite();
    EXPECT_TRUE(forced.writing);
    EXPECT_EQ(forced.areas, 1u);
    EXPECT_EQ(forced.scenes, 2u);
    ASSERT_TRUE(forced.ended);
    EXPECT_FALSE(model.isWriting);
    // No library device behind this writer: the write fails and says so.
    EXPECT_EQ(alerts.back(), "Warning: Writing show has failed");
}

// The capacity alert waits for the designer while the device goes on: its Force then writes
// nothing once the device is gone, and says so, and trims to the device open at the answer.
TEST_F(PlayWrite, Concurrency_AForceAnsweredAfterTheDeviceChangedFitsTheDeviceOpenThen) {
    everySceneLasts(8);
    capacity = PlayWriteViewModel::Capacity{2, 3, 512};
    EXPECT_FALSE(model.checkDeviceCapacity());
    alerts.clear();
    open = false;
    EXPECT_FALSE(forceWrite().writing);
    EXPECT_EQ(alerts, (std::vector<std::string>{
                          "No Device Connected: Please connect to a device to write a show"}));
    open = true;
    capacity = PlayWriteViewModel::Capacity{2, 3, 4};
    alerts.clear();
    EXPECT_FALSE(forceWrite().writing);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Channel number exceed"), std::string::npos) << alerts[0];
    capacity = PlayWriteViewModel::Capacity{1, 1, 512};
    const auto forced = forceWrite();
    EXPECT_EQ(forced.areas, 1u);
    EXPECT_EQ(forced.scenes, 1u);
    EXPECT_TRUE(forced.ended);
    // The device open at the answer tells no capacity: it takes the show whole, as a write
    // not forced gives it, never cut to the numbers of the device first asked.
    size_t areas = 0, scenes = 0;
    main->sync([&] {
        capacity = PlayWriteViewModel::Capacity{1000, 1000, 512};
        ASSERT_TRUE(model.checkDeviceCapacity());
        areas = creator.showData.showAreas.size();
        scenes = creator.showData.sceneCount();
        capacity = PlayWriteViewModel::Capacity{1, 1, 512};
        EXPECT_FALSE(model.checkDeviceCapacity());
        capacity.reset();
    });
    ASSERT_GT(scenes, 1u);
    const auto whole = forceWrite();
    EXPECT_EQ(whole.areas, areas);
    EXPECT_EQ(whole.scenes, scenes);
    EXPECT_TRUE(whole.ended);
}

// The device lost while the show is generated, before the write begins: one alert tells it, the
// write's, as for a device lost during the write; the menu hears the loss as told.
TEST_F(PlayWrite, Concurrency_ADeviceLostDuringGenerationGivesTheWritesAlertAlone) {
    everySceneLasts(8);
    struct : OutputNoticeSlot::Listener {
        void outputDeviceLost(const std::string&, bool told,
                              const std::shared_ptr<Qorvane::Qor_Device>&) override {
            said.push_back(told ? "lost, told" : "lost");
        }
        void outputDeviceBack() override {}
        std::vector<std::string> said;
    } menu;
    OutputNoticeSlot::Registration heard(notices, menu);
    std::atomic<bool> ended{false};
    PlayWriteTest::ShowSourceTap tap(creator, model);
    tap.afterEnd = [&] { ended = true; };
    main->sync([&] {
        model.writeAll();
        notices.outputDeviceLost("Varn");
    });
    for (int i = 0; i < 2000 && !ended; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(ended);
    writer.waitForWrite();
    main->sync([] {});
    EXPECT_EQ(alerts, std::vector<std::string>{"Warning: Writing show has failed\nThe device was "
                                               "lost during the write"});
    EXPECT_EQ(menu.said, std::vector<std::string>{"lost, told"});
}

}  // namespace

namespace {

TEST_F(PlayWrite, OpeningTheScreenTakesTheShowChannelsFromThePatch) {
    auto fixture = [&](TessaroArea* area, int16_t address, std::vector<std::string> letters) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setAddress(address);
        f->setRows(1);
        f->setColumns(1);
        f->setPatching(true);
        for (size_t i = 0; i < letters.size(); ++i) {
            auto* c = pm.context().insert<Channel>();
            c->setChannelNumber(int16_t(i + 1));
            c->setInitials(letters[i]);
            f->addChannelObject(c);
        }
        area->addFixturesObject(f);
    };
    fixture(pm.currentAreas[0], 0, {"R", "G", "B"});
    fixture(pm.currentAreas[1], 512, {"R", "D"});
    pm.saveContext();
    struct Reloads : PlendraTest::QuietPlayWriteScreen {
        void reloadArea(int64_t) override { ++count; }
        int count = 0;
    } reloads;
    const auto attached = model.attach(reloads);
    model.openScreen();
    EXPECT_EQ(creator.showData.currentTotalShowChannels, 514);
    ASSERT_EQ(writer.settingChannelArray.size(), 514u * 5);
    EXPECT_EQ(std::vector<uint32_t>(writer.settingChannelArray.begin() + 512 * 5,
                                    writer.settingChannelArray.end()),
              (std::vector<uint32_t>{25, 1, 0, 0, 0, 7, 1, 1, 0, 0}));
    const auto& back = creator.showData.area(1)->affectedChannels;
    ASSERT_EQ(back.size(), 514u);
    EXPECT_EQ(std::count(back.begin(), back.end(), true), 2);
    EXPECT_TRUE(back[512] && back[513]);
    EXPECT_EQ(model.numberScenesToWrite, 4);
    EXPECT_EQ(reloads.count, 2);
    model.closeScreen();
    EXPECT_TRUE(creator.showData.showAreas.empty());
}

}  // namespace

namespace {

// The model's writes into a library device with its show on a card.
class PlayWriteOnCard : public PlayWrite, public PlayWriteTest::CardTarget {
protected:
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
        PlayWrite::SetUp();
        insertCard();
        picked.pick = [this] { return device; };
    }
    void TearDown() override {
        PlayWrite::TearDown();
        removeCard();
    }
};

// Write All into a card whose other files leave no room for the show, even with the show
// it holds erased: the ring ends at 100, the alert keeps its words and says why in the same
// alert, and the card keeps what it had.
TEST_F(PlayWriteOnCard, Concurrency_AWriteAllThatCannotFitSaysWhyAndTheRingEndsAt100) {
    everySceneLasts(8);
    leaveFree(4096);
    std::mutex mutex;
    std::vector<int64_t> ring;
    PlayWriteTest::ProgressTap ringTap(writer, [&](int64_t percent) {
        std::lock_guard<std::mutex> lock(mutex);
        ring.push_back(percent);
    });
    std::atomic<bool> ended{false};
    PlayWriteTest::ShowSourceTap tap(creator, model);
    tap.afterEnd = [&] { ended = true; };
    main->sync([&] { model.writeAll(); });
    for (int i = 0; i < 2000 && !ended; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(ended);
    main->sync([] {});
    ASSERT_FALSE(alerts.empty());
    const std::string expected =
        "Warning: Writing show has failed\nNot enough room on the device: the show needs ";
    EXPECT_EQ(alerts.back().substr(0, expected.size()), expected) << alerts.back();
    EXPECT_NE(alerts.back().find("the device has 8 KB free for it"), std::string::npos)
        << alerts.back();
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(ring.empty());
        EXPECT_EQ(ring.back(), 100);
    }
    card->store->unmount();
    bool ok = false;
    const std::string listing = Qor_FatImage::mtools("mdir -b", image, "::/Show1", &ok);
    EXPECT_TRUE(ok) << listing;
    EXPECT_NE(listing.find("conf.ini"), std::string::npos) << listing;
    EXPECT_EQ(listing.find(".nsa"), std::string::npos) << listing;
}

}  // namespace
