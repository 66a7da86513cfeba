/*
 * Drives the bar of group buttons with mouse clicks and direct calls, against a project kept in a
 * temporary folder. SetUp makes that project with three fixtures and hands the bar a callback onto
 * `selected`, so a test decides what the bar takes as the selection by assigning that vector
 * before it presses a button. Outcomes are read from the button titles, from the alert the bar
 * last showed, and from the project's groups or its SQLite table. The canvas acts as the buttons'
 * delegate and records the groups passed to it, which ties a click back to a stored group.
 */
#include "Patch/Views/FixtureGroupViewController.h"

#include <gtest/gtest.h>

#include <QTest>

#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroGroupButton.h"
#include "Patch/Views/EditFixtureGroupViewController.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroGroup.h"
#include "support/QtTestApplication.h"

using namespace Plendra;

namespace {

// The canvas under the bar, noting the groups it is asked to select.
struct GroupCanvas : QWidget, FixtureGroupButtonDelegate {
    // Addresses, not copies, so a test can check that a click passed on the very object the
    // project holds.
    std::vector<const TessaroGroup*> selectedGroups;
    void selectGroupFixtures(const TessaroGroup& g) override { selectedGroups.push_back(&g); }
};

class GroupBarViews : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the application has to exist before the
    // canvas, since Qt aborts when a widget is made without one, and `dir` has to exist before
    // `pm` takes its path from it.
    QApplication& app = QtTestApplication::shared();
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    GroupCanvas canvas;
    FixtureGroupViewController* bar = nullptr;
    std::vector<TessaroFixture*> fixtures, selected;
    std::vector<const TessaroGroup*>& selectedGroups = canvas.selectedGroups;

    void SetUp() override {
        pm.createProject("Hall");
        for (int i = 0; i < 3; ++i) {
            auto* f = pm.context().insert<TessaroFixture>();
            pm.currentArea->addFixturesObject(f);
            fixtures.push_back(f);
        }
        canvas.resize(800, 120);
        // The callback returns a copy of `selected` as it is at the moment of the call, so tests
        // may assign the vector long after the bar was built.
        bar = new FixtureGroupViewController(pm,
                                             {
                                                 .selectedFixtures = [this] { return selected; },
                                             },
                                             &canvas, &canvas);
        bar->fixtureGroupButtonDelegate = &canvas;
        // The width of 800 is what the layout checks rest on: its middle is 400 and four fifths of
        // it are 640.
        bar->setGeometry(0, 40, 800, 40);
        canvas.show();
        // A fatal failure in SetUp keeps the test body from running, so no click is sent to a
        // window that is not on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }
    QStringList titles() const {
        QStringList out;
        for (auto* b : bar->groupButtons()) out << b->text();
        return out;
    }
    // Opens the popover by position, as a press on the bar would: the button's centre, in its
    // parent's coordinates, has to lead back to the group at `index`. Returns null when no group
    // is found there or no popover is open, which callers assert on; an index past the last button
    // throws from at().
    EditFixtureGroupViewController* openPopover(int index) {
        auto* b = bar->groupButtons().at(size_t(index));
        if (!bar->editGroupAtLocation(b->geometry().center())) return nullptr;
        return bar->groupPopover ? bar->groupPopover->findChild<EditFixtureGroupViewController*>()
                                 : nullptr;
    }
};

TEST_F(GroupBarViews, AddButtonShrinksToItsIconAfterTheFirstGroup) {
    EXPECT_EQ(bar->addGroupButton->width(), 81);
    EXPECT_EQ(bar->addGroupButton->tessaroTitle(), "Group");
    // A button 81 wide cannot sit exactly in the middle of 800: it starts at 359 or 360, which
    // puts its centre pixel at 399 or 400, hence the tolerance of 1.
    EXPECT_NEAR(bar->addGroupButton->geometry().center().x(), 400, 1);
    QTest::mouseClick(bar->addGroupButton, Qt::LeftButton);
    ASSERT_TRUE(bar->lastAlert());  // nothing selected
    EXPECT_EQ(bar->lastAlert()->informativeText(),
              "Please select more than one fixture to create a group");
    bar->lastAlert()->close();
    selected = {fixtures[2], fixtures[0]};
    QTest::mouseClick(bar->addGroupButton, Qt::LeftButton);
    EXPECT_EQ(titles(), QStringList{"Group 1"});
    EXPECT_EQ(bar->addGroupButton->tessaroTitle(), "");
    // QRect::right() is the last pixel inside, so the 1 steps out of the strip and the 5 is the
    // gap. A strip from 0 with a width of 100 has right() 99 and puts the button at 105.
    EXPECT_EQ(bar->addGroupButton->x(), bar->groupButtonScrollView->geometry().right() + 1 + 5);
    QTest::mouseClick(bar->groupButtons()[0], Qt::LeftButton);
    ASSERT_EQ(selectedGroups.size(), 1u);
    EXPECT_EQ(selectedGroups[0], pm.groupsOfCurrentArea()[0]);
    // Many groups: the strip keeps to four fifths of the bar.
    for (int i = 0; i < 14; ++i) bar->addGroupPressed();
    // One group from the click and fourteen from the loop; the last title shows that a new group
    // takes the next number and goes to the end.
    EXPECT_EQ(bar->groupButtons().size(), 15u);
    EXPECT_LE(bar->groupButtonScrollView->width(), 640);
    EXPECT_EQ(titles().back(), "Group 15");
}

// A name too long for its button at the smallest font ends with an ellipsis, and the
// button's tooltip tells it whole, so two names alike up to the end are told apart.
TEST_F(GroupBarViews, LongGroupNamesAlikeToTheEndAreToldApart) {
    selected = {fixtures[0], fixtures[1]};
    bar->addGroupPressed();
    bar->addGroupPressed();
    bar->addGroupPressed();
    const QString stem = QStringLiteral("Front wash, stage left, upper truss ");
    const auto groups = pm.groupsOfCurrentArea();
    ASSERT_EQ(groups.size(), 3u);
    groups[1]->setName((stem + "A").toStdString());
    groups[2]->setName((stem + "B").toStdString());
    // The names were set on the groups themselves, not through the bar's rename question, so the
    // buttons are built anew before they are read.
    bar->rebuildGroupButtons();
    const auto buttons = bar->groupButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->shownText(), "Group 1");
    EXPECT_TRUE(buttons[0]->toolTip().isEmpty());
    for (size_t i = 1; i < 3; ++i) {
        const QString name = stem + (i == 1 ? "A" : "B");
        EXPECT_EQ(buttons[i]->text(), name);
        EXPECT_TRUE(buttons[i]->shownText().endsWith(QChar(0x2026)));
        // Measured in the button's own font, whatever size it shrank to: the cut text has to leave
        // at least 6 pixels of the width free.
        EXPECT_LE(buttons[i]->fontMetrics().horizontalAdvance(buttons[i]->shownText()),
                  buttons[i]->width() - 6);
        EXPECT_EQ(buttons[i]->toolTip(), name);
    }
}

