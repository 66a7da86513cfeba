/*
 * Exercises the bar of group buttons: making, selecting, renaming, updating and deleting groups of
 * fixtures, and the pure layout of the strip. The model asks a callback for the selected fixtures
 * and works on the group at currentGroupIndex, while selecting hands the group to a delegate.
 * Groups keep their fixtures through position rows that carry the order. Many checks read the
 * SQLite file directly, so they see what was saved and not only what is in memory.
 */
#include "Patch/FixtureGroupBarModel.h"

#include <gtest/gtest.h>

#include "Plendra/Store/StoreTestSupport.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroGroup.h"
#include "Store/TessaroGroupPosition.h"

using namespace Plendra;
using Rename = FixtureGroupBarModel::Rename;

namespace {

// The fixture is the bar's canvas too, noting the names of the group it is asked to select.
class GroupBarTest : public ::testing::Test, public FixtureGroupButtonDelegate {
protected:
    void selectGroupFixtures(const TessaroGroup& g) override {
        // Sorted by the stored position first, since that number, and not the relation's own
        // order, carries the order of selection.
        auto positions = g.groupPositions();
        std::sort(positions.begin(), positions.end(),
                  [](auto* a, auto* b) { return a->position() < b->position(); });
        // Cleared on each call, so the list shows the latest group only. A test that expects no
        // call empties it itself beforehand.
        selectedNames.clear();
        for (auto* p : positions) selectedNames.push_back(p->fixture()->name().value_or(""));
    }
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    // The callback reads selected when it is called, so a test changes the selection by assigning
    // the member and needs no call on the bar.
    FixtureGroupBarModel bar{pm,
                             {
                                 .selectedFixtures = [this] { return selected; },
                             }};
    std::vector<TessaroFixture*> fixtures;  // A, B, C
    std::vector<TessaroFixture*> selected;
    std::vector<std::string> selectedNames;

