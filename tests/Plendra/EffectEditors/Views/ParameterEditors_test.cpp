/*
 * Drives the effect parameter page in its tablet and phone layouts and checks that what is done in
 * a cell reaches the current effect. A test builds a page on the fixture's engine and parameter
 * model, sizes it, then opens an effect type, which fills the page with cells. From there it
 * clicks controls, selects cells or calls the delegate methods that the popovers and sliders
 * report to. Results are read back from the effect manager, from the cells' own text and, in one
 * test, from the saved database. The page has to exist before the effect is opened, because the
 * cells are examined straight after that call.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <memory>
#include <typeindex>

#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EditorPagesFixture.h"
#include "EffectEditors/Views/EffectEditDirectionCell.h"
#include "EffectEditors/Views/EffectEditDirectionCellPhone.h"
#include "EffectEditors/Views/EffectListCell.h"
#include "EffectEditors/Views/EffectListCellPhone.h"
#include "EffectEditors/Views/EffectParameterCell.h"
#include "EffectEditors/Views/EffectParameterCellPhone.h"
#include "EffectEditors/Views/EffectParameterEditorViewController.h"
#include "EffectEditors/Views/EffectParameterEditorViewControllerPhone.h"
#include "EffectEditors/Views/EffectSwitchCell.h"
#include "EffectEditors/Views/EffectSwitchCellPhone.h"
#include "Presentation/Views/PopoverWidget.h"

namespace PlendraTest {
namespace {

using N = EffectParameterName;
using StoreTest::sql;

// Adds nothing to the shared fixture; a class of its own gives these tests their own suite name.
class ParameterPages : public EditorPagesTest {};

// The width of 403 is chosen to divide evenly: three separators of 1 pixel leave 400, so four
// columns get 100 each and column 1 starts at 101.
TEST_F(ParameterPages, TabletColumnsFillTheWidthAndOpenPopoversForPercentAndChoice) {
    EffectParameterEditorViewController page(*engine, models->parameters);
    page.resize(403, 120);
    open(EffectType::CHASER);  // Size, Feather, Bounce, Go outside
    // Cell 3 present and cell 4 null together pin the number of columns at four.
    ASSERT_NE(page.cellAt(3), nullptr);
    EXPECT_EQ(page.cellAt(4), nullptr);
    for (size_t p = 0; p < 4; ++p) EXPECT_EQ(page.cellAt(p)->width(), 100) << p;
    EXPECT_EQ(page.cellAt(1)->x(), 101);
    EXPECT_EQ(page.cellAs<EffectParameterCell>(0)->parameterName->text(), "Size");
    EXPECT_FALSE(page.cellAt(2)->lineView->isHidden());
    EXPECT_TRUE(page.cellAt(3)->lineView->isHidden());  // the last column's separator

    // A switch acts in its column and opens nothing.
    page.didSelectItem(2);
    EXPECT_EQ(page.editParameterPopoverController, nullptr);
    page.cellAs<EffectSwitchCell>(2)->switchControl->click();
    EXPECT_EQ(manager().currentEffectParameterValue(N::Bounce), 1);
    EXPECT_TRUE(page.cellAs<EffectSwitchCell>(2)->switchControl->isChecked());

    // A percentage opens the popover at its shown value; moving it edits that row.
    models->parameters.updateParameter(1, 35);
    EXPECT_EQ(page.cellAs<EffectParameterCell>(1)->parameterValue->text(), "35%");
    page.didSelectItem(1);
    auto* popover = page.editParameterPopoverController.data();
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->value, 35);
    // The anchor is a 1 by 1 widget at the column's horizontal middle: column 1 starts at 101 and
    // half of its 100 pixels is 50, giving 151.
    EXPECT_EQ(page.percentPopOver->geometry(), QRect(101 + 50, 0, 1, 1));
    // The popover reports to its delegate by value alone, without naming a parameter. The page has
    // to remember that column 1 was selected for the 60 to land on Feather.
    popover->delegate()->popoverValueChanged(60);
    EXPECT_EQ(manager().currentEffectParameterValue(N::Feather), 60);
    EXPECT_EQ(page.cellAs<EffectParameterCell>(1)->parameterValue->text(), "60%");
    // Closing has to clear the page's pointer to the popover. The local pointer is not used again
    // after this, since nothing here keeps the popover alive.
    popoverOf(popover)->close();  // a click outside
    EXPECT_EQ(page.editParameterPopoverController, nullptr);

    // A curve's choice goes to the first parameter, whatever column was tapped.
    open(EffectType::CURVE);
    page.didSelectItem(0);
    ASSERT_NE(page.curveSelectionController, nullptr);
    EXPECT_EQ(page.curveSelectionController->count(), 7);
    // The row index is itself the stored value: row 3 of the seven is kept as 3 and shown as
    // "Square".
    page.curveSelectionController->selectRow(3);
    EXPECT_EQ(manager().currentEffectParameterValue(N::Curve), 3);
    EXPECT_EQ(page.cellAs<EffectListCell>(0)->parameterValue->text(), "Square");
    // Calls the page's selection handler directly, without going through the list, and expects the
    // same update of the cell's text.
    page.curveSelected(5);
    EXPECT_EQ(page.cellAs<EffectListCell>(0)->parameterValue->text(), "Tangent");
}

// The page narrowed and widened while a column's percentage popover is open: the popover
// goes on pointing at its column, which the new width has moved, and still edits its row.
TEST_F(ParameterPages, AnOpenPopoverFollowsItsColumnAsThePageResizes) {
    EffectParameterEditorViewController page(*engine, models->parameters);
    // With three separators of 1 pixel the columns are 300 wide here, and 200 at the width of 803
    // used below. Column 1 therefore starts at 301 and then at 201, so a popover left where it was
    // would be well off its column.
    page.resize(1203, 300);
    open(EffectType::CHASER);  // Size, Feather, Bounce, Go outside
    page.show();
    page.didSelectItem(1);
    // A QPointer turns null if the popover is destroyed during a resize, so the check in the loop
    // fails cleanly instead of reading a dead object.
    const QPointer<EditParameterEffectPopoverViewController> popover =
        page.editParameterPopoverController.data();
    ASSERT_TRUE(popover);
    for (const int width : {803, 1203}) {
        page.resize(width, 300);
        // Lets events posted by the resize run before positions are measured.
        QApplication::processEvents();
        QWidget* cell = page.cellAt(1);
        const int centre = cell->mapToGlobal(cell->rect().center()).x();
        ASSERT_TRUE(popover && popoverOf(popover)->isVisible()) << width;
        // Both sides are global x positions. One pixel of tolerance absorbs the rounding of
        // QRect::center() for an even width: for 300 pixels it gives offset 149, not 150.
        EXPECT_NEAR(popoverOf(popover)->x(), centre, 1) << width;
    }
    // After two resizes the selection must still be column 1, or the value would go to another
    // parameter.
    popover->delegate()->popoverValueChanged(70);
    EXPECT_EQ(manager().currentEffectParameterValue(N::Feather), 70);
}

// Phone rows are 60 high and stacked against the bottom edge: four rows take 240 of the 500
// pixels, so the table starts at 260. The three rows of the rainbow effect take 180 and start at
// 320.
TEST_F(ParameterPages, PhoneRowsSitOnTheBottomAndSlidersEditAsTheyMove) {
    EffectParameterEditorViewControllerPhone page(*engine, models->parameters);
    page.resize(320, 500);
    // Marked as favourite beforehand so that the check after the slider loop can show that editing
    // a parameter clears the mark.
    layer->setIsFavorite(true);
    open(EffectType::KNIGHTRIDER_MATRIX);  // four parameters
    EXPECT_EQ(page.parameterTableView->geometry(), QRect(0, 260, 320, 240));
    for (size_t p = 0; p < 4; ++p) EXPECT_EQ(page.cellAt(p)->height(), 60) << p;
    auto* size = page.cellAs<EffectParameterCellPhone>(0);
    ASSERT_NE(size->sliderView, nullptr);
    // Each movement edits the effect and the row's text, the row staying in place.
    for (int v : {10, 25, 40}) {
        size->sliderView->setValue(v);
        // The delegate is called by hand, standing in for the notification of a drag.
        size->sliderView->delegate->sliderViewDidChangeValue(size->sliderView);
        // Compares pointers: the row must be updated in place, because replacing it would take
        // away the slider the user is still dragging.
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
    EXPECT_EQ(page.cellAs<EffectEditDirectionCellPhone>(2)
                  ->directionSegmentedControl->selectedSegmentIndex(),
              3);
    // Only a choice row opens anything on selection.
    page.didSelectItem(0);
    EXPECT_EQ(page.curveSelectionController, nullptr);
    open(EffectType::BASIC);
    page.didSelectItem(0);
    ASSERT_NE(page.curveSelectionController, nullptr);
    EXPECT_EQ(page.curveSelectionController->count(), 5);
    // Half of a 60 pixel row is 30, so the anchor is level with the middle of row 0.
    EXPECT_EQ(page.curvePopoverAnchor->y(), page.parameterTableView->y() + 30);
}

// Each style has its own cell on each layout, named by its reuse identifier and filled by the
// screen that becomes its delegate; a switch or a segment changed in its cell reaches the effect
// and the stored layer.
TEST_F(ParameterPages, EachStyleHasItsCellOnBothLayoutsAndItsControlsEditTheLayer) {
    using T = std::type_index;
    // Expected cell classes and reuse identifiers by position. The choice, switch and direction
    // cells share one identifier across both layouts while their classes differ; the percentage
    // cells differ in both.
    const struct {
        EffectType type;
        bool phone;
        std::vector<T> cells;
        std::vector<const char*> identifiers;
    } cases[] = {
        {EffectType::BASIC,
         false,
         {T(typeid(EffectListCell)), T(typeid(EffectSwitchCell))},
         {"effectListCell", "effectSwitchCell"}},
        {EffectType::BASIC,
         true,
         {T(typeid(EffectListCellPhone)), T(typeid(EffectSwitchCellPhone))},
         {"effectListCell", "effectSwitchCell"}},
        {EffectType::RAINBOW,
         false,
         {T(typeid(EffectParameterCell)), T(typeid(EffectParameterCell)),
          T(typeid(EffectEditDirectionCell))},
         {"effectParameterCell", "effectParameterCell", "effectDirectionCell"}},
        {EffectType::RAINBOW,
         true,
         {T(typeid(EffectParameterCellPhone)), T(typeid(EffectParameterCellPhone)),
          T(typeid(EffectEditDirectionCellPhone))},
         {"parameterEffectCellPhone", "parameterEffectCellPhone", "effectDirectionCell"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EffectTypes::name(c.type)) + (c.phone ? " phone" : " tablet"));
        // Held through the tablet class, from which the phone page derives, so the checks below
        // can use one pointer for both. The page is destroyed at the end of each round, before the
        // next one is made.
        std::unique_ptr<EffectParameterEditorViewController> page;
        if (c.phone)
            page = std::make_unique<EffectParameterEditorViewControllerPhone>(*engine,
                                                                              models->parameters);
        else
            page =
                std::make_unique<EffectParameterEditorViewController>(*engine, models->parameters);
        page->resize(c.phone ? 390 : 900, c.phone ? 400 : 120);
        page->show();
        open(c.type);
        // Asking for the position just past the expected cells must give null, which rules out
        // extra cells.
        ASSERT_EQ(page->cellAt(c.cells.size()), nullptr);
        for (size_t p = 0; p < c.cells.size(); ++p) {
            ASSERT_NE(page->cellAt(p), nullptr) << p;
            // typeid on the dereferenced pointer gives the cell's actual class, so a subclass of
            // the expected cell would not pass.
            EXPECT_EQ(T(typeid(*page->cellAt(p))), c.cells[p]) << p;
            EXPECT_EQ(page->cellAt(p)->objectName(), c.identifiers[p]) << p;
        }
        // The store is the witness: what the cell's control did is what the layer keeps.
        auto stored = [&] {
            pm.saveContext();
            return sql(dir.file("Tessaro.sqlite"), c.type == EffectType::BASIC
                                                       ? "SELECT fade FROM TessaroLayer"
                                                       : "SELECT direction FROM TessaroLayer");
        };
        if (c.type == EffectType::BASIC) {
            // The starting state is read and not assumed; the expected result is its opposite, so
            // a layer that begins with 1 must end with 0.
            const int64_t before = manager().currentEffectParameterValue(N::Fade);
            QCheckBox* control = nullptr;
            // cellAs yields null when the cell is of another class, so this chain picks the
            // layout. If neither matches, control stays null and the fatal check below stops the
            // test.
            if (auto* cell = page->cellAs<EffectSwitchCell>(1)) {
                EXPECT_EQ(cell->delegate, page.get());
                EXPECT_EQ(cell->parametreName->text(), "Fade");
                EXPECT_NE(cell->lineView, nullptr);
                control = cell->switchControl;
            } else if (auto* phoneCell = page->cellAs<EffectSwitchCellPhone>(1)) {
                // The page is held by its base class, so it is cast to the phone class before
                // being compared with the phone cell's delegate.
                EXPECT_EQ(phoneCell->delegate,
                          static_cast<EffectParameterEditorViewControllerPhone*>(page.get()));
                EXPECT_EQ(phoneCell->parameterName->text(), "Fade");
                EXPECT_EQ(phoneCell->lineView, nullptr);
                control = phoneCell->switchControl;
            }
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->isChecked(), before == 1);
            QTest::mouseClick(control, Qt::LeftButton);
            const int64_t after = before == 1 ? 0 : 1;
            EXPECT_EQ(manager().currentEffectParameterValue(N::Fade), after);
            EXPECT_EQ(stored(), std::to_string(after) + "\n");
        } else {
            TessaroSegmentedControl* segments = nullptr;
            if (auto* cell = page->cellAs<EffectEditDirectionCell>(2)) {
                EXPECT_EQ(cell->delegate, page.get());
                EXPECT_EQ(cell->parametreName->text(), "Direction");
                segments = cell->directionSegmentedControl;
            } else if (auto* phoneCell = page->cellAs<EffectEditDirectionCellPhone>(2)) {
                EXPECT_EQ(phoneCell->delegate,
                          static_cast<EffectParameterEditorViewControllerPhone*>(page.get()));
                // The row's own label, as laid out.
                EXPECT_EQ(phoneCell->parameterName->text(), "Direction");
                segments = phoneCell->directionSegmentedControl;
            }
            ASSERT_NE(segments, nullptr);
            // Seven eighths of the width is the middle of the last of four equal segments. At a
            // width of 80, x is 70 and the last segment covers 60 to 80, which selects index 3.
            QTest::mouseClick(segments, Qt::LeftButton, {},
                              QPoint(segments->width() * 7 / 8, segments->height() / 2));
            EXPECT_EQ(manager().currentEffectParameterValue(N::Direction), 3);
            EXPECT_EQ(segments->selectedSegmentIndex(), 3);
            EXPECT_EQ(stored(), "3\n");
        }
    }
}

// This effect type yields no cells, so the page has no row that a popover value could belong to.
TEST_F(ParameterPages, AMatrixEffectShowsAnEmptyPage) {
    EffectParameterEditorViewController page(*engine, models->parameters);
    page.resize(400, 100);
    open(EffectType::MATRIX);
    EXPECT_EQ(page.cellAt(0), nullptr);
    page.popoverValueChanged(10);  // nothing selected: nothing changes
}

}  // namespace
}  // namespace PlendraTest
