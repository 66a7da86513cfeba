#include "Patch/CustomFixtureViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/DispatchQueue.h"
#include "Plendra/Store/StoreStandIns.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/TessaroFixture.h"

using namespace Plendra;
using C = CHANNEL_TYPE;

namespace {

// Member order matters here. The folder must exist before the project manager opens its file and
// must outlive it, the file names are read through the library callbacks, and the editor is built
// on the two objects declared before it.
class CustomFixtureTest : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    std::optional<StoreTest::FixtureViewsStandIn> views;
    std::vector<std::string> files{"RGB", "WRGB"};
    std::vector<TessaroFixture*> made;
    AddFixtureViewModel add{pm, library()};
    CustomFixtureViewModel editor{add, pm};

    // A library that knows the two names in files, reports each as loaded and answers a write with
    // failure. The lambdas read files through this at the time of the call, so a test could change
    // the list after construction.
    AddFixtureViewModel::Library library() {
        return {
            .fileNames = [this] { return files; },
            .fileExists =
                [this](const std::string& t) {
                    return std::find(files.begin(), files.end(), t) != files.end();
                },
            .write = [](const std::string&, const std::string&, auto done) { done(false, "no"); },
            .isLoaded = [](const std::string&) { return true; },
            .unreadable = nullptr,
            .loads = nullptr,
        };
    }
    void SetUp() override {
        // Work queued for the main thread runs at once inside the call that queues it, so the
        // tests can check results without waiting for a loop.
        Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work w) { w(); });
        pm.createProject("Hall");
        // Emplaced after the project is made, which is why the member is an optional. The callback
        // does the canvas's part: without it a built fixture would belong to no area.
        views.emplace(pm, [this](TessaroFixture* f, int64_t, int64_t, bool) {
            pm.currentArea->addFixturesObject(f);
            made.push_back(f);
        });
        add.addFixtureType = AddFixtureType::CUSTOM;
        editor.load(650);  // rows 50 high, popover at most 455
    }
    void addAll(std::initializer_list<C> kinds) {
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // test's later checks still run and may fail as well.
        for (C k : kinds) ASSERT_TRUE(editor.addChannel(k));
    }
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < editor.count(); ++i) out.push_back(editor.row(i)->number);
        return out;
    }
    std::string sql(const std::string& q) { return StoreTest::sql(pm.storePath(), q); }
};

TEST_F(CustomFixtureTest, ThirtyChannelsAtMostAndTheSizesFollow) {
    EXPECT_EQ(editor.rowHeight, 50);
    EXPECT_DOUBLE_EQ(editor.maxHeight, 455);
    ASSERT_TRUE(editor.addChannel(C::RED));
    // Up to the cap the height is 280 plus 50 a row: one row gives 330 and two give 380. Four rows
    // would need 480, which is already past the maximum of 455.
    EXPECT_EQ(editor.preferredContentSize().height, 330);
    EXPECT_EQ(editor.tableHeight(), 50);
    ASSERT_TRUE(editor.addChannel(C::GREEN));
    EXPECT_EQ(editor.preferredContentSize().height, 380);
    // Starts at 2 because red and green are already in, so the loop ends with exactly 30 rows.
    for (int i = 2; i < 30; ++i) ASSERT_TRUE(editor.addChannel(C::OTHER)) << i;
    EXPECT_EQ(editor.count(), 30u);
    EXPECT_EQ(editor.channelTotalText(), " (30 ch.)");
    EXPECT_EQ(numbers().front(), "1");
    EXPECT_EQ(numbers().back(), "30");
    EXPECT_FALSE(editor.addChannel(C::BLUE));  // the 31st
    EXPECT_EQ(editor.count(), 30u);
    EXPECT_EQ(pm.fixtureChannels.size(), 30u);
    EXPECT_EQ(editor.preferredContentSize().width, 400);
    EXPECT_DOUBLE_EQ(editor.preferredContentSize().height, 455);
    // Thirty rows would need 1500, so the table stops at 0.51 of the height given to load, here
    // 331.5.
    EXPECT_DOUBLE_EQ(editor.tableHeight(), 0.51 * 650);
    // No kind, or one the buttons do not offer: nothing added.
    EXPECT_FALSE(editor.addChannel(std::nullopt));
    // The list was full, and a full list refuses every kind. Loading empties it, so the two
    // refusals below are due to the kind and not to the limit.
    editor.load(650);
    EXPECT_FALSE(editor.addChannel(C::MULTI_CHANNEL));
    EXPECT_FALSE(editor.addChannel(C::RGB));
    EXPECT_EQ(editor.count(), 0u);
}

