#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EditorPagesFixture.h"
#include "EffectEditors/Views/EffectParameterCell.h"
#include "EffectEditors/Views/EffectParameterEditorViewController.h"
#include "EffectEditors/Views/EffectParameterEditorViewControllerPhone.h"
#include "Presentation/Views/PopoverWidget.h"

namespace PlendraTest {
namespace {

using N = EffectParameterName;

class ParameterPages : public EditorPagesTest {};

TEST_F(ParameterPages, TabletColumnsFillTheWidthAndOpenPopoversForPercentAndChoice) {
    EffectParameterEditorViewController page(*engine, models->parameters);
    page.resize(403, 120);
    open(EffectType::CHASER);  // Size, Feather, Bounce, Go outside
    ASSERT_NE(page.cellAt(3), nullptr);
    EXPECT_EQ(page.cellAt(4), nullptr);
    for (size_t p = 0; p < 4; ++p) EXPECT_EQ(page.cellAt(p)->width(), 100) << p;
    EXPECT_EQ(page.cellAt(1)->x(), 101);
    EXPECT_EQ(page.cellAt(0)->parameterName->text(), "Size");
    EXPECT_FALSE(page.cellAt(2)->lineView->isHidden());
    EXPECT_TRUE(page.cellAt(3)->lineView->isHidden());  // the last column's separator

    // A switch acts in its column and opens nothing.
    page.didSelectItem(2);
    EXPECT_EQ(page.editParameterPopoverController, nullptr);
    page.cellAt(2)->switchControl->click();
    EXPECT_EQ(manager().currentEffectParameterValue(N::Bounce), 1);
    EXPECT_TRUE(page.cellAt(2)->switchControl->isChecked());

    // A percentage opens the popover at its shown value; moving it edits that row.
    models->parameters.updateParameter(1, 35);
    EXPECT_EQ(page.cellAt(1)->parameterValue->text(), "35%");
    page.didSelectItem(1);
    auto* popover = page.editParameterPopoverController.data();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->value, 35);
    EXPECT_EQ(page.percentPopOver->geometry(), QRect(101 + 50, 0, 1, 1));
    popover->delegate()->popoverValueChanged(60);
    EXPECT_EQ(manager().currentEffectParameterValue(N::Feather), 60);
    EXPECT_EQ(page.cellAt(1)->parameterValue->text(), "60%");
    popoverOf(popover)->close();  // a click outside
    EXPECT_EQ(page.editParameterPopoverController, nullptr);

    // A curve's choice goes to the first parameter, whatever column was tapped.
    open(EffectType::CURVE);
    page.didSelectItem(0);
    ASSERT_NE(page.curveSelectionController, nullptr);
    EXPECT_EQ(page.curveSelectionController->count(), 7);
    page.curveSelectionController->selectRow(3);
    EXPECT_EQ(manager().currentEffectParameterValue(N::Curve), 3);
    EXPECT_EQ(page.cellAt(0)->parameterValue->text(), "Square");
    page.curveSelected(5);
    EXPECT_EQ(page.cellAt(0)->parameterValue->text(), "Tangent");
}

TEST_F(ParameterPages, PhoneRowsSitOnTheBottomAndSlidersEditAsTheyMove) {
    EffectParameterEditorViewControllerPhone page(*engine, models->parameters);
    page.resize(320, 500);
    layer->setIsFavorite(true);
    open(EffectType::KNIGHTRIDER_MATRIX);  // four parameters
    EXPECT_EQ(page.parameterTableView->geometry(), QRect(0, 260, 320, 240));
    for (size_t p = 0; p < 4; ++p) EXPECT_EQ(page.cellAt(p)->height(), 60) << p;
    auto* size = page.cellAt(0);
    ASSERT_NE(size->sliderView, nullptr);
    // Each movement edits the effect and the row's text, the row staying in place.
    for (int v : {10, 25, 40}) {
        size->sliderView->setValue(v);
        size->sliderView->delegate->sliderViewDidChangeValue(size->sliderView);
        EXPECT_EQ(page.cellAt(0), size);
        EXPECT_EQ(manager().currentEffectParameterValue(N::Size), v);
        EXPECT_EQ(size->parameterValue->text(), QString::number(v) + "%");
    }
    EXPECT_FALSE(layer->isFavorite());

    // A rainbow's segments: the phone's direction action writes position 2.
    open(EffectType::RAINBOW);
    EXPECT_EQ(page.parameterTableView->geometry(), QRect(0, 320, 320, 180));
    page.directionIsChanged(3);
    EXPECT_EQ(manager().currentEffectParameterValue(N::Direction), 3);
    EXPECT_EQ(page.cellAt(2)->directionSegmentedControl->selectedSegmentIndex(), 3);
    // Only a choice row opens anything on selection.
    page.didSelectItem(0);
    EXPECT_EQ(page.curveSelectionController, nullptr);
    open(EffectType::BASIC);
    page.didSelectItem(0);
    ASSERT_NE(page.curveSelectionController, nullptr);
    EXPECT_EQ(page.curveSelectionController->count(), 5);
    EXPECT_EQ(page.curvePopoverAnchor->y(), page.parameterTableView->y() + 30);
}

TEST_F(ParameterPages, AMatrixEffectShowsAnEmptyPage) {
    EffectParameterEditorViewController page(*engine, models->parameters);
    page.resize(400, 100);
    open(EffectType::MATRIX);
    EXPECT_EQ(page.cellAt(0), nullptr);
    page.popoverValueChanged(10);  // nothing selected: nothing changes
}

}  // namespace
}  // namespace PlendraTest