TEST_F(GroupBarViews, ThePopoverRenamesUpdatesAndDeletes) {
    selected = {fixtures[0]};
    bar->addGroupPressed();
    bar->addGroupPressed();
    EXPECT_FALSE(bar->editGroupAtLocation(QPoint(-50, 5)));  // beside every button
    EXPECT_FALSE(bar->groupPopover);
    // Rename: another group's name is refused and asked again, its own is kept.
    auto* popover = openPopover(1);
    ASSERT_TRUE(popover);
    QTest::mouseClick(popover->editNameButton, Qt::LeftButton);
    ASSERT_TRUE(bar->renameAlert());
    EXPECT_EQ(bar->renameAlert()->textValue(), "Group 2");
    bar->renameAlert()->setTextValue("Group 1");
    bar->renameAlert()->accept();
    ASSERT_TRUE(bar->lastAlert());
    EXPECT_EQ(bar->lastAlert()->informativeText(), "Group name already exists!");
    bar->lastAlert()->accept();
    // The question comes back once pending events have run after the alert is accepted, and it
    // starts again from the group's present name, not from the refused one.
    QApplication::processEvents();
    ASSERT_TRUE(bar->renameAlert());
    EXPECT_EQ(bar->renameAlert()->textValue(), "Group 2");
    bar->renameAlert()->accept();  // its own name
    // Asked without opening the popover again, so the bar must still know which group
    // openPopover(1) chose.
    bar->showRenameGroupAlert();
    bar->renameAlert()->setTextValue("Front");
    bar->renameAlert()->accept();
    EXPECT_EQ(titles(), (QStringList{"Group 1", "Front"}));
    // Update from an empty selection keeps the group where it was.
    selected.clear();
    popover = openPopover(0);
    ASSERT_TRUE(popover);
    QTest::mouseClick(popover->updateGroupButton, Qt::LeftButton);
    EXPECT_EQ(titles(), (QStringList{"Group 1", "Front"}));
    EXPECT_EQ(bar->lastAlert()->text() + bar->lastAlert()->informativeText(),
              "Create groupPlease select more than one fixture to create a group");
    bar->lastAlert()->close();
    selected = {fixtures[1]};
    popover = openPopover(0);
    QTest::mouseClick(popover->updateGroupButton, Qt::LeftButton);
    // An update that succeeds moves the group behind the others: "Group 1" goes from place 0 to
    // place 1, which is why the deletion below opens index 1 and leaves "Front".
    EXPECT_EQ(titles(), (QStringList{"Front", "Group 1"}));
    popover = openPopover(1);
    QTest::mouseClick(popover->deleteGroupButton, Qt::LeftButton);
    EXPECT_EQ(titles(), QStringList{"Front"});
    // Counts rows in the store file itself, so the deletion must have been saved and not just made
    // in memory.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroGroup"), "1\n");
}

