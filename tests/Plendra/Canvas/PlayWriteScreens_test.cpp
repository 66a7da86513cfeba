/*
 * Exercises the screens for playing and writing scenes: progress drawing, device details, button
 * looks, and the controllers that turn taps, drags and swipes into model changes. The later tests
 * share a fixture whose project has three scenes in area 0 and one in area 1. Controllers act on
 * the model, and the model calls back the screen attached to it, so tests check both the model's
 * state and what a small recording screen received. Calls that miss, such as a row or area that
 * does not exist, are expected to change nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Canvas/PlayWriteScreenController.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/CircularProgressGeometry.h"
#include "HardwareLink/InfoDeviceViewModel.h"
#include "HardwareLink/PlayWriteAreaCellController.h"
#include "HardwareLink/PlayWriteCellLooks.h"
#include "HardwareLink/WritingProgressionViewModel.h"
#include "Plendra/Effects/FakePlayedScenes.h"
#include "Plendra/HardwareLink/PlayWriteFixture.h"
#include "Plendra/HardwareLink/ProgressTap.h"
#include "Plendra/HardwareLink/QuietPlayWriteScreen.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"

using namespace Plendra;

namespace {

using PlayWrite = PlayWriteTest::PlayWrite;

// A screen counting the model's redraws of the whole collection.
struct Redraws : PlendraTest::QuietPlayWriteScreen {
    void updateCollection() override { ++count; }
    int count = 0;
};

TEST(WriteProgress, RingArcAndDotsGeometry) {
    struct Case {
        double w, h, line, value, max;
        double radius, stroke, span;
    };
    const Case cases[] = {
        {200, 100, 50, 0, 100, 25, 40, 0},     // the grey ring only
        {200, 100, 50, 25, 100, 25, 40, 90},   // a quarter: top to the right
        {200, 100, 50, 50, 100, 25, 40, 180},  // half: ends at the bottom
        {100, 100, 20, 100, 100, 40, 16, 360},
        {100, 100, 20, 250, 100, 40, 16, 360},  // past the maximum: one turn
        {100, 100, 20, 10, 0, 40, 16, 0},       // no maximum: no arc
        {30, 30, 50, 10, 100, 0, 40, 36},       // a ring wider than the bar
    };
    for (const auto& c : cases) {
        const auto g = CircularProgressGeometry::of(c.w, c.h, c.line, c.value, c.max);
        EXPECT_DOUBLE_EQ(g.radius, c.radius) << c.value;
        EXPECT_DOUBLE_EQ(g.stroke, c.stroke) << c.value;
        EXPECT_DOUBLE_EQ(g.startDegrees, -90) << c.value;
        EXPECT_DOUBLE_EQ(g.spanDegrees, c.span) << c.value;
        EXPECT_DOUBLE_EQ(g.centerX, c.w / 2);
    }
    // Three dots of 20 with two gaps of 4 make 68. With no dots the same sum would give -4, so
    // zero needs its own case.
    EXPECT_DOUBLE_EQ(CircularProgressGeometry::dotsWidth(3, 20), 68);
    EXPECT_DOUBLE_EQ(CircularProgressGeometry::dotsWidth(1, 20), 20);
    EXPECT_DOUBLE_EQ(CircularProgressGeometry::dotsWidth(0, 20), 0);
    EXPECT_FALSE(CircularProgressGeometry::closesAt(98));
    EXPECT_TRUE(CircularProgressGeometry::closesAt(99));
}

TEST(WriteProgress, Concurrency_ReportsReachThePopoverOnTheMainQueueInOrderUntilItIsGone) {
    PlayWriteTest::PickedDevice none;
    QorStandAloneManager writer{none};
    auto main = Platform::DispatchQueue::makeSerial("progress-main");
    std::vector<int64_t> shown;
    std::atomic<int> dismissed{0};
    auto popover = std::make_unique<WritingProgressionViewModel>(
        writer, main,
        WritingProgressionViewModel::Popover{.showValue = [&](int64_t p) { shown.push_back(p); },
                                             .dismiss = [&] { ++dismissed; }});
    std::thread reporter([&] {
        for (int64_t p : {0, 25, 50, 98}) PlayWriteTest::reportProgress(writer, p);
    });
    // The join comes before the empty sync: once the reporter has ended, its reports are queued,
    // and on a serial queue the sync returns only after them. That is also why shown can be read
    // here without a lock.
    reporter.join();
    main->sync([] {});
    EXPECT_EQ(shown, (std::vector<int64_t>{0, 25, 50, 98}));
    EXPECT_EQ(dismissed, 0) << "98 keeps it open";
    PlayWriteTest::reportProgress(writer, 99);
    PlayWriteTest::reportProgress(writer, 100);
    main->sync([] {});
    // Both 99 and 100 ask for dismissal, so the dismiss callback has to cope with being called
    // more than once.
    EXPECT_EQ(dismissed, 2);
    // Once the popover is gone, later reports do nothing.
    popover.reset();
    PlayWriteTest::reportProgress(writer, 100);
    main->sync([] {});
    // Six values are the first four plus 99 and 100; the report sent after the reset is not among
    // them.
    EXPECT_EQ(shown.size(), 6u);
}

// A device is a set of reader functions called on each request for a row. A missing device or a
// missing reader gives an empty value, while the row's title stays.
TEST(InfoDevice, RowsReadTheDeviceAnewAndStayEmptyWithoutIt) {
    const InfoDeviceViewModel none(nullptr);
    for (int r = 0; r < InfoDeviceViewModel::numberRow; ++r) EXPECT_EQ(none.row(r).second, "");
    EXPECT_EQ(none.row(0).first, "Device Type");
    EXPECT_EQ(none.row(4).first, "IP Address");
    // One past the last row gives an empty title as well as an empty value.
    EXPECT_EQ(none.row(5), (std::pair<std::string, std::string>{}));
    std::string name = "Stage";
    const InfoDeviceViewModel info(std::make_shared<const InfoDeviceViewModel::Device>(
        InfoDeviceViewModel::Device{.uid = [] { return std::string("ORB:PARVO11:100234"); },
                                    .name = [&] { return name; },
                                    .serial = {},
                                    .productName = [] { return std::string("Parvo 11"); },
                                    .ipAddress = {}}));
    EXPECT_EQ(info.row(0).second, "PARVO11");
    EXPECT_EQ(info.row(1).second, "Stage");
    EXPECT_EQ(info.row(2).second, "") << "no serial reader";
    EXPECT_EQ(info.row(3).second, "Parvo 11");
    EXPECT_EQ(info.row(4).second, "") << "no Ethernet interface";
    // The reader captured this string by reference, so the existing view model shows the new name
    // without being rebuilt.
    name = "Foyer";
    EXPECT_EQ(info.row(1).second, "Foyer");
    // The type is the text between the first and second colon, or up to the end if there is no
    // second one. An empty first part still counts, so ":x:y" gives "x"; without a colon there is
    // no type.
    const std::pair<const char*, const char*> uids[] = {
        {"ORB:PARVO11:1", "PARVO11"}, {"A:B", "B"}, {"nocolon", ""}, {":x:y", "x"}, {"", ""}};
    for (const auto& [uid, type] : uids) EXPECT_EQ(InfoDeviceViewModel::deviceType(uid), type);
    // Even a null device yields an object that can be dereferenced; it is its readers that are
    // empty.
    EXPECT_EQ(InfoDeviceViewModel::of(nullptr)->uid, nullptr);
}

TEST(PlayWriteLooks, ButtonsRowsAndMarks) {
    using L = PlayWriteLook;
    EXPECT_EQ(PlayWriteCellLooks::writeAreaButton(0), (L{255, 178}));
    EXPECT_EQ(PlayWriteCellLooks::writeAreaButton(1), (L{255, 51}));
    EXPECT_EQ(PlayWriteCellLooks::writeAreaButton(2), (L{51, 255}));
    // A state of 7 gets the same look as 2.
    EXPECT_EQ(PlayWriteCellLooks::writeAreaButton(7), (L{51, 255}));
    EXPECT_EQ(PlayWriteCellLooks::writeSceneButton(true), (L{51, 255}));
    EXPECT_EQ(PlayWriteCellLooks::writeSceneButton(false), (L{255, 178}));
    EXPECT_EQ(PlayWriteCellLooks::playSelection(true), (L{51, 255}));
    EXPECT_EQ(PlayWriteCellLooks::playSelection(false), (L{255, 51}));
    using B = PlayWriteCellLooks::WriteButton;
    EXPECT_EQ(PlayWriteCellLooks::writeSelectionButton(0), (B{false, 206, 206}));
    EXPECT_EQ(PlayWriteCellLooks::writeSelectionButton(1), (B{true, 51, 87}));
    using M = PlayWriteCellLooks::LoopMark;
    EXPECT_EQ(PlayWriteCellLooks::loopMark(0), (M{"always loop", ""}));
    EXPECT_EQ(PlayWriteCellLooks::loopMark(3), (M{"loop", "3"}));
    PlayWriteSceneCellViewModel scene;
    // A scene without marks still takes 26, and the three marks set below add 26 each: 26 + 3 × 26
    // = 104.
    EXPECT_DOUBLE_EQ(PlayWriteCellLooks::imageStackWidth(scene), 26);
    scene.jump = scene.triggerPort = scene.triggerCalendar = true;
    EXPECT_DOUBLE_EQ(PlayWriteCellLooks::imageStackWidth(scene), 104);
}

std::vector<bool> playing(const PlayWriteViewModel& model, int64_t area) {
    std::vector<bool> out;
    for (const auto& s : model.areaCellViewModels[size_t(area)].scenes) out.push_back(s.isSelected);
    return out;
}

// Returns copies, so a list taken before a drag can be compared with the order after it.
std::vector<std::string> names(const PlayWriteViewModel& model, int64_t area) {
    std::vector<std::string> out;
    for (const auto& s : model.areaCellViewModels[size_t(area)].scenes) out.push_back(s.name);
    return out;
}

TEST_F(PlayWrite, TapsPlayOneSceneAnAreaAndStopThePlayingOne) {
    everySceneLasts(100);
    PlayWriteAreaCellController cell(model);
    cell.selectRow(0);
    EXPECT_EQ(playing(model, 0), (std::vector<bool>{true, false, false}));
    // Another scene starts and the first stops, whether its row is shown or not.
    cell.selectRow(2);
    EXPECT_EQ(playing(model, 0), (std::vector<bool>{false, false, true}));
    ASSERT_EQ(model.selectedScenes.size(), 1u);
    EXPECT_EQ(model.selectedScenes[0]->sceneIndex, 2);
    // The playing scene stops.
    cell.selectRow(2);
    EXPECT_EQ(playing(model, 0), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(model.selectedScenes.empty());
    // Areas play side by side.
    PlayWriteAreaCellController back(model);
    // The first controller was left at its default, area 0; this one is pointed at the second area
    // of the same model.
    back.indexArea = 1;
    cell.selectRow(1);
    back.selectRow(0);
    EXPECT_EQ(model.selectedScenes.size(), 2u);
    back.deselectRow(0);
    back.selectRow(5);  // no such row
    // What remains is row 1 of area 0: stopping a scene in one area leaves the other area playing.
    EXPECT_EQ(model.selectedScenes.size(), 1u);
}

TEST_F(PlayWrite, DragsReorderOnlyWhatMovedDuringThisPress) {
    PlayWriteAreaCellController cell(model);
    Redraws redraws;
    // Declared after the screen it refers to, so it is destroyed before that screen.
    const auto attached = model.attach(redraws);
    int& reloads = redraws.count;
    const auto start = names(model, 0);
    // Scene 0 dragged down two rows.
    cell.dragMoved(0, 1);
    cell.dragMoved(1, 2);
    EXPECT_TRUE(cell.isDragged());
    cell.dragEnded();
    EXPECT_FALSE(cell.isDragged());
    // Steps 0 to 1 and 1 to 2 add up to one move from 0 to 2: the dragged scene goes last and the
    // other two move up.
    const std::vector<std::string> moved{start[1], start[2], start[0]};
    EXPECT_EQ(names(model, 0), moved);
    EXPECT_EQ(pm.scenesOfArea(0)[2]->name().value_or(""), start[0]) << "stored order too";
    EXPECT_EQ(reloads, 1);
    // A press released without moving changes nothing.
    cell.dragEnded();
    EXPECT_EQ(names(model, 0), moved);
    // Back where it started: a move from a row to itself.
    cell.dragMoved(1, 2);
    cell.dragMoved(2, 1);
    cell.dragEnded();
    EXPECT_EQ(names(model, 0), moved);
    // The count rose by one over the empty release and the drag back to its own row together, so
    // only one of the two redrew the collection.
    EXPECT_EQ(reloads, 2);
}

TEST_F(PlayWrite, WriteTogglesOfAreaAndScene) {
    PlayWriteAreaCellController cell(model);
    // The returned number is the area's state: 0 for no scene marked, 1 for some, 2 for all. The
    // total drops to 1 because the single scene of area 1 stays marked.
    EXPECT_EQ(cell.toggleWriteArea(), 0) << "fully marked: unmarks every scene";
    EXPECT_EQ(model.numberScenesToWrite, 1);
    EXPECT_EQ(cell.toggleWriteScene(1, true), 1);
    EXPECT_EQ(cell.toggleWriteArea(), 2) << "partly marked: marks them all";
    EXPECT_EQ(model.areaCellViewModels[0].numberSceneWrite, 3);
    std::vector<std::vector<double>> asked;
    cell.openEditScene(1, 10, 20);  // a screen placing no edit popover: dropped
    struct Placing : PlendraTest::QuietPlayWriteScreen {
        explicit Placing(std::vector<std::vector<double>>& asked) : asked(asked) {}
        void showEditScene(int64_t s, double x, double y, int64_t a) override {
            asked.push_back({double(s), x, y, double(a)});
        }
        std::vector<std::vector<double>>& asked;
    } placing{asked};
    const auto attached = model.attach(placing);
    cell.openEditScene(1, 10, 20);
    // A single entry shows that the request made before the screen was attached was not kept and
    // delivered later. The area comes last, after the scene and the position.
    EXPECT_EQ(asked, (std::vector<std::vector<double>>{{1, 10, 20, 0}}));
}

TEST_F(PlayWrite, ScreenChecksTheDeviceFirstAndKeepsPopoversWhileWriting) {
    everySceneLasts(100);
    using Idiom = PlayWriteScreenController::Idiom;
    for (Idiom idiom : {Idiom::Tablet, Idiom::Phone}) {
        std::vector<std::string> shown;
        PlayWriteScreenController screen(
            model, pm, idiom,
            {.anyDeviceOpen = [] { return false; },
             .showAlert = [&](const char* t,
                              const char* m) { shown.push_back(std::string(t) + ": " + m); }});
        struct Progress : Alerts {
            using Alerts::Alerts;
            void showProgressPopover() override { ++count; }
            int count = 0;
        } progressShown{*this};
        const auto attached = model.attach(progressShown);
        const int& progress = progressShown.count;
        screen.writeSelection();
        screen.writeAll();
        // Parentheses pick the vector constructor taking a count: the same text twice, once for
        // each of the two write calls.
        EXPECT_EQ(shown,
                  (std::vector<std::string>(
                      2, "No Device Connected: Please connect to a device to write a show")));
        EXPECT_TRUE(alerts.empty()) << "the model was not asked";
        EXPECT_EQ(progress, 0);
        EXPECT_FALSE(model.isWriting);

        model.maxAreaOfDevice = 4;
        model.maxSceneOfDevice = 32;
        EXPECT_EQ(screen.capacityAlertTexts("scenes"),
                  (std::pair<std::string, std::string>{"Too Many scenes",
                                                       "Device capacity is 4 areas 32 scenes"}));
        EXPECT_EQ(screen.capacityAlertButtons(),
                  idiom == Idiom::Phone
                      ? (std::pair<std::string, std::string>{"Cancel Writing", "Force Writing"})
                      : (std::pair<std::string, std::string>{"Cancel", "Force"}));

        int ended = 0;
        const std::function<void()> endEditing = [&] { ++ended; };
        EXPECT_TRUE(screen.shouldDismissPopover(false, endEditing));
        // With true as the first argument, the tablet refuses to close and runs endEditing
        // instead, while the phone closes without running it.
        EXPECT_EQ(screen.shouldDismissPopover(true, endEditing), idiom == Idiom::Phone);
        EXPECT_EQ(ended, idiom == Idiom::Tablet ? 1 : 0);
        model.isWriting = true;
        // While writing, the popover stays on both idioms, even with the argument that let it
        // close above.
        EXPECT_FALSE(screen.shouldDismissPopover(false, endEditing));
        // Both passes of the loop share the model, and the next one expects isWriting to be false
        // after its refused writes.
        model.isWriting = false;
    }
}

TEST_F(PlayWrite, SceneSettingsOpenOnTheEditedSceneOrTheFirst) {
    EffectEngine engine{pm};
    PlendraTest::FakePlayedScenes playWrite;
    LayerSelectorViewModel layers{pm, engine, playWrite};
    SceneSelectionViewModel selection{pm, layers, engine};
    // The local engine hides the fixture's member of the same name, so the member has to be
    // reached through its class.
    CalendarViewModel calendar{pm, model, PlayWrite::engine.timeViewModel, picked};
    SceneSettingViewModel settings{pm, selection, calendar};
    PlayWriteScreenController screen(model, pm, PlayWriteScreenController::Idiom::Tablet,
                                     {.anyDeviceOpen = nullptr, .showAlert = nullptr});
    // No scene has been chosen for editing yet, so the settings fall back to the first scene of
    // the first area.
    screen.fillSceneSetting(settings);
    EXPECT_EQ(settings.areaIndex, 0);
    EXPECT_EQ(settings.sceneIndex, 0);
    EXPECT_EQ(settings.scene, pm.scenesOfArea(0)[0]);
    // The pair holds the scene first and the area second, the reverse of the usual area-then-scene
    // reading; swapping them would open another scene.
    model.editScene = std::make_pair(int64_t(2), int64_t(0));
    screen.fillSceneSetting(settings);
    EXPECT_EQ(settings.scene, pm.scenesOfArea(0)[2]);
    EXPECT_EQ(screen.editedAreaSceneCount(), 3);
    model.editScene = std::make_pair(int64_t(0), int64_t(1));
    screen.fillSceneSetting(settings);
    EXPECT_EQ(settings.areaIndex, 1);
    EXPECT_EQ(settings.scene, pm.scenesOfArea(1)[0]);
    EXPECT_EQ(screen.editedAreaSceneCount(), 1) << "the edit popover offers no deletion";
    model.editScene = std::make_pair(int64_t(9), int64_t(1));
    screen.fillSceneSetting(settings);
    // An edited scene that does not exist leaves the settings with a null scene and does not fall
    // back to the first one.
    EXPECT_EQ(settings.scene, nullptr);
}

TEST_F(PlayWrite, PhoneAreaChangesBySwipeAndByTheAreaList) {
    // The walk below goes up to area 2, so the third area is added before build() runs.
    pm.addArea("Side", 1);
    build();
    PlayWriteScreenController phone(model, pm, PlayWriteScreenController::Idiom::Phone,
                                    {.anyDeviceOpen = nullptr, .showAlert = nullptr});
    Redraws redraws;
    const auto attached = model.attach(redraws);
    const int& updates = redraws.count;
    using S = PlayWriteScreenController::Swipe;
    struct Step {
        S swipe;
        int64_t area;
        bool changed;
    };
    // Left goes to the next area and right to the previous one, stopping at both ends without
    // wrapping. A swipe that changes nothing must not redraw, which is why expected grows only by
    // changed steps.
    const Step steps[] = {{S::Right, 0, false}, {S::Left, 1, true},   {S::Left, 2, true},
                          {S::Left, 2, false},  {S::Other, 2, false}, {S::Right, 1, true}};
    int expected = 0;
    for (const auto& s : steps) {
        EXPECT_EQ(phone.swipe(s.swipe), s.changed);
        EXPECT_EQ(model.selectedArea, s.area);
        expected += s.changed;
        EXPECT_EQ(updates, expected);
    }
    phone.chooseArea(1);  // the area already shown: told again
    EXPECT_EQ(updates, expected + 1);
    phone.chooseArea(0);
    EXPECT_EQ(model.selectedArea, 0);
    // Choosing an area beyond the last is ignored, and the current one stays.
    phone.chooseArea(7);
    EXPECT_EQ(model.selectedArea, 0);
    using Size = std::pair<int, int>;
    EXPECT_EQ(PlayWriteScreenController::selectAreaSize(3), (Size{180, 132}));
    // Each area takes 44 in height, so 3 give 132, but the height stops at 440, ten rows: 12 would
    // need 528.
    EXPECT_EQ(PlayWriteScreenController::selectAreaSize(12), (Size{180, 440}));
    EXPECT_EQ(PlayWriteScreenController::selectAreaSize(0), (Size{180, 0}));
}

}  // namespace
