/*
 * Drives the scene settings screen, the scene and area pickers and the phone's options bar with
 * clicks and keys, then checks the outcome in the view models, in the objects ProjectManager holds
 * and in the store file read by SQL. The fixture makes a project of three scenes in a temporary
 * folder, and open() points the shared settings model at one of them before showing a screen over
 * it. Edits wait in the model or in the store's context until Save, so several tests compare
 * names, triggers or rows before and after the screen closes.
 */
#include "Scenes/Views/SceneSettingsViewController.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "../../Selection/SceneSettingsRig.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "SceneViewsApp.h"
#include "Scenes/SceneOptionsViewModelPhone.h"
#include "Scenes/Views/SceneAreaTableViewController.h"
#include "Scenes/Views/SceneOptionsViewControllerPhone.h"
#include "Scenes/Views/SceneTableViewController.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroCalendarTrigger.h"
#include "Store/TessaroScene.h"
#include "Timeline/CalendarTriggeringViewModel.h"

// fontconfig keeps its caches until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

using namespace Plendra;

namespace {

// Members are built in this order and destroyed in reverse, and the order matters: the application
// has to exist before any widget, the folder before pm, and pm before the engine and the rig made
// from it. selection and model are references into rig and live as long as it does.
class SceneScreens : public ::testing::Test {
protected:
    QApplication& app = SceneViewsTest::application();
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    SelectionRig::SceneSettingsOf rig{pm, engine};
    SceneSelectionViewModel& selection = rig.selection;
    SceneSettingViewModel& model = rig.settings;
    // A snapshot of pointers: scenes added later, or those of another area, are not in it until it
    // is assigned again.
    std::vector<TessaroScene*> scenes;
    // Counts runs of the screens' closing callback over a whole test, so a second screen closed
    // brings it to 2.
    int dismissed = 0;