// A cloud copy taken while a group's popover or its name question is open opens another
// project, with another group at that place: each answer leaves it and says so.
TEST_F(GroupBarViews, AnswersAfterTheProjectWasReplacedLeaveItsGroupsAndSaySo) {
    selected = {fixtures[0], fixtures[1]};
    bar->addGroupPressed();
    bar->addGroupPressed();
    const auto replaced = [this] {
        pm.createProject("Cloud copy");
        auto* f = pm.context().insert<TessaroFixture>();
        pm.currentArea->addFixturesObject(f);
        // A failed ASSERT in this lambda leaves the lambda, not the test that called it.
        ASSERT_TRUE(pm.createGroupFromSelection({f}, "Copy A"));
        ASSERT_TRUE(pm.createGroupFromSelection({f}, "Copy B"));
        // An update needs a selection: with an empty one it would stop with the "Create group"
        // alert, and the check for a replaced project would not be what is seen.
        selected = {f};
    };
    const auto toldOnce = [this] {
        ASSERT_TRUE(bar->lastAlert());
        EXPECT_TRUE(bar->lastAlert()->informativeText().contains("nothing was done"));
        bar->lastAlert()->close();
        QApplication::processEvents();
    };
    auto* popover = openPopover(1);
    ASSERT_TRUE(popover);
    QTest::mouseClick(popover->editNameButton, Qt::LeftButton);
    ASSERT_TRUE(bar->renameAlert());
    // The order matters: the question is already open for the old project's second group when the
    // project changes, and the answer comes after.
    replaced();
    bar->renameAlert()->setTextValue("Renamed");
    bar->renameAlert()->accept();
    toldOnce();
    // Pointers to members let one body press either button. Each round opens the popover on the
    // project left by the round before and then replaces that project too.
    for (auto button : {&EditFixtureGroupViewController::updateGroupButton,
                        &EditFixtureGroupViewController::deleteGroupButton}) {
        popover = openPopover(1);
        ASSERT_TRUE(popover);
        replaced();
        QTest::mouseClick(popover->*button, Qt::LeftButton);
        toldOnce();
    }
    std::vector<std::string> names;
    for (auto* g : pm.groupsOfCurrentArea()) names.push_back(g->name().value_or(""));
    EXPECT_EQ(names, (std::vector<std::string>{"Copy A", "Copy B"}));
}

}  // namespace

// The canvas clears its selection when another area shows: the bar then offers that area's
// groups, and a button selects the group it names.
TEST_F(GroupBarViews, AnotherAreaBringsItsOwnGroups) {
    selected = {fixtures[0]};
    bar->addGroupPressed();
    bar->addGroupPressed();
    TessaroArea* first = pm.currentArea;
    pm.addArea("Balcony", 1);
    // The list of areas is read again before back() is used, so that the new area is in it; the
    // assertion below confirms that back() is not the first area.
    pm.reloadCurrentAreas();
    pm.setCurrentArea(pm.currentAreas.back());
    ASSERT_NE(pm.currentArea, first);
    ASSERT_TRUE(pm.createGroupFromSelection({fixtures[1]}, "Rail"));
    // "Rail" was created through the project manager, not the bar, so this call is what makes the
    // bar show the new area's groups.
    bar->selectedFixturesChanged({});
    EXPECT_EQ(titles(), QStringList{"Rail"});
    QTest::mouseClick(bar->groupButtons().at(0), Qt::LeftButton);
    ASSERT_EQ(selectedGroups.size(), 1u);
    EXPECT_EQ(selectedGroups[0], pm.groupsOfCurrentArea().at(0));
    pm.setCurrentArea(first);
    bar->selectedFixturesChanged({});
    EXPECT_EQ(titles(), (QStringList{"Group 1", "Group 2"}));
}
