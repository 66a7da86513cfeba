#include "Patch/Views/FixturePropertiesViewController.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <algorithm>

#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Patch/Views/ChangeFixturePropertiesTableViewController.h"
#include "PropertyViewsFixture.h"
#include "support/TabOrder.h"

using namespace Plendra;
using Shape = TessaroTouchMoveShape;
using P = FixturePropertiesViewController;

namespace {

class FixturePropertiesViews : public PatchViewsTest::PropertyViews {
protected:
    std::string rotation;
    PatchViewsTest::FakeCanvas fixtureCanvas{pm};
    std::unique_ptr<P> popover;

    void SetUp() override {
        PropertyViews::SetUp();
        popover = std::make_unique<P>(model, P::Canvas{
                                                 .areaColor = nullptr,
                                                 .commonRotation = [this] { return rotation; },
                                                 .openMatrixArrangements = nullptr,
                                             });
        popover->fixtureDelegate = &fixtureCanvas;
        popover->show();
    }
};

TEST_F(FixturePropertiesViews, AreaNamesLongerThanSevenGoBehindSixSpaces) {
    ASSERT_NE(model.listener(), nullptr);
    model.listener()->updateAreaLabel("Balcony");
    EXPECT_EQ(popover->areaLabel->text(), "Balcony");
    model.listener()->updateAreaLabel("Main Hall 12");
    EXPECT_EQ(popover->areaLabel->text(), "      Main Hall 12");
    // Characters count: seven, one of them an emoji of two UTF-16 units.
    model.listener()->updateAreaLabel("Stage \U0001F3B8");
    EXPECT_EQ(popover->areaLabel->text(), "Stage \U0001F3B8");
}

TEST_F(FixturePropertiesViews, MatrixPictureOrVarious) {
    ASSERT_NE(model.listener(), nullptr);
    model.listener()->updateMatrixImage(-1);
    EXPECT_TRUE(popover->variousArrangementLabel->isVisible());
    EXPECT_FALSE(popover->matrixArrangement->isVisible());
    model.listener()->updateMatrixImage(3);
    EXPECT_EQ(popover->matrixImageName, "matrix3");
    // The arrangement shows as its picture, not as the picture's name.
    EXPECT_FALSE(popover->matrixArrangement->icon().isNull());
    EXPECT_TRUE(popover->matrixArrangement->text().isEmpty());
    EXPECT_FALSE(popover->variousArrangementLabel->isVisible());
    EXPECT_TRUE(popover->matrixArrangement->isVisible());
}

TEST_F(FixturePropertiesViews, RotationSliderCutsTowardZeroBothWays) {
    struct Case {
        std::string text;
        int64_t slider;
    };
    // 45 degrees are 12.5 %, 359 degrees 99.7 %: the slider opens at 12 and 99.
    const Case cases[] = {{"90", 25}, {"", 0}, {"Various", 0}, {"359", 99}, {"45", 12}, {"2", 0}};
    for (const auto& c : cases) EXPECT_EQ(P::sliderValueOfRotation(c.text), c.slider) << c.text;
    struct Back {
        double slider;
        int64_t degrees;
    };
    // 99.9 % is 359.6 degrees, not a full turn; 35 and 70 are whole degrees exactly.
    const Back backs[] = {{12, 43}, {35, 126}, {70, 252}, {99.9, 359}, {100, 360}, {0, 0}};
    for (const auto& b : backs) EXPECT_EQ(P::degreesOfSliderValue(b.slider), b.degrees) << b.slider;
    auto* strip = add(4, Shape::Bar);
    rotation = "90";
    EXPECT_EQ(popover->rotationSliderStart(), 25);
    popover->rotationSliderMoved(12);
    EXPECT_EQ(strip->rotationDegrees(), 43);
    EXPECT_EQ(popover->rotationValueLabel->text(), QString::fromUtf8("43\u00B0"));
}

TEST_F(FixturePropertiesViews, ReturnRenamesAndAnEmptyFieldClearsTheName) {
    auto* a = add(1, Shape::Circle);
    auto* b = add(1, Shape::Circle);
    popover->nameTextField->setFocus();
    QTest::keyClicks(popover->nameTextField, "Spot ");
    popover->nameTextField->insert(QString::fromUtf8("\u00E9"));
    QTest::keyClick(popover->nameTextField, Qt::Key_Return);
    EXPECT_EQ(a->name(), "Spot \xC3\xA9");
    EXPECT_EQ(b->name(), "Spot \xC3\xA9");
    popover->nameTextField->clear();
    QTest::keyClick(popover->nameTextField, Qt::Key_Return);
    EXPECT_EQ(a->name(), "");
}

// A name typed and not confirmed is kept when the panel goes (its popover closed by a click
// outside it).
TEST_F(FixturePropertiesViews, ANameTypedAndLeftUnconfirmedIsKept) {
    auto* a = add(1, Shape::Circle);
    popover->activateWindow();
    popover->nameTextField->setFocus();
    QTest::keyClicks(popover->nameTextField, "Wash");
    popover->close();
    QApplication::processEvents();
    EXPECT_EQ(a->name(), "Wash");
}

// The popover may be deleted while shown, its name field holding the focus and typed text: the
// field's last end of editing, as it goes, reaches no popover half destroyed.
TEST_F(FixturePropertiesViews, APopoverGoingWhileANameIsTypedEndsQuietly) {
    auto* a = add(1, Shape::Circle);
    a->setName("Spot");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover.get()));
    popover->activateWindow();
    popover->nameTextField->setFocus();
    QTest::keyClicks(popover->nameTextField, "Wash");
    ASSERT_TRUE(popover->nameTextField->hasFocus());
    // Ending quietly is the check (the sanitizers abort on the half destroyed popover).
    popover.reset();
}

