/*
 * Drives the calendar trigger list, the year list and the navigation between them as a user would,
 * by clicks and emitted signals, and checks the result in the models and the store rather than
 * only on screen. The list and year tests each build their own models, with fixed values for the
 * hour and the first year, so their expected texts do not depend on the clock. The navigation test
 * works on the shared application models instead, and its steps build on one another: the trigger
 * added through the list near its start is the one row expected when the scene settings open that
 * list at its end.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "../../Selection/SceneSettingsRig.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Presentation/Views/Presenter.h"
#include "Scenes/Views/SceneSettingsViewController.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Shell/Views/CalendarSegues.h"
#include "Shell/Views/SceneSegues.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Timeline/CalendarTriggeringViewModel.h"
#include "Timeline/Views/CalendarTriggeringTableViewController.h"
#include "Timeline/Views/EditCalendarDateCell.h"
#include "Timeline/Views/EditCalendarTriggerViewController.h"
#include "Timeline/Views/SelectYearCalendarCell.h"
#include "Timeline/Views/SelectYearCalendarViewController.h"
#include "Timeline/Views/SelectionDateCalendarTableViewController.h"
#include "support/QtTestApplication.h"
#include "support/TestAppModels.h"

namespace {

using namespace Plendra;

TEST(TriggerListScreenTest, RowsAddAndDeleteAfterAsking) {
    QtTestApplication::shared();
    UErrorCode status = U_ZERO_ERROR;
    // The ICU default locale belongs to the whole process, so it is set here rather than inherited
    // from whichever test ran before.
    icu::Locale::setDefault(icu::Locale("en_GB"), status);
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    SelectionRig::SceneSettingsOf rig{pm, engine};
    SceneSettingViewModel& settings = rig.settings;
    settings.scene = pm.context().insert<TessaroScene>();
    EditCalendarTriggerViewModel editor;
    // The last function supplies the hour a new trigger starts at: 14 here, which is why the first
    // row reads "14:00" below.
    CalendarTriggeringViewModel model{
        {settings, editor, [&] { return &pm.context(); }, [] { return 14; }}};
    int opened = 0;
    CalendarTriggeringTableViewController list(
        model, {.openEditor = [&] { ++opened; }, .dismiss = nullptr});
    list.resize(400, 500);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    // One add goes through the button and two through the method directly; each must open the
    // editor once, giving 3.
    QTest::mouseClick(list.addButton, Qt::LeftButton);
    list.addCalendarTrigger();
    list.addCalendarTrigger();
    EXPECT_EQ(opened, 3);
    ASSERT_EQ(list.tableView->count(), 3);
    EXPECT_EQ(list.cellAt(0)->dateLabel->text(), "14:00  Every day");
    // The label of a newly added trigger holds one space, so a comparison with an empty string
    // would fail.
    EXPECT_EQ(list.cellAt(0)->dateRangeLabel->text(), " ");
    auto* first = settings.scene->calendarTriggers()[0];
    auto* last = settings.scene->calendarTriggers()[2];
    EXPECT_EQ(editor.calendarTrigger, last);
    // The middle trigger is loaded into the editor so that deleting the first one can be seen to
    // leave the editor's trigger alone, although its row moves from 1 to 0.
    list.selectRow(1);
    auto* held = editor.calendarTrigger;
    EXPECT_EQ(held, settings.scene->calendarTriggers()[1]);

    // The delete question for the first row; Delete removes it from the store.
    const QRect row0 = list.tableView->visualItemRect(list.tableView->item(0));
    // visualItemRect answers in viewport coordinates while contextMenuAt is given a point of the
    // table itself; the two differ by the table's frame.
    const QPoint inRow = list.tableView->viewport()->mapTo(list.tableView, row0.center());
    // The question is returned while still open, without waiting for an answer, so the test can
    // inspect it and press its button.
    QMessageBox* alert = list.contextMenuAt(inRow);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "");
    EXPECT_EQ(alert->windowTitle(), "Delete this calendar trigger");
    const auto buttons = alert->buttons();
    ASSERT_EQ(buttons.size(), 2);
    QPushButton* remove = nullptr;
    for (auto* b : buttons)
        if (b->text() == "Delete") remove = qobject_cast<QPushButton*>(b);
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_EQ(list.tableView->count(), 2);
    EXPECT_EQ(settings.scene->calendarTriggers(),
              (std::vector<TessaroCalendarTrigger*>{held, last}));
    // This reads the object through a pointer taken before the deletion, so the context has to
    // keep a deleted trigger allocated at least this long.
    EXPECT_TRUE(first->isDeleted());
    EXPECT_EQ(editor.calendarTrigger, held);
    // Below every row: nothing.
    EXPECT_EQ(list.contextMenuAt(QPoint(10, 490)), nullptr);
}

TEST(YearListTest, ElevenYearsFromTheCurrentOne) {
    QtTestApplication::shared();
    CalendarRig::OwnCalendar own;
    CalendarViewModel& calendar = own.calendar;
    calendar.triggerSource = [] { return std::vector<CalendarViewModel::SceneTriggers>{}; };
    int shut = 0;
    SelectYearCalendarViewController years(calendar, 2031, [&](QWidget*) { ++shut; });
    ASSERT_EQ(years.count(), 11);
    EXPECT_EQ(years.item(0)->text(), "2031");
    EXPECT_EQ(years.item(10)->text(), "2041");
    ASSERT_TRUE(years.cell(0) && years.cell(10));
    EXPECT_EQ(years.cell(0)->yearLabel->text(), "2031");
    EXPECT_EQ(years.cell(10)->yearLabel->text(), "2041");
    // A month other than 1 is set first; otherwise the reset to 1 that comes with choosing a year
    // would not show.
    calendar.currentMonth = 6;
    // Row n stands for the first year plus n: 2031 + 2 = 2033.
    years.selectRow(2);
    EXPECT_EQ(calendar.currentYear, 2033);
    EXPECT_EQ(calendar.currentMonth, 1);
    EXPECT_EQ(shut, 1);
    // A click on a row's cell chooses that row.
    years.resize(390, 600);
    years.show();
    // The click is sent to the viewport because that is the widget whose coordinates
    // visualItemRect uses. Row 4 gives 2031 + 4 = 2035, and the close callback must run exactly
    // once more.
    QTest::mouseClick(years.viewport(), Qt::LeftButton, {},
                      years.visualItemRect(years.item(4)).center());
    EXPECT_EQ(calendar.currentYear, 2035);
    EXPECT_EQ(shut, 2);
}

// The trigger list opens the editor on the same stack, the editor's day row
// the day-rule screen; the year list sets the shared calendar's year.
TEST(CalendarSeguesTest, ScreensOpenOverTheSharedModels) {
    QtTestApplication::shared();
    StoreTest::TempFolder dir;
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);  // before the shared store is first made
    auto& pm = PlendraTest::appModels().store;
    pm.createProject("Hall");
    // The list adds to the scene held by the shared settings, so that scene has to be in place
    // before the segue is performed.
    SceneSettingViewModel::shared().scene = pm.context().insert<TessaroScene>();
    QWidget window;
    NavigationStack stack(&window);
    Presenter presenter(&stack, &window);
    installCalendarSegues(presenter, PlendraTest::appModels());
    window.show();

    auto* triggers = qobject_cast<NavigationStack*>(
        presenter.perform(QStringLiteral("CalendarTriggeringSegue"), &window));
    ASSERT_NE(triggers, nullptr);
    auto* list = qobject_cast<CalendarTriggeringTableViewController*>(triggers->top());
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->addButton, Qt::LeftButton);
    EXPECT_EQ(SceneSettingViewModel::shared().scene->calendarTriggers().size(), 1u);
    ASSERT_EQ(triggers->count(), 2);
    // The editor is searched for below the top page, not cast from it: the pushed page is a
    // wrapper that also holds the back button.
    auto* editor = triggers->top()->findChild<EditCalendarTriggerViewController*>();
    ASSERT_NE(editor, nullptr);
    emit editor->dateCell->clicked();
    ASSERT_EQ(triggers->count(), 3);
    EXPECT_NE(triggers->top()->findChild<SelectionDateCalendarTableViewController*>(), nullptr);
    triggers->top()->findChild<QPushButton*>(QStringLiteral("backButton"))->click();
    EXPECT_EQ(triggers->count(), 2);
    // Back on the list, its Cancel closes it; the added trigger stays with the scene.
    triggers->top()->findChild<QPushButton*>(QStringLiteral("backButton"))->click();
    ASSERT_EQ(triggers->top(), list);
    // Closing may destroy the stack or only hide it. The QPointer turns null in the first case, so
    // the check below accepts both without touching a dead widget.
    QPointer<QWidget> shown(triggers);
    QTest::mouseClick(list->cancelButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(presenter.presented(), nullptr);
    EXPECT_TRUE(!shown || !shown->isVisible());
    EXPECT_EQ(SceneSettingViewModel::shared().scene->calendarTriggers().size(), 1u);

    auto* years = qobject_cast<SelectYearCalendarViewController*>(
        presenter.perform(QStringLiteral("SelectYearCalendarSegue"), &window));
    ASSERT_NE(years, nullptr);
    years->selectRow(1);
    // The segue picks the first year itself, so the expectation is relative to firstYear, not a
    // fixed number.
    EXPECT_EQ(CalendarViewModel::shared().currentYear, years->firstYear + 1);

    // The scene settings' calendar row opens the same list.
    QWidget other;
    NavigationStack otherStack(&other);
    Presenter scenes(&otherStack, &other);
    installSceneSegues(scenes, PlendraTest::appModels());
    other.show();
    auto& settings = SceneSettingViewModel::shared();
    settings.areaIndex = 0;
    settings.sceneIndex = 0;
    auto* sceneScreen = qobject_cast<SceneSettingsViewController*>(
        scenes.perform(QStringLiteral("SceneSettingSegue"), nullptr));
    ASSERT_NE(sceneScreen, nullptr);
    auto* table = sceneScreen->settingsTable();
    ASSERT_EQ(table->count(), 4);
    // The calendar row is the last of the four, index 3; its signal is emitted directly, so no
    // layout or mouse position matters.
    emit table->itemClicked(table->item(3));
    ASSERT_TRUE(scenes.presented());
    auto* opened = qobject_cast<NavigationStack*>(scenes.presented());
    ASSERT_NE(opened, nullptr);
    auto* shownList = qobject_cast<CalendarTriggeringTableViewController*>(opened->top());
    ASSERT_NE(shownList, nullptr);
    // The single row is the trigger added through the first presenter; both presenters work on the
    // same shared scene.
    EXPECT_EQ(shownList->tableView->count(), 1);
    scenes.unwind();
}

}  // namespace
