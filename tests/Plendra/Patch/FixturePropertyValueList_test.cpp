/*
 * Covers the list of values a fixture property can be picked from, both pushed as a screen and
 * shown in a popover. The list reads its rows from the property view model and applies a pick
 * through it, down to the selected fixture.
 */
#include "Patch/FixturePropertyValueList.h"

#include <gtest/gtest.h>

#include "Patch/FixturePropertyViewModel.h"
#include "Plendra/Patch/PropertyNeighbours.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/TessaroFixture.h"

using namespace Plendra;

namespace {

TEST(FixturePropertyValueList, PopoverHeights) {
    // Each row takes 50, limited by the view: 5 rows need 250, which a view of 200 cuts to 200,
    // and 12 rows would need 600 but get 400.
    const std::tuple<size_t, double, double> cases[] = {
        {5, 600, 250}, {5, 200, 200}, {12, 400, 400}, {0, 400, 0}};
    for (auto [rows, view, height] : cases)
        EXPECT_EQ(FixturePropertyValueList::popoverHeight(rows, view), height) << rows;
}

TEST(FixturePropertyValueList, PickingSizesAndFillers) {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    pm.createProject("Hall");
    auto* f = pm.context().insert<TessaroFixture>();
    pm.currentArea->addFixturesObject(f);
    FixturePropertyViewModel model{pm, PatchTest::selectionOnly([&] {
                                       return std::vector<FixturePropertyViewModel::Selected>{
                                           {TessaroTouchMoveView::make(), f}};
                                   })};
    PatchTest::ShownProperties shown(model);
    // Must come before the checks below, since the chosen property decides which values the list
    // holds.
    model.setChangingProperty(AddFixtureSelectionType::SIZE);
    FixturePropertyValueList list{model};
    // Section 0 holds the five sizes, section 1 the sixteen empty fillers.
    EXPECT_EQ(list.rowsInSection(0), 5u);
    EXPECT_EQ(list.rowsInSection(1), 16u);
    EXPECT_EQ(list.label(0, 3), "L");
    EXPECT_EQ(list.label(1, 3), "");
    EXPECT_TRUE(list.pickPushedRow(0, 3));
    EXPECT_EQ(f->size(), 3);
    EXPECT_EQ(shown.sizeLabel, 3);
    // Fillers and rows past the list carry no value.
    EXPECT_FALSE(list.pickPushedRow(1, 0));
    // Five sizes end at row 4, so row 5 carries nothing.
    EXPECT_FALSE(list.pickPushedRow(0, 5));
    EXPECT_FALSE(list.pickPopoverRow(-1, 5));
    EXPECT_TRUE(list.pickPopoverRow(1, 5));
    EXPECT_EQ(f->size(), 1);
}

}  // namespace