// Fixtures of different names show "Various": that word, left as it is, names none of them.
TEST_F(FixturePropertiesViews, AnUntouchedVariousNameKeepsEachFixturesName) {
    auto* a = add(1, Shape::Circle);
    auto* b = add(1, Shape::Circle);
    a->setName("Left"), b->setName("Right");
    model.selectedFixtureName = "Various";
    P::Selection shown;
    shown.name = "Various";
    popover->fillFromSelection(shown);
    popover->nameTextField->setFocus();
    QTest::keyClick(popover->nameTextField, Qt::Key_Return);
    EXPECT_EQ(a->name(), "Left");
    EXPECT_EQ(b->name(), "Right");
    popover->nameTextField->selectAll();
    QTest::keyClicks(popover->nameTextField, "Wash");
    QTest::keyClick(popover->nameTextField, Qt::Key_Return);
    EXPECT_EQ(a->name(), "Wash");
    EXPECT_EQ(b->name(), "Wash");
    // Now shared, the name is what the field shows: typed again, it is taken.
    popover->nameTextField->setText("Various");
    QTest::keyClick(popover->nameTextField, Qt::Key_Return);
    EXPECT_EQ(a->name(), "Various");
    EXPECT_EQ(b->name(), "Various");
}

TEST_F(FixturePropertiesViews, MixedSelectionHidesTheShapeRowAndKeepsTheMatrixButton) {
    add(3, Shape::Matrix);
    model.updateShapeSection();
    EXPECT_EQ(popover->shapeLabel->text(), "Arrangement");
    EXPECT_TRUE(popover->matrixPopUpButton->isEnabled());
    add(4, Shape::Bar);
    model.updateShapeSection();
    EXPECT_FALSE(popover->shapeLabel->isVisible());
    EXPECT_FALSE(popover->rotationPopUpButton->isEnabled());
    EXPECT_TRUE(popover->matrixPopUpButton->isEnabled());
}

// The canvas's selection goes, and its selection tools come back, only after "Ok".
TEST_F(FixturePropertiesViews, DeleteOnlyAfterOk) {
    for (const char* answer : {"Cancel", "Ok"}) {
        popover->showDeleteFixturesPopUp();
        ASSERT_NE(popover->lastAlert(), nullptr);
        EXPECT_EQ(popover->lastAlert()->informativeText(),
                  "Are you sure you want to delete these fixtures?");
        for (auto* button : popover->lastAlert()->buttons())
            if (button->text() == QLatin1String(answer)) button->click();
        EXPECT_EQ(fixtureCanvas.deleted(), answer == std::string("Ok")) << answer;
    }
    EXPECT_EQ(fixtureCanvas.selectModes, 1);
}

// The round and square buttons are the two segments of the canvas's shape control.
TEST_F(FixturePropertiesViews, ShapeButtonsAreTheCanvasShapeSegments) {
    popover->squareButton->click();
    popover->roundButton->click();
    EXPECT_EQ(fixtureCanvas.shapes, (std::vector<std::pair<int, int>>{{1, 2}, {0, 2}}));
}

