#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <functional>

#include "../../Store/StoreTestSupport.h"
#include "CanvasApp.h"
#include "Controls/Views/TessaroSlider.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/Views/EditParameterEffectPopoverViewController.h"
#include "EffectEditors/Views/EffectSelectionViewController.h"
#include "EffectEditors/Views/EffectSelectionViewControllerPhone.h"
#include "Effects/EditCalendarTriggerViewModel.h"
#include "Effects/SceneSettingViewModel.h"
#include "Patch/Views/FixturePropertiesPopover.h"
#include "Shell/Views/PopoverWidget.h"
#include "Store/StoreEntities.h"
#include "Timeline/Views/EditCalendarTimeCell.h"
#include "Timeline/Views/EditCalendarTriggerViewController.h"
#include "ViewsApp.h"
#include "support/PanelLayout.h"

using namespace Plendra;

namespace {

struct Size {
    const char* name;
    bool phone;
    QSize size;
};
const Size kTablet{"tablet", false, {1280, 800}}, kPhone{"phone", true, {390, 844}};

struct App : ShellTest::CanvasApp {
    App(const Size& size, bool openCanvas = true)
        : CanvasApp(ShellViewsTest::application(), size.phone, size.size, openCanvas) {}
    QWidget* window() const { return app->window(); }
    // A number the store's file answers, read with the sqlite3 tool.
    long stored(const std::string& query) {
        store().saveContext();
        const std::string answer = StoreTest::sql(store().storePath(), query);
        try {
            return std::stol(answer);
        } catch (...) {
            ADD_FAILURE() << query << ": " << answer;
            return -1;
        }
    }
};

QRect globalRect(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

// What is wrong with a shown popover, modal or alert: it must lie inside the window, hold
// something, and show each of its controls whole inside itself with its text uncut.
std::vector<std::string> misfits(QWidget* shown, QWidget* window) {
    std::vector<std::string> found;
    if (!shown || !shown->isVisible()) return {"nothing is shown"};
    const QRect area = globalRect(window), r = globalRect(shown);
    auto text = [](const QRect& q) {
        return std::to_string(q.x()) + "," + std::to_string(q.y()) + " " +
               std::to_string(q.width()) + "x" + std::to_string(q.height());
    };
    if (!area.contains(r)) found.push_back("lies at " + text(r) + " outside " + text(area));
    if (r.width() < 60 || r.height() < 40) found.push_back("is nearly empty: " + text(r));
    for (QWidget* c : shown->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(shown) || c->isWindow()) continue;
        bool scrolled = false;
        for (QWidget* p = c->parentWidget(); p && p != shown; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p)) scrolled = true;
        if (scrolled) continue;
        if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLabel*>(c) &&
            !qobject_cast<QLineEdit*>(c) && !qobject_cast<TessaroSlider*>(c) &&
            !qobject_cast<QAbstractScrollArea*>(c))
            continue;
        const QRect cr(c->mapTo(shown, QPoint(0, 0)), c->size());
        if (cr.isEmpty() || !shown->rect().contains(cr))
            found.push_back(PanelLayout::nameOf(c).toStdString() + " at " + text(cr) +
                            " is not whole inside " + text(shown->rect()));
    }
    for (const auto& cut : PanelLayout::cutTexts(shown)) found.push_back(cut);
    return found;
}

void expectFits(QWidget* shown, QWidget* window, const char* what) {
    for (const auto& m : misfits(shown, window)) ADD_FAILURE() << what << ": " << m;
}

// The popup on top, as the user sees it.
PopoverWidget* topPopover() {
    return qobject_cast<PopoverWidget*>(QApplication::activePopupWidget());
}

template <class T>
T* shownChild(QWidget* in) {
    if (!in) return nullptr;
    for (T* c : in->findChildren<T*>())
        if (c->isVisible()) return c;
    return nullptr;
}

// The visible top-level window of that class: a modal, an alert.
template <class T>
T* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<PopoverWidget*>(w))
            if (T* t = shownChild<T>(w); t && t->isWindow()) return t;
    return nullptr;
}

// Drags a slider's thumb all the way to one end, as a finger would.
void slideToEnd(TessaroSlider* slider, bool right) {
    const auto thumb = slider->thumbRect();
    const QPoint from(int(thumb.center().x), slider->height() / 2);
    const QPoint to(right ? slider->width() + 40 : -40, from.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i) QTest::mouseMove(slider, from + (to - from) * i / 8);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
    ShellTest::CanvasApp::settle();
}

// The scene settings' calendar row opens the trigger list; its add button the editor of a
// new trigger, whose hour field opens the slider popover. Each fits the window, and the hour
// slid to either end is the stored hour.
// The shared store is made once in a process: each size is a test of its own (ctest runs
// each in a process of its own).
struct WindowFit : ::testing::TestWithParam<Size> {};
std::string sizeName(const ::testing::TestParamInfo<Size>& info) { return info.param.name; }

TEST_P(WindowFit, ATriggersHourIsSetInItsPopoverAndStored) {
    {
        App s(GetParam());
        s.menu(2);
        s.click(s.canvas->settingDesignViewButton);
        auto* settings = topPopover();
        expectFits(settings, s.window(), "scene settings");
        auto* rows = shownChild<QListWidget>(settings);
        ASSERT_TRUE(rows);
        s.click(rows->viewport(), rows->visualItemRect(rows->item(rows->count() - 1)).center());
        auto* triggers = s.presenter().presented();
        ASSERT_TRUE(triggers && triggers->objectName() == "calendarTriggerStack");
        expectFits(triggers, s.window(), "trigger list");
        s.click(triggers->findChild<QWidget*>("addCalendarTrigger"));
        auto* editor = shownChild<EditCalendarTriggerViewController>(triggers);
        ASSERT_TRUE(editor);
        expectFits(triggers, s.window(), "trigger editor");
        // Each time type reads whole.
        QTabBar* types = editor->timeCell->timeSegmentedControl;
        for (int i = 0; i < types->count(); ++i) {
            const QRect tab = types->tabRect(i);
            EXPECT_TRUE(types->rect().contains(tab) &&
                        globalRect(s.window())
                            .contains(QRect(types->mapToGlobal(tab.topLeft()), tab.size())))
                << types->tabText(i).toStdString() << " is cut";
            EXPECT_GE(tab.width(), QFontMetrics(types->font()).horizontalAdvance(types->tabText(i)))
                << types->tabText(i).toStdString() << " is elided";
        }
        TessaroCalendarTrigger* trigger = EditCalendarTriggerViewModel::shared().calendarTrigger;
        ASSERT_TRUE(trigger);
        s.click(editor->timeCell->hoursButton);
        auto* hour = topPopover();
        expectFits(hour, s.window(), "hour popover");
        auto* slider = shownChild<TessaroSliderView>(hour);
        ASSERT_TRUE(slider);
        // The project's only trigger.
        const std::string query = "SELECT triggerTime FROM TessaroCalendarTrigger";
        for (const auto& [right, hours] : {std::pair{false, 0L}, std::pair{true, 23L}}) {
            slideToEnd(slider->slider(), right);
            EXPECT_EQ(editor->timeCell->hoursButton->text(), QString::asprintf("%02ld", hours));
            EXPECT_EQ(s.stored(query) / 3'600'000, hours);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFit, ::testing::Values(kTablet, kPhone), sizeName);

}  // namespace
