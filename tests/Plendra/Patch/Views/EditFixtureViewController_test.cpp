#include "Patch/Views/EditFixtureViewController.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>

#include "Controls/Views/NameCell.h"
#include "Controls/Views/SegmentCell.h"
#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Patch/Views/ChangeFixturePropertyTableViewController.h"
#include "Patch/Views/MatrixArrangementRowsModel.h"
#include "Patch/Views/MatrixArrangementTableViewController.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "PropertyViewsFixture.h"
#include "support/AnswerBox.h"
#include "support/QtWaitAssert.h"
#include "support/TabOrder.h"

using namespace Plendra;
using Shape = TessaroTouchMoveShape;

namespace {

class FixtureEditViews : public PatchViewsTest::PropertyViews {
protected:
    std::string rotation = "90", areaName = "Global";
    std::optional<int> sharedShape;
    int ensured = 0;
    PatchViewsTest::FakeCanvas fixtureCanvas{pm};
    // The app's window, there as the popover shows: with no window of the app left active
    // Qt would shut every popup.
    QWidget window;
    QPointer<PopoverWidget> popover;
    bool shown() const { return popover && popover->isVisible(); }
    void TearDown() override { delete popover.data(); }
    NavigationStack* stack = nullptr;
    EditFixtureViewController* screen = nullptr;