TEST_F(FixturePropertiesViews, RowsOpenTheirValueListsAndTheRotationSlider) {
    auto* strip = add(4, Shape::Bar);
    strip->setSize(0);
    QTest::mouseClick(popover->sizeTypeLabel, Qt::LeftButton);
    auto* list = qobject_cast<ChangeFixturePropertiesTableViewController*>(popover->valueList());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows->stringList(), (QStringList{"XS", "S", "M", "L", "XL"}));
    list->pick(3);
    EXPECT_EQ(strip->size(), 3);
    EXPECT_EQ(popover->sizeTypeLabel->text(), "L");
    // The area list names the project's areas; the number list changes no fixture.
    QTest::mouseClick(popover->areaLabel, Qt::LeftButton);
    list = qobject_cast<ChangeFixturePropertiesTableViewController*>(popover->valueList());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows->stringList(), QStringList{"Global"});
    QTest::mouseClick(popover->numberOfFixturesLabel, Qt::LeftButton);
    list = qobject_cast<ChangeFixturePropertiesTableViewController*>(popover->valueList());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows->rowCount(), 50);
    list->pick(9);
    EXPECT_EQ(strip->size(), 3);
    // The slider starts at the common rotation and turns the strips as it moves.
    rotation = "90";
    popover->rotationPopUpButton->setEnabled(true);
    QTest::mouseClick(popover->rotationPopUpButton, Qt::LeftButton);
    auto* slider =
        dynamic_cast<EditParameterEffectPopoverViewController*>(popover->valueList().data());
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->value, 25);
    ASSERT_TRUE(slider->delegate());
    slider->delegate()->popoverValueChanged(50);
    EXPECT_EQ(strip->rotationDegrees(), 180);
}

// The area, size and number rows are reached by Tab in the order shown, before the name, and
// Space or Return on one opens its list as a click does.
TEST_F(FixturePropertiesViews, TabReachesTheRowsAndAKeyOpensTheirLists) {
    add(4, Shape::Bar);
    ASSERT_TRUE(TabOrder::activate(popover.get()));
    const auto order = TabOrder::walk(popover.get(), popover->areaLabel);
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"areaLabel", "sizeTypeLabel", "numberOfFixturesLabel",
                                        "nameTextField"}));
    EXPECT_NE(std::find(order.begin(), order.end(), "deleteButton"), order.end());
    const struct {
        QLabel* row;
        Qt::Key key;
        int rows;
    } cases[] = {{popover->sizeTypeLabel, Qt::Key_Space, 5},
                 {popover->numberOfFixturesLabel, Qt::Key_Return, 50},
                 {popover->areaLabel, Qt::Key_Enter, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row->objectName().toStdString());
        delete popover->valueList().data();
        c.row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.row, c.key);
        auto* list =
            qobject_cast<ChangeFixturePropertiesTableViewController*>(popover->valueList());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->rows->rowCount(), c.rows);
    }
}

// A value list opened from the keyboard is picked from it too: the arrows choose, Return
// picks; Return before any choice picks nothing.
TEST_F(FixturePropertiesViews, ArrowsAndReturnPickASize) {
    auto* strip = add(4, Shape::Bar);
    strip->setSize(0);
    ASSERT_TRUE(TabOrder::activate(popover.get()));
    popover->sizeTypeLabel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(popover->sizeTypeLabel, Qt::Key_Space);
    QPointer<ChangeFixturePropertiesTableViewController> list =
        qobject_cast<ChangeFixturePropertiesTableViewController*>(popover->valueList());
    ASSERT_TRUE(list);
    ASSERT_TRUE(TabOrder::activate(list));
    list->tableView->setFocus(Qt::ActiveWindowFocusReason);
    QTest::keyClick(list->tableView, Qt::Key_Return);
    EXPECT_EQ(strip->size(), 0);
    for (int i = 0; i < 3; ++i) QTest::keyClick(list->tableView, Qt::Key_Down);
    QTest::keyClick(list->tableView, Qt::Key_Return);
    EXPECT_EQ(strip->size(), 3);
    EXPECT_EQ(popover->sizeTypeLabel->text(), "L");
    EXPECT_TRUE(list.isNull() || !list->isVisible());
}

}  // namespace
