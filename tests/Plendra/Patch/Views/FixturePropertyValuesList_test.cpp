/*
 * Checks the list of property values in its two forms, in a popover and pushed on a navigation
 * stack, with two circles selected. A test first tells the model which property is being changed,
 * then shows the list and clicks a row; the row's index becomes the value on the selected
 * fixtures, and the list leaves the screen.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Patch/FixturePropertyViewModel.h"
#include "Patch/Views/ChangeFixturePropertiesTableViewController.h"
#include "Patch/Views/ChangeFixturePropertyTableViewController.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "PropertyViewsFixture.h"

using namespace Plendra;

namespace {

class FixturePropertyValuesViews : public PatchViewsTest::PropertyViews {
protected:
    void SetUp() override {
        PropertyViews::SetUp();
        for (int i = 0; i < 2; ++i) add(1, TessaroTouchMoveShape::Circle);
    }
    // Scrolls first, because a row outside the viewport cannot be hit; visualRect() is in viewport
    // coordinates, so the click goes to the viewport and not to the table.
    void click(FixturePropertyValuesList& list, int row) {
        const QModelIndex index = list.rows->index(row);
        list.tableView->scrollTo(index);
        QTest::mouseClick(list.tableView->viewport(), Qt::LeftButton, {},
                          list.tableView->visualRect(index).center());
    }
};

TEST_F(FixturePropertyValuesViews, PopoverSizePickAndClose) {
    model.setChangingProperty(AddFixtureSelectionType::SIZE);
    PopoverWidget shell;
    auto* list = new ChangeFixturePropertiesTableViewController(model);
    list->setFixturePropertiesData({"XS", "S", "M", "L", "XL"});
    // Five rows want 250 pixels, 50 a row, and the argument is a ceiling: given 200, the list
    // takes 200.
    EXPECT_EQ(list->preferredHeight(600), 250);
    EXPECT_EQ(list->preferredHeight(200), 200);
    shell.setContent(list);
    shell.showAt({40, 40});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    PatchTest::ShownProperties shown(model);
    click(*list, 3);
    for (auto& s : selection) EXPECT_EQ(s.fixture->size(), 3);
    EXPECT_EQ(shown.sizeLabel, 3);
    EXPECT_FALSE(shell.isVisible());
}

TEST_F(FixturePropertyValuesViews, PushedListHasFillersThatDoNothing) {
    model.setChangingProperty(AddFixtureSelectionType::SIZE);
    QWidget window;
    NavigationStack stack(&window);
    // A page beneath the list, so that the stack has something to return to when a pick takes the
    // list off.
    stack.push(new QWidget);
    auto* list = new ChangeFixturePropertyTableViewController(model);
    stack.push(list);
    window.resize(400, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int values = int(model.selectionData.size());
    EXPECT_EQ(list->rows->rowCount(), values + 16);
    list->pick(values);  // the first filler
    EXPECT_EQ(stack.top(), list);
    click(*list, 1);
    EXPECT_NE(stack.top(), list);
    for (auto& s : selection) EXPECT_EQ(s.fixture->size(), 1);
}

}  // namespace
