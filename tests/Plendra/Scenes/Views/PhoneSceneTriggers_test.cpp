#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include "../../Shell/OwnProcess.h"
#include "../../Shell/Views/CanvasApp.h"
#include "SceneViewsApp.h"
#include "Scenes/Views/SceneSettingsViewController.h"
#include "Store/TessaroScene.h"
#include "Timeline/Views/CalendarTriggeringTableViewController.h"
#include "Timeline/Views/EditCalendarTriggerViewController.h"

using namespace Plendra;

namespace {

// The program in the phone layout at a phone's size, a project open on its canvas.
struct PhoneApp : ShellTest::CanvasApp {
    PhoneApp() : CanvasApp(SceneViewsTest::application(), true, {390, 844}) {}
    // A click as the window system gives it, so that an open popup sees it first.
    void tap(QWidget* w, QPoint at = {}) {
        ASSERT_TRUE(w && w->isVisible()) << (w ? w->objectName().toStdString() : "none");
        QWidget* window = w->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          w->mapTo(window, at.isNull() ? w->rect().center() : at));
        settle();
    }
    // The visible button of that object name or text.
    QPushButton* button(const QString& nameOrText) {
        for (auto* b : app->window()->findChildren<QPushButton*>())
            if (b->isVisible() && (b->objectName() == nameOrText || b->text() == nameOrText))
                return b;
        return nullptr;
    }
    template <class T>
    T* shown() {
        for (T* w : app->window()->findChildren<T*>())
            if (w->isVisible()) return w;
        return nullptr;
    }
};

// How the settings are left once the trigger was added.
enum class Leave { Save, TapOutside };

// The settings' calendar row stacks the trigger list over the settings, which come back
// when it closes; a trigger added there is saved with the scene's settings, and goes with
// them when a tap outside closes them unsaved. `openSettings` opens the scene's settings as
// the user does.
void addTriggerFromTheSettings(const std::function<void(PhoneApp&)>& openSettings,
                               Leave leave = Leave::Save) {
    PhoneApp a;
    ASSERT_TRUE(a.canvas);
    TessaroScene* scene = a.store().currentScene;
    ASSERT_TRUE(scene);
    openSettings(a);
    QPointer<SceneSettingsViewController> settings = a.shown<SceneSettingsViewController>();
    ASSERT_TRUE(settings) << "the scene's settings do not open";
    QListWidget* rows = settings->settingsTable();
    QListWidgetItem* calendarRow = nullptr;
    for (int r = 0; r < rows->count(); ++r)
        if (rows->item(r)->text().startsWith(QStringLiteral("Calendar")))
            calendarRow = rows->item(r);
    ASSERT_TRUE(calendarRow);
    a.tap(rows->viewport(), rows->visualItemRect(calendarRow).center());

    QPointer<CalendarTriggeringTableViewController> list =
        a.shown<CalendarTriggeringTableViewController>();
    ASSERT_TRUE(list) << "the calendar row opens no trigger list";
    ASSERT_TRUE(settings) << "the settings closed under the list";
    a.tap(list->addButton);
    ASSERT_TRUE(a.shown<EditCalendarTriggerViewController>());
    a.tap(a.button(QStringLiteral("backButton")));
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(list->tableView->count(), 1);
    a.tap(list->cancelButton);
    EXPECT_FALSE(a.shown<CalendarTriggeringTableViewController>());
    ASSERT_TRUE(settings) << "the list took the settings with it";
    EXPECT_TRUE(settings->isVisible());

    if (leave == Leave::Save) {
        a.tap(settings->saveButton());
    } else {
        // Beside the settings, on the window's own top edge.
        a.tap(a.app->window(), {a.app->window()->width() / 2, 2});
    }
    EXPECT_FALSE(a.shown<SceneSettingsViewController>());
    const size_t kept = leave == Leave::Save ? 1 : 0;
    EXPECT_EQ(scene->calendarTriggers().size(), kept);
    // Whatever is saved next stores no trigger the settings did not keep.
    a.store().saveContext();
    EXPECT_EQ(StoreTest::sql(a.store().storePath(), "SELECT count(*) FROM TessaroCalendarTrigger"),
              std::to_string(kept) + "\n");
}

void openFromAPlayAndWriteRow(PhoneApp& a) {
    a.menu(3);
    a.tap(a.button(QStringLiteral("settingsButton")));
    a.tap(a.button(QStringLiteral("Edit Scene")));
}

// Each in a process of its own (OWN_PROCESS_TEST): the store is made once in a process.
OWN_PROCESS_TEST(PhoneSceneTriggers, FromAPlayAndWriteRowAreSaved) {
    addTriggerFromTheSettings(openFromAPlayAndWriteRow);
}

// There a tap outside closes the settings, as their Cancel does: nothing of them is kept.
OWN_PROCESS_TEST(PhoneSceneTriggers, FromAPlayAndWriteRowGoWithATapOutside) {
    addTriggerFromTheSettings(openFromAPlayAndWriteRow, Leave::TapOutside);
}

OWN_PROCESS_TEST(PhoneSceneTriggers, FromTheDesignScreenAreSaved) {
    addTriggerFromTheSettings([](PhoneApp& a) {
        a.menu(2);
        a.tap(a.canvas->settingDesignViewButton);
    });
}

}  // namespace