    // The new project brings one scene of its own, renamed here, so A, B and C stand at indexes 0,
    // 1 and 2.
    void SetUp() override {
        SceneViewsTest::application();
        pm.createProject("Hall");
        pm.currentScene->setName("A");
        pm.addScene("B");
        pm.addScene("C");
        scenes = pm.scenesOfCurrentArea();
    }
    // The model is shared by every screen of a test, so each call points it at its scene anew
    // before the screen is built. `index` must lie within scenes, and `area` is the index of the
    // area they were taken from. The caller owns the screen, whose callback captures the fixture
    // and so must not outlive it.
    std::unique_ptr<SceneSettingsViewController> open(size_t index, bool fromPlayWrite = false,
                                                      int64_t area = 0) {
        model.areaIndex = area;
        model.scene = scenes[index];
        model.sceneIndex = int64_t(index);
        // Raised here so that a test can see the closing screen lower it again.
        model.sceneScettingIsShow = true;
        auto screen =
            std::make_unique<SceneSettingsViewController>(SceneSettingsViewController::Links{
                model, pm, fromPlayWrite, nullptr, [this](QWidget*) { ++dismissed; }});
        screen->show();
        return screen;
    }
    // Item views take the mouse on their viewport, and visualItemRect() answers in the viewport's
    // coordinates. The row has to exist and be in view, or the click misses it.
    void clickRow(QListWidget* list, int row) {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Goes by the store's path, not by pm's objects, so it shows what was saved and not what is
    // pending. The answer is text with a newline after each row, hence "1\n" for a count of one.
    std::string sql(const std::string& q) { return StoreTest::sql(pm.storePath(), q); }
};

TEST_F(SceneScreens, ValueListsOfferTheirValues) {
    auto screen = open(1);
    struct Case {
        int row;
        int count;
        const char* first;
        const char* second;
        const char* last;
    };
    // The loop list is "Infinite" and then 1 to 99, which makes 100. The jump list leaves out the
    // scene being edited: for B it is "None", A and C, which makes 3.
    const Case cases[] = {{1, 100, "Infinite", "1", "99"},
                          {2, 264, "Not Set", "Port1", "Address255"},
                          {3, 3, "None", "A", "C"}};
    for (const auto& c : cases) {
        // The case rows count the name as entry 0, as sceneSettingCellList does, while the table
        // begins after it: case row 1 is table row 0.
        clickRow(screen->settingsTable(), c.row - 1);
        ASSERT_TRUE(screen->valueListShown()) << c.row;
        auto* values = screen->valueList();
        ASSERT_EQ(values->count(), c.count);
        EXPECT_EQ(values->item(0)->text(), c.first);
        EXPECT_EQ(values->item(1)->text(), c.second);
        EXPECT_EQ(values->item(c.count - 1)->text(), c.last);
        // Picking a value closes the list, so the next case starts from the settings again. In the
        // first case it also sets the loop to "1", which keeps the jump row open to the click of
        // the last case.
        clickRow(values, 1);
        EXPECT_FALSE(screen->valueListShown());
    }
}

// A loop of 0 is the "Infinite" entry. A scene that never ends has nothing to jump to, so its jump
// row is masked and a click on it opens no list.
TEST_F(SceneScreens, EndlessLoopMasksTheJumpRow) {
    scenes[1]->setLoop(0);
    auto screen = open(1);
    EXPECT_TRUE(screen->jumpRowMasked());
    clickRow(screen->settingsTable(), 2);
    EXPECT_FALSE(screen->valueListShown());
    clickRow(screen->settingsTable(), 0);
    // Index and loop count agree in this list, so index 3 is a loop of 3. The mask goes at once,
    // without a Save.
    clickRow(screen->valueList(), 3);
    EXPECT_FALSE(screen->jumpRowMasked());
}

// The same edit is made twice, once ended by Cancel and once by Save. Return only carries the text
// into the model's cell list; the scene object and the stored row keep "B" until Save.
TEST_F(SceneScreens, NameReachesTheStoreOnlyOnSave) {
    {
        auto screen = open(1);
        // Editing is granted every time, not every other time.
        for (int i = 0; i < 3; ++i) {
            screen->nameField()->setFocus();
            QTest::keyClick(screen->nameField(), Qt::Key_End);
        }
        screen->nameField()->selectAll();
        QTest::keyClicks(screen->nameField(), "Renamed");
        QTest::keyClick(screen->nameField(), Qt::Key_Return);
        EXPECT_EQ(model.sceneSettingCellList[0].settingValue, "Renamed");
        QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(model.sceneScettingIsShow);
        EXPECT_EQ(dismissed, 1);
    }
    // The object in memory and the row in the file are checked apart, since a name could reach the
    // one without the other.
    EXPECT_EQ(scenes[1]->name().value_or(""), "B");
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroScene WHERE name = 'B'"), "1\n");
    {
        auto screen = open(1);
        screen->nameField()->setText("Kept");
        QTest::keyClick(screen->nameField(), Qt::Key_Return);
        QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    }
    EXPECT_EQ(sql("SELECT name FROM TessaroScene WHERE name = 'Kept'"), "Kept\n");
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok\n");
}

// Every change the trigger editors make lives in the store until Save: Cancel after editing,
// deleting and adding triggers gives the scene back its triggers as stored, in their order,
// also once the store is read again.
TEST_F(SceneScreens, CancelGivesTheSceneItsStoredTriggersBack) {
    // Times are milliseconds of the day: hour 7 is 25200000 and hour 19 is 68400000. The second
    // trigger also repeats every 1800000, half an hour, so that there is a repetition to switch
    // off and get back.
    TessaroScene* scene = scenes[1];
    for (int hour : {7, 19}) {
        auto* t = pm.context().insert<TessaroCalendarTrigger>();
        t->setTriggerTime(int64_t(hour) * 3600000);
        t->setDayType(2);
        t->setDayParam1(4);
        scene->addCalendarTriggersObject(t);
    }
    scene->calendarTriggers()[1]->setRepeatingTimeInterval(1800000);
    scene->calendarTriggers()[1]->setRepeatingStopTime(0);
    pm.saveContext();
    // Copies the pointers, so the later comparison asks for the very same objects in the same
    // order, not just for equal values.
    const std::vector<TessaroCalendarTrigger*> stored = scene->calendarTriggers();
    const std::string query =
        "SELECT triggerTime, triggerTimeType, dayType, dayParam1, dayParam2, startMonth, "
        "startDayOfMonth, repeatingTimeInterval, repeatingStopTime FROM TessaroCalendarTrigger "
        "ORDER BY triggerTime";
    // Taken after saveContext() and before the first edit. Ordering by triggerTime keeps the text
    // comparable whatever order the rows lie in.
    const std::string before = sql(query);

    auto screen = open(1);
    EditCalendarTriggerViewModel editor;
    CalendarTriggeringViewModel list{
        {model, editor, [&] { return &pm.context(); }, [] { return 14; }}};
    // Selecting a row hands its trigger to the shared editor, so the editor calls that follow
    // change stored[0] until row 1 is selected.
    list.selectCalendarTrigger(0);
    ASSERT_EQ(editor.calendarTrigger, stored[0]);
    editor.selectTimeType(2, -1800000, true);
    editor.selectDayType(1);
    editor.switchDateRange(true);
    editor.changeDateRange(2, std::nullopt, 4, std::nullopt);
    editor.switchRepeating(true);
    list.selectCalendarTrigger(1);
    editor.switchRepeating(false);
    editor.changeTriggerTime(5, TimeProperty::HOURS, false);
    // One deleted and one created leave two again, so the count alone could not tell these
    // triggers from the stored ones.
    ASSERT_TRUE(list.deleteCalendarTrigger(0));
    ASSERT_NE(list.createCalendarTrigger(), nullptr);
    ASSERT_EQ(scene->calendarTriggers().size(), 2u);

    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    // Nothing may stay pending after Cancel, or the next saveContext(), from whatever screen,
    // would write the dropped edits.
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_EQ(scene->calendarTriggers(), stored);
    EXPECT_EQ(stored[0]->triggerTime(), 7 * 3600000);
    EXPECT_EQ(stored[0]->dayType(), 2);
    // This trigger never had a start month; the date range edit gave it one, so Cancel must bring
    // back the absence of a value, not a zero.
    EXPECT_FALSE(stored[0]->startMonth().has_value());
    EXPECT_EQ(stored[1]->repeatingTimeInterval(), 1800000);
    EXPECT_EQ(sql(query), before);
    // What the scene holds once the store is read again.
    pm.saveContext();
    // A second context reads the file afresh and shares no objects with pm, so triggers put right
    // only in memory would show here.
    auto reopened = ObjectContext::open(pm.storePath());
    ASSERT_NE(reopened.context, nullptr) << reopened.error;
    EXPECT_EQ(reopened.context->fetchAll<TessaroCalendarTrigger>()->size(), 2u);
    EXPECT_EQ(sql(query), before);
}

// The screen may go (its window closed with the app) while the name field has the focus and
// typed text: the field's last end of editing, as it goes, reaches no screen half destroyed,
// and the name typed was never saved.
TEST_F(SceneScreens, AScreenGoingWhileTheNameIsTypedEndsQuietly) {
    auto screen = open(1);
    // A widget gets the keyboard focus only in an active window, so the window has to be exposed
    // and activated before the name field can hold it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    screen->activateWindow();
    screen->nameField()->setFocus();
    screen->nameField()->selectAll();
    QTest::keyClicks(screen->nameField(), "Typed");
    ASSERT_TRUE(screen->nameField()->hasFocus());
    QTest::keyClick(screen->nameField(), Qt::Key_Return);
    // Return ended the first edit. Typing once more leaves the field in the middle of a second one
    // when the screen is destroyed.
    screen->nameField()->setFocus();
    QTest::keyClicks(screen->nameField(), "Again");
    screen.reset();
    EXPECT_EQ(scenes[1]->name().value_or(""), "B");
}

// The alert's Cancel and Ok are both tried on scene C, then an area with a single scene shows when
// deleting is not offered.
TEST_F(SceneScreens, DeleteAsksFirstAndTheLastSceneStays) {
    auto screen = open(2);
    QTest::mouseClick(screen->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(screen->deleteAlert());
    EXPECT_EQ(screen->deleteAlert()->text(), "Delete Scene");
    // Cancel keeps the scene.
    for (auto* b : screen->deleteAlert()->buttons())
        if (b->text() == "Cancel") b->click();
    // Lets work the alert's answer has deferred run before the scenes are counted.
    SceneViewsTest::settle();
    EXPECT_EQ(pm.scenesOfCurrentArea().size(), 3u);
    QTest::mouseClick(screen->deleteButton(), Qt::LeftButton);
    for (auto* b : screen->deleteAlert()->buttons())
        if (b->text() == "Ok") b->click();
    SceneViewsTest::settle();
    EXPECT_EQ(pm.scenesOfCurrentArea().size(), 2u);
    // Still 1 after two alerts: the answer Cancel closed the alert but not the settings.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok\n");

    // An area of one scene: delete disabled, jump list only "None"; from play/write: no button.
    pm.addArea("Stage", 1);
    pm.selectArea(1);
    // open() takes its scene from this vector, which still held the first area's scenes.
    scenes = pm.scenesOfCurrentArea();
    ASSERT_EQ(scenes.size(), 1u);
    auto single = open(0, false, 1);
    EXPECT_FALSE(single->deleteButton()->isEnabled());
    EXPECT_EQ(model.sceneNameList, std::vector<std::string>{"None"});
    auto fromPlayWrite = open(0, true, 1);
    EXPECT_TRUE(fromPlayWrite->deleteButton()->isHidden());
}

// A cloud copy taken while a scene's settings are open opens another project: Save and Delete
// then leave its scenes as they are (the place of the scene shown names another there), and the
// screen closes saying so.
TEST_F(SceneScreens, SaveAndDeleteAfterTheProjectWasReplacedDoNothingAndSaySo) {
    // Looks through all widgets, since the message need not be a child of the screen that closed.
    // Each box counted is closed and the events are run, so that the next call counts new ones
    // alone.
    const auto told = [] {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w);
                box && box->informativeText().contains("nothing was done")) {
                ++n;
                box->close();
            }
        SceneViewsTest::settle();
        return n;
    };
    const auto names = [this] {
        std::vector<std::string> out;
        for (auto* scene : pm.scenesOfCurrentArea()) out.push_back(scene->name().value_or(""));
        return out;
    };
    // "Scene 1" is the scene createProject() makes itself; X and Y are added after it.
    const std::vector<std::string> copy{"Scene 1", "X", "Y"};
    {
        auto screen = open(1);
        // The project changes under the open screen: index 1 was B and is now X, so a Save going
        // by index would rename X.
        pm.createProject("Cloud copy");
        pm.addScene("X");
        pm.addScene("Y");
        screen->nameField()->setText("Renamed");
        QTest::keyClick(screen->nameField(), Qt::Key_Return);
        QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(model.sceneScettingIsShow);
        EXPECT_EQ(told(), 1);
    }
    EXPECT_EQ(names(), copy);
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroScene WHERE name = 'Renamed'"), "0\n");
    {
        auto screen = open(2);
        // Here the project is opened anew under the screen. The alert still comes up, but even its
        // Ok must delete nothing.
        pm.openSelectedProject();
        QTest::mouseClick(screen->deleteButton(), Qt::LeftButton);
        ASSERT_TRUE(screen->deleteAlert());
        for (auto* b : screen->deleteAlert()->buttons())
            if (b->text() == "Ok") b->click();
        SceneViewsTest::settle();
        EXPECT_EQ(dismissed, 2);
        EXPECT_EQ(told(), 1);
    }
    EXPECT_EQ(names(), copy);
    // Both projects share one store: three scenes of "Hall" and three of "Cloud copy".
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroScene"), "6\n");
}

// The picker has one row more than there are scenes, and choosing that last row adds a scene and
// makes it current. Rows are 44 high: 3 scenes and the extra row give 4 * 44 = 176.
TEST_F(SceneScreens, ScenePickerSizesAndAddsAScene) {
    int timeline = 0;
    SceneTableViewController picker({selection, pm, [&] { ++timeline; }, nullptr, nullptr});
    EXPECT_EQ(picker.count(), 4);
    EXPECT_EQ(picker.sizeHint(), QSize(180, 176));
    picker.chooseRow(3);
    ASSERT_EQ(pm.scenesOfCurrentArea().size(), 4u);
    EXPECT_EQ(pm.scenesOfCurrentArea()[3]->name().value_or(""), "Scene 4");
    EXPECT_EQ(pm.currentScene, pm.scenesOfCurrentArea()[3]);
    EXPECT_EQ(timeline, 1);
    for (int i = 0; i < 16; ++i) pm.addScene("S");
    SceneTableViewController tall({selection, pm, nullptr, nullptr, nullptr});
    // 20 scenes and the extra row would need 21 * 44 = 924; the height stops at 660, which is 15
    // rows.
    EXPECT_EQ(tall.sizeHint().height(), 660);
}

// The area picker has no extra row: one area is 44 high, two are 88. Its width grows with the
// longest name but does not fall below 180.
TEST_F(SceneScreens, AreaPickerWidthColoursAndChoice) {
    SceneAreaTableViewController narrow({selection, pm, nullptr, nullptr});
    EXPECT_EQ(narrow.sizeHint(), QSize(180, 44));
    pm.addArea("TenLetters", 1);
    pm.currentAreas.back()->setColor(13 + 2);  // wraps round the table
    SceneAreaTableViewController wide({selection, pm, nullptr, nullptr});
    EXPECT_EQ(wide.sizeHint(), QSize(236, 88));
    // Ten characters, each an emoji of two UTF-16 units: as wide as ten letters.
    std::string emoji;
    // Ten characters are twenty QChars here, so a width reckoned from QString's length would come
    // out too large.
    for (int i = 0; i < 10; ++i) emoji += "\U0001F3B8";
    pm.currentAreas.back()->setName(emoji);
    SceneAreaTableViewController emojiWide({selection, pm, nullptr, nullptr});
    EXPECT_EQ(emojiWide.sizeHint(), QSize(236, 88));
    // The table has 13 colours, so 15 wraps to 15 - 13 = 2.
    EXPECT_EQ(SceneAreaTableViewController::areaColour(15),
              SceneAreaTableViewController::areaColour(2));
    // Choosing an area also moves the current scene to that area's first one.
    wide.chooseRow(0);
    EXPECT_EQ(pm.currentArea, pm.currentAreas[0]);
    EXPECT_EQ(pm.currentScene, pm.scenesOfCurrentArea()[0]);
}

// The pickers' rows cut a long name with an ellipsis: two names alike up to their last
// character would read the same, so each row's tooltip tells its name whole.
TEST_F(SceneScreens, PickerRowsOfLongNamesAlikeToTheEndTellThemWhole) {
    const std::string stem = "Evening show over the north wing, second part, variant ";
    for (const char* last : {"A", "B"}) pm.addScene(stem + last);
    SceneTableViewController scenes({selection, pm, nullptr, nullptr, nullptr});
    // The number of areas so far is the index just past the last, so A and B are appended in that
    // order.
    for (const char* last : {"A", "B"}) pm.addArea(stem + last, int64_t(pm.currentAreas.size()));
    SceneAreaTableViewController areas({selection, pm, nullptr, nullptr});
    for (QListWidget* list :
         {static_cast<QListWidget*>(&scenes), static_cast<QListWidget*>(&areas)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        QStringList tips;
        // The stem picks out the two long names and passes over the other rows; the tooltips must
        // then come in the order the names were added.
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->text().startsWith(QString::fromStdString(stem)))
                tips << list->item(r)->toolTip();
        EXPECT_EQ(tips, (QStringList{QString::fromStdString(stem + "A"),
                                     QString::fromStdString(stem + "B")}));
    }
}

// Needs no project, so it runs without the fixture. Assigning a model field directly tells nobody;
// the setters run the callback that changes the button. The bar does not take the name over when
// it is built either, which is why "Early" never shows.
TEST(SceneOptionsPhone, ButtonsChangeAtTheNextCallbackOnly) {
    SceneViewsTest::application();
    SceneOptionsViewModelPhone model;
    EXPECT_EQ(model.sceneName, "Scene 1");
    EXPECT_EQ(model.areaName, "Global");
    model.sceneName = "Early";
    std::vector<QPushButton*> opened;
    auto open = [&](QPushButton* button) { opened.push_back(button); };
    SceneOptionsViewControllerPhone bar(model, {.openScenePicker = open, .openAreaPicker = open});
    const QString before = bar.sceneSelector()->text();
    EXPECT_NE(before, "Early");
    model.setAreaName("Stage");
    model.setSceneName("Night");
    EXPECT_EQ(bar.areaSelector()->text(), "Stage");
    EXPECT_EQ(bar.sceneSelector()->text(), "Night");
    // Each button opens its picker beside itself.
    bar.sceneSelector()->click();
    bar.areaSelector()->click();
    // Both links share one function, so the recorded pointers prove that each button passed
    // itself.
    EXPECT_EQ(opened, (std::vector<QPushButton*>{bar.sceneSelector(), bar.areaSelector()}));
}

}  // namespace