TEST_F(CustomFixtureTest, TitlesDeletesAndAccept) {
    addAll({C::RED, C::GREEN, C::BLUE, C::WHITE});
    EXPECT_EQ(editor.title(), "RGBW");
    // The middle of three goes: the last row is numbered 2 and its kind stays.
    editor.load(650);
    addAll({C::RED, C::AMBER, C::BLUE});
    ASSERT_TRUE(editor.deleteRow(1));
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(editor.row(1)->name, "Blue");
    // The row's shown number follows its place, while the channel object is not renumbered by a
    // delete: blue was made third and still says 3, although its row says 2.
    EXPECT_EQ(pm.fixtureChannels[1]->channelNumber(), 3);  // keeps the number it was made with
    EXPECT_EQ(editor.title(), "RB");
    // Two rows are left, so index 2 is one past the end and is refused.
    EXPECT_FALSE(editor.deleteRow(2));
    // The rows close up after a delete, so index 0 twice removes both.
    ASSERT_TRUE(editor.deleteRow(0));
    ASSERT_TRUE(editor.deleteRow(0));
    EXPECT_FALSE(editor.acceptEnabled());
    EXPECT_EQ(editor.channelTotalText(), " (0 ch.)");
    EXPECT_EQ(editor.title(), "");
    editor.accept();
    EXPECT_EQ(add.addFixtureType, AddFixtureType::CUSTOM);  // nothing to hand on
    ASSERT_TRUE(editor.addChannel(C::DIMMER));
    EXPECT_EQ(editor.title(), "Dimmer");
    editor.accept();
    EXPECT_EQ(add.addFixtureType, AddFixtureType::COLOUR);
    EXPECT_EQ(add.addFixtureCellViewModel.secondCellValue, "Dimmer");
}

// Each step names where the dragged row stands now and the neighbouring place it goes to. RGBW
// becomes RGWB, then RWGB, then WRGB, so the release on row 0 has nothing further to move.
TEST_F(CustomFixtureTest, DraggedRowsReorderBothListsAndTheAddedFixtures) {
    addAll({C::RED, C::GREEN, C::BLUE, C::WHITE});
    // Released without a step: nothing moves.
    editor.endDragCellTo(size_t(0));
    EXPECT_EQ(editor.title(), "RGBW");
    // The fourth row stepped up three times, released on the top row.
    editor.dragCellFrom(3, 2);
    editor.dragCellFrom(2, 1);
    editor.dragCellFrom(1, 0);
    EXPECT_TRUE(editor.isRecordingDrag());
    editor.endDragCellTo(size_t(0));
    EXPECT_FALSE(editor.isRecordingDrag());
    EXPECT_EQ(editor.title(), "WRGB");
    EXPECT_EQ(editor.row(0)->name, "White");
    editor.accept();
    add.startAddingFixtures(nullptr);
    ASSERT_EQ(made.size(), 1u);
    auto channels = made[0]->channel();
    // The fixture's channels are put in order of their numbers, not taken in the order the
    // relation returns them. White was made fourth but must come first here, so the numbers have
    // to follow the dragged rows.
    std::sort(channels.begin(), channels.end(),
              [](auto* a, auto* b) { return a->channelNumber() < b->channelNumber(); });
    std::string initials;
    for (auto* c : channels) initials += c->initials().value_or("?") + " ";
    EXPECT_EQ(initials, "W R G B ");
}

TEST_F(CustomFixtureTest, ReleaseOverNoRowKeepsTheLastStep) {
    addAll({C::RED, C::GREEN, C::BLUE});
    // RGB becomes GRB and then GBR. The release names no row, and the order reached by then must
    // stand.
    editor.dragCellFrom(0, 1);
    editor.dragCellFrom(1, 2);
    editor.endDragCellTo(std::nullopt);  // below the last row
    EXPECT_EQ(editor.title(), "GBR");
    EXPECT_EQ(editor.row(2)->name, "Red");
}

TEST_F(CustomFixtureTest, RowsShowSwatchesOnlyForWhitesAmberAndTemperature) {
    addAll({C::WARM_WHITE, C::RED, C::COLOR_TEMPERATURE});
    const auto warm = *editor.row(0);
    EXPECT_TRUE(warm.showsSwatches);
    EXPECT_EQ(warm.name, "Warm White");
    EXPECT_EQ(warm.imageName, "ww_channel");
    EXPECT_EQ(warm.color1.red + warm.color1.green + warm.color1.blue, 0);  // black
    EXPECT_EQ(warm.color1.alpha, 1);
    EXPECT_EQ(warm.color2.red, 1);
    // Colour parts run from 0 to 1, so an eight-bit 239 becomes 239/255, about 0.937.
    EXPECT_DOUBLE_EQ(warm.color2.green, 239.0 / 255);
    EXPECT_DOUBLE_EQ(warm.color2.blue, 213.0 / 255);
    EXPECT_FALSE(editor.row(1)->showsSwatches);
    const auto ct = *editor.row(2);
    EXPECT_TRUE(ct.showsSwatches);
    EXPECT_DOUBLE_EQ(ct.color1.green, 226.0 / 255);
    // Three rows end at index 2; asking for the next gives an empty optional.
    EXPECT_FALSE(editor.row(3));
}

TEST_F(CustomFixtureTest, CancelAndReopenStartEmptyAndStoreNoLooseChannels) {
    addAll({C::RED, C::GREEN});
    editor.cancel();
    EXPECT_TRUE(pm.fixtureChannels.empty());
    editor.load(650);
    EXPECT_EQ(editor.count(), 0u);
    addAll({C::BLUE});
    // The channel was already made in the project's context, so dropping the row alone would let
    // the save below write a channel that belongs to no fixture.
    editor.deleteRow(0);
    ASSERT_TRUE(pm.saveContext());
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroChannel"), "0\n");
}

}  // namespace