    void SetUp() override {
        pm.createProject("Hall");
        for (const char* n : {"A", "B", "C"}) {
            auto* f = pm.context().insert<TessaroFixture>();
            f->setName(std::string(n));
            pm.currentArea->addFixturesObject(f);
            fixtures.push_back(f);
        }
        // The fixtures are saved before the bar is rebuilt, so the counts read from the file start
        // with three fixtures and no groups.
        pm.saveContext();
        bar.rebuilt();
    }
    // Queries the file by its path, so changes still waiting in the context do not show up here.
    std::string sql(const std::string& q) { return StoreTest::sql(pm.storePath(), q); }
};

TEST_F(GroupBarTest, NamesFollowTheButtonCountAndAvoidATakenName) {
    EXPECT_EQ(bar.nextGroupName(), "Group 1");
    selected = {fixtures[0]};
    ASSERT_TRUE(bar.addGroup());  // one fixture is enough
    selected.clear();
    EXPECT_FALSE(bar.addGroup());  // nothing selected: nothing made
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroGroup"), "1\n");
    // Groups named with 1 and 3: the third is named with 3 and a star.
    selected = {fixtures[1]};
    ASSERT_TRUE(bar.addGroup());
    // Renaming works on the current index, so it has to point at the second group first.
    bar.currentGroupIndex = 1;
    ASSERT_EQ(bar.renameCurrentGroup("Group 3"), Rename::Renamed);
    // Two groups exist, so the next number is 3. That name is taken, and the star sets the new one
    // apart.
    EXPECT_EQ(bar.nextGroupName(), "Group 3 *");
    // An unnamed group's button shows its place.
    pm.groupsOfCurrentArea()[0]->setName(std::string());
    EXPECT_EQ(bar.buttonTitles(), (std::vector<std::string>{"Group 1", "Group 3"}));
    FixtureGroupBarModel alone{pm, {.selectedFixtures = nullptr}};
    selected = {fixtures[0]};
    EXPECT_FALSE(alone.addGroup());  // no canvas
    // With neither a selection callback nor a delegate the call must simply return; there is no
    // result to check.
    alone.selectGroup(0, nullptr);
}

TEST_F(GroupBarTest, AGroupSelectsItsFixturesInTheOrderTheyWereSelected) {
    selected = {fixtures[2], fixtures[0], fixtures[1]};
    ASSERT_TRUE(bar.addGroup());
    bar.selectGroup(0, this);
    EXPECT_EQ(selectedNames, (std::vector<std::string>{"C", "A", "B"}));
    // Positions count from 1 in the order of selection: C gets 1, A gets 2 and B gets 3.
    EXPECT_EQ(sql("SELECT group_concat(position) FROM TessaroGroupPosition"), "1,2,3\n");
    selectedNames.clear();
    // One group exists, so 1 is past the end and -1 before the start. Neither may reach the
    // delegate, which would have filled the names.
    bar.selectGroup(1, this);
    bar.selectGroup(-1, this);
    EXPECT_TRUE(selectedNames.empty());
}

TEST_F(GroupBarTest, RenameRefusesAnotherGroupsNameAndEmptyButKeepsItsOwn) {
    selected = {fixtures[0]};
    ASSERT_TRUE(bar.addGroup());  // Group 1
    // The same fixture goes into a second group: belonging to one does not bar it from another.
    ASSERT_TRUE(bar.addGroup());  // Group 2
    bar.currentGroupIndex = 1;
    EXPECT_EQ(bar.renameCurrentGroup("Group 1"), Rename::NameExists);
    EXPECT_EQ(bar.renameCurrentGroup(""), Rename::Empty);
    // The check for a taken name has to skip the group being renamed, or confirming a dialog
    // without a change would be refused.
    EXPECT_EQ(bar.renameCurrentGroup("Group 2"), Rename::Renamed);  // its own name
    EXPECT_EQ(bar.renameCurrentGroup("Bühne ☆"), Rename::Renamed);
    EXPECT_EQ(sql("SELECT name FROM TessaroGroup ORDER BY dateCreated"), "Group 1\nBühne ☆\n");
    // A press beside every button opens nothing and keeps the index.
    EXPECT_FALSE(bar.editGroupAt(std::nullopt));
    // Two groups end at index 1, so 5 matches no button. Only a press on a button may move the
    // index, because rename, update and delete act on whatever it points to.
    EXPECT_FALSE(bar.editGroupAt(5));
    EXPECT_EQ(bar.currentGroupIndex, 1);
    EXPECT_TRUE(bar.editGroupAt(0));
    EXPECT_EQ(bar.currentGroupIndex, 0);
    bar.currentGroupIndex = 7;
    EXPECT_EQ(bar.renameCurrentGroup("X"), Rename::NoGroup);
}

TEST_F(GroupBarTest, UpdateMovesTheGroupToTheEndAndDeleteLeavesNoRows) {
    selected = {fixtures[0]};
    ASSERT_TRUE(bar.addGroup());  // Group 1
    ASSERT_TRUE(bar.addGroup());  // Group 2
    bar.currentGroupIndex = 0;
    selected.clear();
    EXPECT_FALSE(bar.updateCurrentGroup());  // nothing selected: kept where it was
    EXPECT_EQ(pm.groupNamesOfCurrentArea(), (std::vector<std::string>{"Group 1", "Group 2"}));
    selected = {fixtures[1], fixtures[2]};
    ASSERT_TRUE(bar.updateCurrentGroup());
    // The updated group keeps its name but takes the last place, so its index goes from 0 to 1.
    EXPECT_EQ(pm.groupNamesOfCurrentArea(), (std::vector<std::string>{"Group 2", "Group 1"}));
    bar.selectGroup(1, this);
    EXPECT_EQ(selectedNames, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroGroup"), "2\n");
    // One row belongs to Group 2 and two to the updated Group 1. Its former row for A must be
    // gone, or there would be four.
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroGroupPosition"), "3\n");
    bar.currentGroupIndex = 1;
    ASSERT_TRUE(bar.deleteCurrentGroup());
    EXPECT_EQ(pm.groupNamesOfCurrentArea(), (std::vector<std::string>{"Group 2"}));
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroGroup"), "1\n");
    // Deleting takes the group's two position rows with it and leaves Group 2's one. The fixtures
    // themselves stay, all three of them.
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroGroupPosition"), "1\n");
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroFixture"), "3\n");
    // Group 2 still exists, but a second delete without choosing a group again must not take it.
    EXPECT_FALSE(bar.deleteCurrentGroup());
}

// An update is one change: when the store refuses the new group, the old one stays stored.
TEST_F(GroupBarTest, AnUpdateTheStoreRefusesKeepsTheStoredGroup) {
    selected = {fixtures[0]};
    ASSERT_TRUE(bar.addGroup());
    bar.currentGroupIndex = 0;
    // The trigger makes SQLite abort each insert of a group, so saving the update fails while the
    // deletion of the old group belongs to the same save.
    sql("CREATE TRIGGER refused BEFORE INSERT ON TessaroGroup BEGIN SELECT RAISE(ABORT, 'no'); "
        "END");
    selected = {fixtures[1], fixtures[2]};
    bar.updateCurrentGroup();
    // The old group and its single position are still in the file, so the deletion was undone
    // together with the refused insert.
    EXPECT_EQ(sql("SELECT name FROM TessaroGroup"), "Group 1\n");
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroGroupPosition"), "1\n");
    // Once the store takes it, the new group replaces the old whole.
    sql("DROP TRIGGER refused");
    // The update is still waiting in the context, so a plain save writes it without calling the
    // bar again.
    ASSERT_TRUE(pm.saveContext());
    EXPECT_EQ(sql("SELECT name FROM TessaroGroup"), "Group 1\n");
    // B and C have replaced A, which makes two rows; three would mean that A's row was left over.
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroGroupPosition"), "2\n");
}

TEST(GroupBarLayout, TheStripIsCentredAndNeverWiderThanFourFifths) {
    FixtureGroupBarModel::Bar bar;
    bar.barWidth = 600, bar.scrollHeight = 40, bar.superviewWidth = 1000;
    bar.addButton = {0, 5, 30, 30};
    auto none = FixtureGroupBarModel::layout(0, bar);
    EXPECT_TRUE(none.addButtonTitled);
    // With no groups the add button shows its title, is 81 wide and is centred on the superview,
    // 1000 / 2 = 500, not on the bar's own middle at 300.
    EXPECT_EQ(none.addButton.width, 81);
    EXPECT_EQ(none.addButton.x + none.addButton.width / 2, 500);
    auto two = FixtureGroupBarModel::layout(2, bar);
    EXPECT_FALSE(two.addButtonTitled);
    // Buttons start 75 apart with no gap after the last: 2 * 75 - 5 = 145.
    EXPECT_EQ(two.contentWidth, 145);
    // One more step of 75 is counted in for the add button, so strip and button are centred
    // together: 300 - 220 / 2 = 190.
    EXPECT_EQ(two.scrollView.x, 300 - (145 + 75) / 2.0);
    EXPECT_EQ(two.addButton.x, two.scrollView.right() + 5);
    EXPECT_EQ(two.addButton.width, 40);
    EXPECT_EQ(two.buttons[1].x, 75);
    EXPECT_EQ(two.buttons[1].y, 5);
    auto many = FixtureGroupBarModel::layout(40, bar);
    // Forty buttons need 2995, so the strip stops at 0.8 * 600 = 480 and starts at 5, and its
    // content is wider than the view.
    EXPECT_EQ(many.scrollView.width, 480);
    EXPECT_EQ(many.scrollView.x, 5);
    EXPECT_EQ(many.contentWidth, 40 * 75 - 5);
}

}  // namespace