    EditFixtureViewController* make(Idiom idiom) {
        return new EditFixtureViewController(
            model,
            {
                .areaName = [this] { return areaName; },
                .commonRotation = [this] { return rotation; },
                .sharedShapeSegment = [this] { return sharedShape; },
                .ensureCurrentArea = [this] { ++ensured; },
            },
            idiom);
    }
    void open(Idiom idiom = Idiom::Tablet) {
        screen = make(idiom);
        screen->fixtureDelegate = &fixtureCanvas;
        stack = EditFixtureViewController::inNavigationStack(screen);
        window.resize(idiom == Idiom::Phone ? QSize(375, 667) : QSize(1024, 700));
        window.show();
        popover = new PopoverWidget(&window);
        popover->setContent(stack);
        popover->showAt(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    }
    SegmentCell& cell() { return *screen->segmentCell; }
};

TEST_F(FixtureEditViews, TheKindRowFollowsTheSelection) {
    add(4, Shape::Bar);
    model.fixturesAreAllTheSame = AddFixtureType::STRIP;
    open();
    EXPECT_TRUE(cell().rotationSliderView->isVisible());
    EXPECT_EQ(cell().rotationSliderView->value(), 25);  // 90 degrees
    EXPECT_EQ(cell().categoryLabel->text(), "Rotation");
    EXPECT_FALSE(cell().segmentControl->isVisible());
    screen->sliderMoved(50);
    EXPECT_EQ(selection[0].fixture->rotationDegrees(), 180);
    screen->sliderMoved(12);  // 43.2 degrees
    EXPECT_EQ(selection[0].fixture->rotationDegrees(), 43);
    screen->sliderMoved(99.9);  // 359.6 degrees, short of a full turn
    EXPECT_EQ(selection[0].fixture->rotationDegrees(), 359);
    // The slider stands where the rotation is, not at the nearest whole percent.
    rotation = "45";
    screen->reloadRows();
    EXPECT_DOUBLE_EQ(cell().rotationSliderView->value(), 12.5);
    // Mixed kinds: no shape, arrangement or category.
    model.fixturesAreAllTheSame.reset();
    screen->reloadRows();
    EXPECT_FALSE(cell().segmentControl->isVisible());
    EXPECT_FALSE(cell().matrixArrangement->isVisible());
    EXPECT_FALSE(cell().categoryLabel->isVisible());
    // Singles of different shapes: the control with no segment chosen, then a shared one.
    model.fixturesAreAllTheSame = AddFixtureType::MONO;
    screen->reloadRows();
    EXPECT_TRUE(cell().segmentControl->isVisible());
    EXPECT_EQ(cell().segmentControl->selectedSegmentIndex(), -1);
    sharedShape = 1;
    screen->reloadRows();
    EXPECT_EQ(cell().segmentControl->selectedSegmentIndex(), 1);
    QTest::mouseClick(cell().segmentControl, Qt::LeftButton, {},
                      QPoint(cell().segmentControl->width() / 4, 5));
    ASSERT_FALSE(fixtureCanvas.shapes.empty());
    EXPECT_EQ(fixtureCanvas.shapes.back(), (std::pair<int, int>{0, 2}));
}

TEST_F(FixtureEditViews, AreaSizeAndNameRows) {
    add(1, Shape::Circle);
    add(1, Shape::Square);
    areaName = "Various";
    model.selectedFixturesSize = TessaroTouchMoveSize::Various;
    model.selectedFixtureName = "Spot";
    open();
    EXPECT_EQ(screen->areaSelectionLabel->text(), "Various");
    EXPECT_EQ(screen->sizeSelectionLabel->text(), "Various");
    EXPECT_EQ(screen->nameCell->nameTextField->text(), "Spot");
    // The size list offers the five stored sizes only, pushed in the screen's navigation.
    screen->tapSection(3);
    auto* list = qobject_cast<ChangeFixturePropertyTableViewController*>(stack->top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows->stringList().mid(0, 6), (QStringList{"XS", "S", "M", "L", "XL", ""}));
    list->pick(4);
    QApplication::processEvents();
    EXPECT_EQ(stack->top(), screen);
    screen->tapSection(1);  // the name row itself does nothing
    screen->tapSection(2);  // no matrices: nothing
    EXPECT_EQ(stack->top(), screen);
    // Names that differ show as "Various", and the word left as it is renames nothing.
    selection[0].fixture->setName("Spot"), selection[1].fixture->setName("Wash");
    model.selectedFixtureName = "Various";
    screen->reloadRows();
    emit screen->nameCell->nameTextField->editingFinished();
    EXPECT_EQ(selection[1].fixture->name(), "Wash");
    // An empty name is every fixture's name.
    screen->nameCell->nameTextField->clear();
    emit screen->nameCell->nameTextField->editingFinished();
    for (auto& s : selection) EXPECT_EQ(s.fixture->name(), "");
}

// Tab reaches the area and size rows in the order shown, and Space or Return on one pushes its
// list as a tap does.
TEST_F(FixtureEditViews, TabReachesTheAreaAndSizeRowsAndAKeyOpensThem) {
    add(1, Shape::Circle);
    open();
    ASSERT_TRUE(TabOrder::activate(popover));
    screen->sections[0]->setObjectName("areaRow");
    screen->sections[3]->setObjectName("sizeRow");
    screen->nameCell->nameTextField->setObjectName("name");
    const auto order = TabOrder::walk(popover, screen->sections[0]);
    const auto at = [&](const char* name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    ASSERT_LT(at("sizeRow"), std::ptrdiff_t(order.size()));
    EXPECT_LT(at("areaRow"), at("name"));
    EXPECT_LT(at("name"), at("sizeRow"));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        screen->sections[3]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(screen->sections[3], key);
        QApplication::processEvents();
        auto* list = qobject_cast<ChangeFixturePropertyTableViewController*>(stack->top());
        ASSERT_TRUE(list) << key;
        EXPECT_EQ(list->rows->stringList().value(0), "XS");
        list->pick(1);
        QApplication::processEvents();
        ASSERT_EQ(stack->top(), screen);
    }
}

TEST_F(FixtureEditViews, DeleteAsksFirstAndCloseMakesSureOfAnArea) {
    add(1, Shape::Circle);
    open();
    QTest::mouseClick(screen->completeButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->lastAlert()));
    screen->lastAlert()->buttons().back()->click();  // Cancel
    EXPECT_FALSE(fixtureCanvas.deleted());
    WAIT_ASSERT(shown());  // back once the question has gone
    screen->showDeleteFixturesPopUp();
    screen->lastAlert()->buttons().front()->click();  // Ok
    EXPECT_TRUE(fixtureCanvas.deleted());
    EXPECT_EQ(fixtureCanvas.selectModes, 1);
    EXPECT_FALSE(shown());
    open();
    screen->dismissFixtureEdit();
    EXPECT_FALSE(shown());
    EXPECT_EQ(ensured, 1);
}

// The question takes its answer as the window system gives it, the popover stepping aside
// meanwhile: Ok and Return delete the fixtures and close the screen, Cancel and Escape bring
// the screen back, still asking on its delete button.
TEST_F(FixtureEditViews, TheDeleteQuestionTakesARealClickOrKey) {
    add(1, Shape::Circle);
    for (const Idiom idiom : {Idiom::Tablet, Idiom::Phone}) {
        SCOPED_TRACE(idiom == Idiom::Tablet ? "tablet" : "phone");
        for (const char* answer : {"Cancel", "Escape", "Ok", "Return"}) {
            SCOPED_TRACE(answer);
            const bool kept = answer == std::string("Cancel") || answer == std::string("Escape");
            PatchViewsTest::FakeCanvas canvas{pm};
            delete popover.data();
            open(idiom);
            screen->fixtureDelegate = &canvas;
            QTest::mouseClick(screen->completeButton, Qt::LeftButton);
            QPointer<QMessageBox> box = screen->lastAlert();
            PlendraTest::answerBox(box, answer);
            WAIT_ASSERT(!box);
            EXPECT_EQ(canvas.deleted(), !kept);
            EXPECT_EQ(canvas.selectModes, kept ? 0 : 1);
            if (kept)
                WAIT_ASSERT(shown());
            else
                EXPECT_FALSE(shown());
            if (!kept) continue;
            QTest::mouseClick(screen->completeButton, Qt::LeftButton);
            ASSERT_TRUE(screen->lastAlert());
            PlendraTest::answerBox(screen->lastAlert(), "Cancel");
            WAIT_ASSERT(shown());
            EXPECT_FALSE(canvas.deleted());
        }
    }
}

TEST_F(FixtureEditViews, TheArrangementListStoresThePickedCodeAndGoes) {
    auto* f = add(3, Shape::Matrix);
    model.fixturesAreAllTheSame = AddFixtureType::MATRIX;
    for (Idiom idiom : {Idiom::Phone, Idiom::Tablet}) {
        open(idiom);
        screen->tapSection(2);
        auto* list = qobject_cast<MatrixArrangementTableViewController*>(stack->top());
        ASSERT_TRUE(list);
        QAbstractItemModelTester tester(list->rows,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_EQ(list->rows->rowCount(), 16);
        EXPECT_EQ(list->rows->index(15, 0).data(Qt::UserRole).toString(), "matrix16");
        EXPECT_EQ(list->rows->index(15, 0).data().toString(), "Up, left, zigzag");
        EXPECT_FALSE(list->rows->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
        const int row = idiom == Idiom::Phone ? 15 : 4;
        list->tableView->scrollTo(list->rows->index(row, 0));
        QTest::mouseClick(list->tableView->viewport(), Qt::LeftButton, {},
                          list->tableView->visualRect(list->rows->index(row, 0)).center());
        QApplication::processEvents();
        EXPECT_EQ(f->arrangement(), row + 1);
        // The phone pops back to the edit screen, the tablet closes the popover.
        EXPECT_EQ(shown(), idiom == Idiom::Phone);
        if (idiom == Idiom::Phone) {
            EXPECT_EQ(stack->top(), screen);
            EXPECT_EQ(screen->matrixArrangementImage, QStringLiteral("matrix%1").arg(row + 1));
        }
        if (popover) popover->close();
        QApplication::processEvents();
    }
}

TEST(MatrixArrangementPictures, EachWalkIsItsOwnPicture) {
    QtTestApplication::shared();
    // The pictures' pixels, compared whole: two walks drawn alike would be one entry.
    std::set<QByteArray> seen;
    for (int r = 0; r < MatrixArrangements::kCount; ++r) {
        const QImage image =
            MatrixArrangementRowsModel::picture(*MatrixArrangements::fromRow(r)).toImage();
        ASSERT_FALSE(image.isNull());
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                               qsizetype(image.sizeInBytes())));
    }
    EXPECT_EQ(seen.size(), 16u);
}

// A name typed and not confirmed is kept when the popover closes (a click outside it) or the
// screen moves on to another list.
TEST_F(FixtureEditViews, ANameTypedAndLeftUnconfirmedIsKept) {
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close);
        selection.clear();
        add(1, Shape::Circle);
        model.selectedFixtureName = "Spot";
        open();
        popover->activateWindow();
        screen->nameCell->nameTextField->setFocus();
        screen->nameCell->nameTextField->selectAll();
        QTest::keyClicks(screen->nameCell->nameTextField, close ? "Wash" : "Beam");
        if (close)
            popover->close();
        else
            screen->tapSection(3);
        QApplication::processEvents();
        EXPECT_EQ(selection[0].fixture->name(), close ? "Wash" : "Beam");
        delete popover.data();
    }
}

// The screen may be deleted while shown as a window of its own, its name field holding the
// focus and typed text: the field's last end of editing, as it goes, reaches no screen half
// destroyed.
TEST_F(FixtureEditViews, AScreenGoingWhileANameIsTypedEndsQuietly) {
    add(1, Shape::Circle);
    model.selectedFixtureName = "Spot";
    std::unique_ptr<EditFixtureViewController> alone(make(Idiom::Tablet));
    alone->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alone.get()));
    alone->activateWindow();
    alone->nameCell->nameTextField->setFocus();
    QTest::keyClicks(alone->nameCell->nameTextField, "Wash");
    ASSERT_TRUE(alone->nameCell->nameTextField->hasFocus());
    alone.reset();
    QApplication::processEvents();
}

}  // namespace
