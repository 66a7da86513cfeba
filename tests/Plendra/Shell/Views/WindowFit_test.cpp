#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <set>

#include "../../Store/StoreTestSupport.h"
#include "../OwnProcess.h"
#include "Canvas/Views/PlayWriteViewControllerBase.h"
#include "Canvas/Views/PlayWriteViewControllerPhone.h"
#include "CanvasApp.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/EffectTimeFields.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSlider.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/Views/EffectColorViewController.h"
#include "EffectEditors/Views/EffectEditDirectionCell.h"
#include "EffectEditors/Views/EffectEditDirectionCellPhone.h"
#include "EffectEditors/Views/EffectEditorViewController.h"
#include "EffectEditors/Views/EffectParameterEditorViewController.h"
#include "EffectEditors/Views/EffectParameterPageCell.h"
#include "EffectEditors/Views/EffectSelectionViewController.h"
#include "EffectEditors/Views/EffectSelectionViewControllerPhone.h"
#include "EffectEditors/Views/EffectSwitchCell.h"
#include "EffectEditors/Views/EffectSwitchCellPhone.h"
#include "EffectEditors/Views/EffectTitleReusableView.h"
#include "Ground/EffectType.h"
#include "HardwareLink/Views/PlayWriteSceneCell.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Scenes/Views/AreaSelectorViewController.h"
#include "Scenes/Views/EditScenePopoverViewController.h"
#include "Scenes/Views/LayerSelectorViewController.h"
#include "Scenes/Views/WizardCells.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Store/StoreEntities.h"
#include "Timeline/Views/CalendarPicker.h"
#include "Timeline/Views/EditCalendarDateCell.h"
#include "Timeline/Views/EditCalendarDateRangeCell.h"
#include "Timeline/Views/EditCalendarRepeatingTimeCell.h"
#include "Timeline/Views/EditCalendarTimeCell.h"
#include "Timeline/Views/EditCalendarTriggerViewController.h"
#include "Timeline/Views/SelectionDateCalendarTableViewController.h"
#include "Timeline/Views/SelectionDateHeaderCell.h"
#include "Timeline/Views/SelectionDatePickerCell.h"
#include "Timeline/Views/SelectionDateTwoPickerCell.h"
#include "ViewsApp.h"
#include "support/PanelLayout.h"
#include "support/QtWaitAssert.h"

using namespace Plendra;

namespace {

struct Size {
    const char* name;
    bool phone;
    QSize size;
};
void PrintTo(const Size& size, std::ostream* out) { *out << size.name; }
// The desktop shows the tablet's screens in its larger window.
const Size kTablet{"tablet", false, {1280, 800}}, kPhone{"phone", true, {390, 844}},
    kDesktop{"desktop", false, {1600, 1000}};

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
    // Some screens carry no meta-object of their own.
    for (QWidget* w : in->findChildren<QWidget*>())
        if (T* c = dynamic_cast<T*>(w); c && c->isVisible()) return c;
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

// The shared store is made once in a process: each size is a test of its own (each in a
// process of its own: OWN_PROCESS_TEST_P).
struct WindowFit : ::testing::TestWithParam<Size> {};
std::string sizeName(const ::testing::TestParamInfo<Size>& info) { return info.param.name; }

// The design screen's scene settings, open; their rows.
QListWidget* openSceneSettings(App& s) {
    s.menu(2);
    s.click(s.canvas->settingDesignViewButton);
    expectFits(topPopover(), s.window(), "scene settings");
    return shownChild<QListWidget>(topPopover());
}

// The scene settings' calendar row opens the trigger list; its add button the editor of a
// new trigger, whose hour field opens the slider popover. Each fits the window, and the hour
// slid to either end is the stored hour.
OWN_PROCESS_TEST_P(WindowFit, ATriggersHourIsSetInItsPopoverAndStored) {
    {
        App s(param);
        auto* rows = openSceneSettings(s);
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
        // The date range and repeat rows, off and then on: each row's parts apart, and a row
        // on as tall as its parts.
        auto rowsApart = [&](const char* when) {
            for (QWidget* row : {static_cast<QWidget*>(editor->dateRangeCell),
                                 static_cast<QWidget*>(editor->repeatingCell)}) {
                EXPECT_GE(row->height(), 60) << when;
                for (const auto& o : PanelLayout::overlaps(row, {}))
                    ADD_FAILURE() << when << ": " << o;
            }
        };
        rowsApart("off");
        s.click(editor->repeatingCell->switchView,
                QPoint(8, editor->repeatingCell->switchView->height() / 2));
        EXPECT_EQ(s.stored("SELECT count(*) FROM TessaroCalendarTrigger WHERE repeatingStopTime "
                           "IS NOT NULL"),
                  1);
        rowsApart("repeat on");
        s.click(editor->repeatingCell->switchView,
                QPoint(8, editor->repeatingCell->switchView->height() / 2));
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
        hour->close();
        s.settle();
        // The day rules: each rule reads whole, and the chosen one's check mark shows inside
        // the window.
        s.click(editor->dateCell);
        auto* days = shownChild<SelectionDateCalendarTableViewController>(triggers);
        ASSERT_TRUE(days);
        expectFits(triggers, s.window(), "day rules");
        for (int rule : {2, 0}) {
            SCOPED_TRACE(rule);
            s.click(days->headers[size_t(rule)]);
            EXPECT_EQ(s.stored("SELECT dayType FROM TessaroCalendarTrigger"), rule);
            for (int k = 0; k < 4; ++k) {
                QLabel* check = days->headers[size_t(k)]->checkImageView;
                EXPECT_EQ(check->isVisible(), k == rule);
                if (k == rule) {
                    EXPECT_TRUE(globalRect(triggers).contains(globalRect(check)))
                        << "the check mark is off the window";
                }
            }
        }
        // The pickers' cells report to the screen, which stores each row at once: a week day,
        // then a span's last day.
        s.click(days->headers[2]);
        EXPECT_EQ(days->everyWeekCell->delegate, days);
        auto pick = [&](CalendarPicker* picker, int row) {
            QComboBox* box = picker->component(0);
            EXPECT_EQ(box->count(), 7);
            box->setCurrentIndex(row);
            emit box->activated(row);
        };
        pick(days->everyWeekPicker, 3);
        EXPECT_EQ(s.stored("SELECT dayParam1 FROM TessaroCalendarTrigger"), 3);
        s.click(days->headers[3]);
        EXPECT_EQ(days->twoPickerCell->delegate, days);
        EXPECT_TRUE(days->twoPickerCell->isVisible());
        pick(days->secondPickerView, 4);
        EXPECT_EQ(s.stored("SELECT dayParam2 FROM TessaroCalendarTrigger"), 4);
    }
}

}  // namespace

namespace {

constexpr const char* kFixtures = "SELECT count(*) FROM TessaroFixture";
constexpr const char* kSceneLayers = "SELECT count(*) FROM TessaroLayer WHERE scene IS NOT NULL";

// One colour fixture through the fixtures screen's add screen, which fits the window.
void addColourFixture(App& s) {
    s.menu(1);
    const long before = s.stored(kFixtures);
    s.click(s.canvas->addColourButton);
    auto* add = topPopover();
    expectFits(add, s.window(), "add-fixture screen");
    ASSERT_TRUE(add);
    s.click(add->findChild<QWidget*>("addButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.stored(kFixtures) > before; }, 5000));
    s.settle();
}

// The design screen's chooser, open.
EffectSelectionViewController* openChooser(App& s) {
    s.menu(2);
    s.click(s.canvas->addEffectButton);
    auto* chooser = shownChild<EffectSelectionViewController>(topPopover());
    expectFits(topPopover(), s.window(), "effect chooser");
    return chooser;
}

// A fixture added and selected, the chooser's dynamic effect `row` chosen (0 Rainbow, 1 Chaser,
// as the phone's section lists them): its editor.
EffectEditorViewController* openDynamicEffectEditor(App& s, int row) {
    addColourFixture(s);
    s.canvas->selectAllFixtures();
    auto* chooser = openChooser(s);
    if (!chooser) return nullptr;
    if (auto* phone = dynamic_cast<EffectSelectionViewControllerPhone*>(chooser))
        s.click(phone->cellAt(1, row));
    else
        s.click(row == 0 ? chooser->rainbowButton : chooser->chaserButton);
    return shownChild<EffectEditorViewController>(s.top());
}
EffectEditorViewController* openRainbowEditor(App& s) { return openDynamicEffectEditor(s, 0); }

// Every fixture selected, their properties opened and Delete tapped: the question it asks.
QMessageBox* askToDeleteFixtures(App& s) {
    s.menu(1);
    s.canvas->selectAllFixtures();  // what the select-all control does
    s.settle();
    s.click(s.canvas->fixtureOptionButton);
    QWidget* properties = topPopover();
    expectFits(properties, s.window(), "fixture properties");
    if (!properties) return nullptr;
    // The tablet's popover has its delete button, the phone's edit screen its Delete.
    QWidget* remove = properties->findChild<QWidget*>("deleteButton");
    if (!remove || !remove->isVisible())
        for (auto* b : properties->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().contains("Delete")) remove = b;
    s.click(remove);
    (void)QTest::qWaitFor([] { return shownWindow<QMessageBox>() != nullptr; }, 10000);
    return shownWindow<QMessageBox>();
}

OWN_PROCESS_TEST_P(WindowFit, DeleteFixturesAsksAndOnlyOkDeletesThemFromTheStore) {
    App s(param);
    addColourFixture(s);
    const long added = s.stored(kFixtures);
    ASSERT_GT(added, 0);
    for (const char* answer : {"Cancel", "Ok"}) {
        SCOPED_TRACE(answer);
        auto* alert = askToDeleteFixtures(s);
        ASSERT_TRUE(alert) << "no alert";
        EXPECT_EQ(alert->text(), "Delete Fixtures");
        expectFits(alert, s.window(), "delete alert");
        QAbstractButton* chosen = nullptr;
        for (auto* b : alert->buttons())
            if (b->text() == answer) chosen = b;
        ASSERT_TRUE(chosen);
        const QPointer<QMessageBox> shown = alert;
        s.click(chosen);
        WAIT_ASSERT_WITH_TIMEOUT(!shown || !shown->isVisible(), 10000);
        s.settle();
        WAIT_ASSERT_EQ_WITH_TIMEOUT(s.stored(kFixtures), std::string(answer) == "Ok" ? 0 : added,
                                    10000);
        while (s.presenter().presented() && s.presenter().unwind()) {
        }
    }
}

// The window turned and turned back while the Delete Fixtures question is up: the question
// stays centred on the window as it now is, and still answers.
OWN_PROCESS_TEST_P(WindowFit, AQuestionUpAsTheWindowTurnsStaysCentredOnIt) {
    App s(param);
    addColourFixture(s);
    const QPointer<QMessageBox> alert = askToDeleteFixtures(s);
    ASSERT_TRUE(alert) << "no alert";
    for (const QSize turned : {param.size.transposed(), param.size}) {
        s.window()->resize(turned);
        s.settle();
        ASSERT_TRUE(alert && alert->isVisible()) << turned.width() << "x" << turned.height();
        const QPoint off = alert->frameGeometry().center() - globalRect(s.window()).center();
        EXPECT_LE(std::abs(off.x()), 1) << turned.width() << "x" << turned.height();
        EXPECT_LE(std::abs(off.y()), 1) << turned.width() << "x" << turned.height();
        expectFits(alert, s.window(), "delete alert");
    }
    QAbstractButton* ok = nullptr;
    for (auto* b : alert->buttons())
        if (b->text() == "Ok") ok = b;
    ASSERT_TRUE(ok);
    s.click(ok);
    WAIT_ASSERT_WITH_TIMEOUT(!alert || !alert->isVisible(), 10000);
    s.settle();
    WAIT_ASSERT_EQ_WITH_TIMEOUT(s.stored(kFixtures), 0, 10000);
}

// The window turned and turned back while the scene's trigger sheets are up: the trigger list,
// then the editor with its hour popover open, stay inside the window as it now is, centred
// on it, and the popover beside its field.
OWN_PROCESS_TEST_P(WindowFit, TheTriggerSheetsStayInsideTheWindowAsItTurns) {
    App s(param);
    auto* rows = openSceneSettings(s);
    ASSERT_TRUE(rows);
    s.click(rows->viewport(), rows->visualItemRect(rows->item(rows->count() - 1)).center());
    const QPointer<QWidget> triggers = s.presenter().presented();
    ASSERT_TRUE(triggers && triggers->objectName() == "calendarTriggerStack");
    const auto turnAndBack = [&](const char* what, QWidget* popover, QWidget* field) {
        for (const QSize turned : {param.size.transposed(), param.size}) {
            SCOPED_TRACE(std::string(what) + " at " + std::to_string(turned.width()));
            s.window()->resize(turned);
            s.settle();
            ASSERT_TRUE(triggers && triggers->isVisible());
            // The popover's controls lie in the sheet's children too: with it open, the sheet
            // is only held inside the window.
            if (popover)
                EXPECT_TRUE(globalRect(s.window()).contains(globalRect(triggers)));
            else
                expectFits(triggers, s.window(), what);
            const QPoint off = globalRect(triggers).center() - globalRect(s.window()).center();
            EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
            if (!popover) continue;
            ASSERT_TRUE(popover->isVisible());
            expectFits(popover, s.window(), "hour popover");
            // Beside its field: the popover's edge where the field ends, as it opened.
            const QRect f = globalRect(field), p = globalRect(popover);
            EXPECT_TRUE(p.intersects(f.adjusted(-f.width(), 0, f.width(), 30)))
                << p.x() << "," << p.y() << " for the field at " << f.x() << "," << f.y();
        }
    };
    turnAndBack("trigger list", nullptr, nullptr);
    s.click(triggers->findChild<QWidget*>("addCalendarTrigger"));
    auto* editor = shownChild<EditCalendarTriggerViewController>(triggers);
    ASSERT_TRUE(editor);
    s.click(editor->timeCell->hoursButton);
    turnAndBack("trigger editor", topPopover(), editor->timeCell->hoursButton);
}

// "Favorite" in the editor keeps a copy; the chooser offers it again (the tablet through its
// Favorites button and list, the phone in its favourites section) and a tap puts it in the
// scene as a new layer.
OWN_PROCESS_TEST_P(WindowFit, AFavouriteIsOfferedAgainByTheChooser) {
    App s(param);
    addColourFixture(s);
    s.canvas->selectAllFixtures();
    auto* chooser = openChooser(s);
    ASSERT_TRUE(chooser);
    if (auto* phone = dynamic_cast<EffectSelectionViewControllerPhone*>(chooser)) {
        EXPECT_EQ(phone->numberOfItems(3), 0);
        s.click(phone->cellAt(1, 0));
    } else {
        EXPECT_TRUE(chooser->favoriteButton->isVisible());
        EXPECT_FALSE(chooser->favoriteButton->isEnabled()) << "no favourite yet";
        s.click(chooser->rainbowButton);
    }
    auto* editor = shownChild<EffectEditorViewController>(s.top());
    ASSERT_TRUE(editor);
    s.click(editor->favoriteButton);
    s.click(editor->saveButton);
    EXPECT_EQ(s.stored(kSceneLayers), 1);
    s.canvas->selectAllFixtures();
    chooser = openChooser(s);
    ASSERT_TRUE(chooser);
    if (auto* phone = dynamic_cast<EffectSelectionViewControllerPhone*>(chooser)) {
        ASSERT_EQ(phone->numberOfItems(3), 1);
        EXPECT_EQ(phone->header(3)->headerTitle->text(), "Favorite Effects");
        QWidget* favourite = phone->cellAt(3, 0);
        ASSERT_TRUE(favourite);
        expectFits(topPopover(), s.window(), "chooser with a favourite");
        s.click(favourite);
    } else {
        ASSERT_TRUE(chooser->favoriteButton->isEnabled());
        s.click(chooser->favoriteButton);
        auto* list = shownChild<QAbstractItemView>(topPopover());
        expectFits(topPopover(), s.window(), "favourite list");
        ASSERT_TRUE(list);
        s.click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    }
    EXPECT_EQ(s.stored(kSceneLayers), 2);
}

// Every effect of the phone's chooser is a cell whole inside the window; a tap makes a layer
// of that effect.
OWN_PROCESS_TEST(WindowFitPhone, TheChooserShowsEveryEffectInsideTheWindow) {
    App s(kPhone);
    addColourFixture(s);
    s.canvas->selectAllFixtures();
    auto* chooser = dynamic_cast<EffectSelectionViewControllerPhone*>(openChooser(s));
    ASSERT_TRUE(chooser);
    const QRect window = globalRect(s.window());
    QStringList names;
    for (int section = 0; section < 3; ++section)
        for (int row = 0; row < chooser->numberOfItems(section); ++row) {
            QWidget* cell = chooser->cellAt(section, row);
            ASSERT_TRUE(cell);
            const QString name = cell->findChild<QLabel*>("effectName")->text();
            names << name;
            EXPECT_TRUE(cell->isVisible() && window.contains(globalRect(cell)))
                << name.toStdString() << " lies outside the window";
        }
    EXPECT_EQ(names, (QStringList{"Basic", "Rainbow", "Chaser", "Sparkler", "Curve", "Sweep",
                                  "Burst", "Butterfly", "Knightrider", "Random Fill", "Graph",
                                  "Bouncing", "Fire"}));
    s.click(chooser->cellAt(1, 2));  // Sparkler
    EXPECT_EQ(s.stored("SELECT type FROM TessaroLayer WHERE scene IS NOT NULL"),
              long(EffectType::SPARKLER));
    EXPECT_TRUE(shownChild<EffectEditorViewController>(s.top()));
}

// On a phone on its side the chooser's sections are taller than the window: they scroll, and
// the last effect is reached and chosen.
OWN_PROCESS_TEST(WindowFitPhone, TheChooserScrollsOnAPhoneOnItsSide) {
    App s(Size{"phone on its side", true, kPhone.size.transposed()});
    addColourFixture(s);
    s.canvas->selectAllFixtures();
    auto* chooser = dynamic_cast<EffectSelectionViewControllerPhone*>(openChooser(s));
    ASSERT_TRUE(chooser);
    expectFits(topPopover(), s.window(), "chooser");
    auto* scroll = chooser->findChild<QScrollArea*>("collectionScroll");
    ASSERT_TRUE(scroll);
    const int last = chooser->numberOfItems(2) - 1;
    QWidget* cell = chooser->cellAt(2, last);
    ASSERT_TRUE(cell);
    scroll->ensureWidgetVisible(cell);
    s.settle();
    const QRect shown(cell->mapTo(scroll->viewport(), QPoint(0, 0)), cell->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
    s.click(cell);
    EXPECT_EQ(s.stored("SELECT count(*) FROM TessaroLayer WHERE scene IS NOT NULL"), 1);
    EXPECT_TRUE(shownChild<EffectEditorViewController>(s.top()));
}

// A colour step's Delete and Mix popover opens inside the phone's window, not above it.
OWN_PROCESS_TEST(WindowFitPhone, AColourStepsPopoverOpensInsideTheWindow) {
    App s(kPhone);
    auto* editor = openRainbowEditor(s);
    ASSERT_TRUE(editor);
    EffectColorViewController* colours = editor->colorPage;
    ASSERT_TRUE(colours && colours->itemCount() > 1);
    colours->didSelectItem(0);  // what a tap on the first step does
    s.settle();
    expectFits(topPopover(), s.window(), "colour step popover");
}

// "Play & Write" chosen in the side menu over the project list opens the last project's
// canvas on its play-and-write screen, with its menu button; over an empty list nothing opens.
OWN_PROCESS_TEST_P(WindowFit, PlayAndWriteChosenOnTheProjectListOpensTheCanvas) {
    App s(param, false);
    s.menu(3);
    EXPECT_EQ(s.app->window()->navigation()->count(), 1) << "no project, no canvas";
    s.store().createProject("Hall");
    s.store().createProject("Foyer");
    s.menu(3);
    auto* canvas = dynamic_cast<FixtureArrangerViewController*>(s.top());
    ASSERT_TRUE(canvas) << "no canvas";
    ASSERT_TRUE(s.store().currentProject);
    EXPECT_EQ(s.store().currentProject->name(), "Foyer") << "the newest project opens";
    for (const auto& m : PanelLayout::unreachable(s.window(), {"menuButton", "writeAllButton"}))
        ADD_FAILURE() << m << " is not visible inside the window";
    auto* panel = canvas->findChild<QWidget*>("playAndWriteContainer");
    EXPECT_TRUE(panel && panel->isVisible() && panel->layout() && panel->layout()->count() == 1);
    EXPECT_TRUE(canvas->findChild<QWidget*>("paintedFixturesView")->isVisible());
    // The menu's first row leads back to the list.
    s.menu(0);
    EXPECT_EQ(s.app->window()->navigation()->count(), 1);
}

// The design screen's add-group button is drawn where it is clicked (not dark on the dark
// canvas), and a click with fixtures selected makes a group whose name reads whole.
OWN_PROCESS_TEST_P(WindowFit, TheGroupButtonShowsAndMakesAGroup) {
    App s(param);
    addColourFixture(s);
    addColourFixture(s);
    ASSERT_GE(s.stored(kFixtures), 2);
    s.menu(2);
    auto* add = s.canvas->findChild<QWidget*>("addGroupButton");
    ASSERT_TRUE(add);
    ASSERT_TRUE(PanelLayout::unreachable(s.window(), {"addGroupButton"}).empty())
        << "the add-group button is not inside the window";
    const QImage drawn = add->grab().toImage();
    int light = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(drawn.pixel(x, y)) > 160) ++light;
    EXPECT_GT(light, drawn.width() * drawn.height() / 3) << "the button does not show";
    s.canvas->selectAllFixtures();
    s.settle();
    s.click(add);
    EXPECT_EQ(s.stored("SELECT count(*) FROM TessaroGroup"), 1);
    auto* bar = s.canvas->findChild<QWidget*>("FixtureGroupViewController");
    ASSERT_TRUE(bar);
    int groups = 0;
    for (auto* b : bar->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text().startsWith("Group ")) {
            ++groups;
            EXPECT_TRUE(globalRect(s.window()).contains(globalRect(b)));
        }
    EXPECT_EQ(groups, 1);
    for (const auto& cut : PanelLayout::cutTexts(bar)) ADD_FAILURE() << cut;
}

// The phone's layer list is a popover under its button, not a list over the canvas: it lies
// inside the window, notes "No effects in this scene" over an empty scene only, and closes
// once a layer is chosen.
OWN_PROCESS_TEST(WindowFitPhone, TheLayerListIsAPopoverNotingOnlyAnEmptyScene) {
    App s(kPhone);
    addColourFixture(s);
    s.canvas->selectAllFixtures();
    s.menu(2);
    EXPECT_FALSE(shownChild<LayerSelectorViewController>(s.canvas))
        << "a layer list lies over the canvas";
    auto* open = s.canvas->findChild<QAbstractButton*>("layerListButton");
    ASSERT_TRUE(open && open->isVisible());
    EXPECT_TRUE(globalRect(s.window()).contains(globalRect(open)));
    auto* note = qobject_cast<QLabel*>(s.canvas->findChild<QWidget*>("noEffectsLabel"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), "No effects in this scene");
    EXPECT_EQ(s.stored(kSceneLayers), 0);
    s.click(open);
    ASSERT_TRUE(topPopover()) << "the button opens no layer list";
    expectFits(topPopover(), s.window(), "empty layer list");
    EXPECT_TRUE(note->isVisible()) << "an empty scene shows no note";
    topPopover()->close();
    s.settle();
    auto* chooser = dynamic_cast<EffectSelectionViewControllerPhone*>(openChooser(s));
    ASSERT_TRUE(chooser);
    s.click(chooser->cellAt(1, 0));
    auto* editor = shownChild<EffectEditorViewController>(s.top());
    ASSERT_TRUE(editor);
    s.click(editor->saveButton);
    EXPECT_EQ(s.stored(kSceneLayers), 1);
    ASSERT_TRUE(open->isVisible());
    s.click(open);
    auto* list = shownChild<LayerSelectorViewController>(topPopover());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->fixtureArrangerViewController.data(), s.canvas) << "its sheet's presenter";
    expectFits(topPopover(), s.window(), "layer list");
    EXPECT_EQ(globalRect(topPopover()).topRight(), globalRect(open).bottomRight() + QPoint(0, 5))
        << "the list is not just under its button's right end";
    EXPECT_TRUE(note->isHidden()) << "the note shows over a scene with a layer";
    QTableWidget* rows = list->layerTableView();
    ASSERT_EQ(rows->rowCount(), 1);
    s.click(rows->viewport(), rows->visualItemRect(rows->item(0, 0)).center());
    EXPECT_FALSE(topPopover()) << "choosing a layer left the list open";
}

// The scene settings show each value the scene's settings hold at one right edge, whole.
OWN_PROCESS_TEST_P(WindowFit, TheSceneSettingsValuesLineUpAndAreTheStoredOnes) {
    App s(param);
    auto* rows = openSceneSettings(s);
    ASSERT_TRUE(rows);
    const auto& cells = SceneSettingViewModel::shared().sceneSettingCellList;
    std::set<int> rightEdges;
    int values = 0;
    for (int r = 0; r < rows->count(); ++r) {
        auto* value = qobject_cast<QLabel*>(rows->itemWidget(rows->item(r)));
        if (!value) continue;
        ++values;
        ASSERT_LT(size_t(r + 1), cells.size());
        EXPECT_EQ(value->text().toStdString(), cells[size_t(r + 1)].settingValue);
        EXPECT_TRUE(value->isVisible());
        rightEdges.insert(value->mapTo(rows, value->rect().topRight()).x());
        const int room = value->contentsRect().width() -
                         QFontMetrics(rows->font()).horizontalAdvance(rows->item(r)->text());
        EXPECT_GE(room, QFontMetrics(value->font()).horizontalAdvance(value->text()))
            << value->text().toStdString() << " runs into its title";
    }
    EXPECT_GE(values, 3);
    EXPECT_EQ(rightEdges.size(), 1u) << "the values do not line up";
}

// The area list beside the fixtures screen (on the phone in the popover its button opens)
// shows its area row whole above its add row.
OWN_PROCESS_TEST_P(WindowFit, TheAreaListShowsItsRowsWhole) {
    App s(param);
    s.menu(1);
    QWidget* areas = s.canvas->findChild<QWidget*>("areaContainerView");
    ASSERT_TRUE(areas && areas->isVisible());
    if (param.phone) {
        s.click(s.canvas->findChild<QWidget*>("areaListButton"));
        areas = topPopover();
        ASSERT_TRUE(areas);
    }
    auto* rows = shownChild<QListWidget>(areas);
    ASSERT_TRUE(rows && rows->count() == 1);
    const QRect row = rows->visualItemRect(rows->item(0));
    EXPECT_TRUE(rows->viewport()->rect().contains(row))
        << "the area row is cut: " << row.height() << " of " << rows->viewport()->height();
    EXPECT_EQ(rows->itemWidget(rows->item(0))->width(), rows->viewport()->width())
        << "the area row does not take the list's width";
    for (const auto& m : PanelLayout::unreachable(s.window(), {"areaContainerView"}))
        ADD_FAILURE() << m << " is not inside the window";
    for (auto* b : areas->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == "+") {
            EXPECT_TRUE(areas->rect().contains(QRect(b->mapTo(areas, QPoint(0, 0)), b->size())))
                << "the add row is cut";
        }
}

// The phone's area list is a popover opened by its button, not a list over the canvas: it lies
// inside the window with its rows whole, grows with an added area, closes once an area is
// chosen (which becomes the current one), and leaves the canvas's taps to the canvas.
OWN_PROCESS_TEST(WindowFitPhone, TheAreaListIsAPopoverThatLeavesTheCanvasItsTaps) {
    App s(kPhone);
    s.menu(1);
    auto* areas = s.canvas->findChild<QWidget*>("areaContainerView");
    ASSERT_TRUE(areas);
    EXPECT_FALSE(shownChild<QListWidget>(s.canvas)) << "an area list lies over the canvas";
    auto* open = s.canvas->findChild<QAbstractButton*>("areaListButton");
    ASSERT_TRUE(open && open->isVisible());
    EXPECT_TRUE(globalRect(s.window()).contains(globalRect(open)));
    EXPECT_LE(areas->height(), 60) << "the area container is more than its button";
    s.click(open);
    PopoverWidget* popover = topPopover();
    auto* rows = shownChild<QListWidget>(popover);
    ASSERT_TRUE(rows) << "the button opens no area list";
    auto* list = shownChild<AreaSelectorViewController>(popover);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->fixtureArrangerViewController.data(), s.canvas) << "its sheet's presenter";
    expectFits(popover, s.window(), "area list");
    EXPECT_FALSE(globalRect(popover).intersects(globalRect(open))) << "the list covers its button";
    EXPECT_EQ(globalRect(popover).topRight(), globalRect(open).bottomRight() + QPoint(0, 5))
        << "the list is not just under its button's right end";
    EXPECT_FALSE(rows->horizontalScrollBar()->isVisible()) << "the area rows scroll sideways";
    ASSERT_EQ(rows->count(), 1);
    EXPECT_TRUE(rows->viewport()->rect().contains(rows->visualItemRect(rows->item(0))));
    const int before = popover->height();
    QAbstractButton* add = nullptr;
    for (auto* b : popover->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == "+") add = b;
    ASSERT_TRUE(add);
    s.click(add);
    EXPECT_EQ(s.stored("SELECT count(*) FROM TessaroArea"), 2);
    ASSERT_EQ(topPopover(), popover) << "adding an area closed the list";
    ASSERT_EQ(rows->count(), 2);
    EXPECT_GT(popover->height(), before) << "the popover did not grow with its rows";
    expectFits(popover, s.window(), "area list of two");
    for (int r = 0; r < 2; ++r)
        EXPECT_TRUE(rows->viewport()->rect().contains(rows->visualItemRect(rows->item(r))))
            << "row " << r << " is cut";
    const QPoint row = rows->visualItemRect(rows->item(1)).center();
    const QPoint listMiddle = globalRect(popover).center();
    s.click(rows->viewport(), row);
    EXPECT_FALSE(topPopover()) << "choosing an area left the list open";
    ASSERT_TRUE(ProjectManager::shared().currentArea);
    s.store().saveContext();
    const QString added = QString::fromStdString(StoreTest::sql(
        s.store().storePath(), "SELECT name FROM TessaroArea ORDER BY id DESC LIMIT 1"));
    EXPECT_EQ(ProjectManager::shared().currentArea->name().value_or(""),
              added.trimmed().toStdString());
    // Where the list stood the canvas takes the tap.
    EXPECT_EQ(QApplication::widgetAt(listMiddle), s.canvas->canvas)
        << "something over the canvas takes its taps";
    // Opened again, the list still holds both areas.
    s.click(open);
    rows = shownChild<QListWidget>(topPopover());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->count(), 2);
    topPopover()->close();
    s.settle();
}

// The scene wizard's tiles wrap into the panel's width (no sideways scrolling), and the
// minimap of a project with a fixture leaves the wizard uncovered, also once the window has
// been laid out again while the wizard shows.
OWN_PROCESS_TEST_P(WindowFit, TheWizardsTilesFitItsPanel) {
    App s(param);
    addColourFixture(s);
    s.menu(2);
    s.click(s.canvas->wizardButton);
    auto* wizard = s.canvas->findChild<QWidget*>("wizardContainer");
    ASSERT_TRUE(wizard && wizard->isVisible());
    int tiles = 0;
    for (auto* scroll : wizard->findChildren<QScrollArea*>()) {
        if (!scroll->isVisible()) continue;
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "the tiles scroll sideways";
        const QRect view(scroll->viewport()->mapTo(wizard, QPoint(0, 0)),
                         scroll->viewport()->size());
        for (QWidget* tile : scroll->widget()->findChildren<WizardLayerCell*>()) {
            if (!tile->isVisible()) continue;
            ++tiles;
            const QRect r(tile->mapTo(wizard, QPoint(0, 0)), tile->size());
            EXPECT_TRUE(r.left() >= view.left() && r.right() <= view.right())
                << "a tile is cut at the side";
            EXPECT_GE(r.width(), 150) << "a squeezed tile";
        }
    }
    EXPECT_GT(tiles, 0);
    auto* mini = s.canvas->findChild<QWidget*>("miniView");
    ASSERT_TRUE(mini);
    const auto expectUncovered = [&](const char* when) {
        ASSERT_TRUE(mini->isVisible()) << when << ": no minimap";
        const QRect common = globalRect(mini) & globalRect(wizard);
        EXPECT_TRUE(common.isEmpty()) << when << ": the minimap covers " << common.height()
                                      << " of the " << wizard->height() << "-point wizard";
    };
    expectUncovered("opened");
    const QSize size = s.window()->size();
    s.window()->resize(size + QSize(1, 0));
    s.settle();
    expectUncovered("laid out again");
    s.window()->resize(size);
    s.settle();
    for (const auto& cut : PanelLayout::cutTexts(wizard)) ADD_FAILURE() << cut;
}

// A Rainbow's percentages as the editor's parameter page edits them: the tablet through the
// slider popover each row opens, the phone through the row's own slider. The popover fits the
// window and holds its slider; the row shows the value the layer stores.
OWN_PROCESS_TEST_P(WindowFit, AnEffectsPercentagesAreSetAndStored) {
    App s(param);
    auto* editor = openRainbowEditor(s);
    ASSERT_TRUE(editor);
    // The middle segment: the parameters.
    s.click(editor->toggleView,
            QPoint(editor->toggleView->width() / 2, editor->toggleView->height() / 2));
    ASSERT_TRUE(editor->parameterView->isVisible());
    const struct {
        size_t row;
        const char* column;
    } rows[] = {{0, "fade"}, {1, "phasing"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.column);
        EffectParameterPageCell* cell = editor->parameterPage->cellAt(row.row);
        ASSERT_TRUE(cell);
        // The phone's row holds its slider, the tablet's column none.
        TessaroSliderView* slider = cell->findChild<TessaroSliderView*>("sliderView");
        auto* shown = cell->findChild<QLabel*>("parameterValue");
        const bool inPopover = !slider || !slider->isVisible();
        EXPECT_EQ(inPopover, !param.phone);
        if (inPopover) {
            s.click(cell);
            auto* popover = topPopover();
            expectFits(popover, s.window(), "parameter popover");
            slider = shownChild<TessaroSliderView>(popover);
        }
        ASSERT_TRUE(slider);
        const std::string query =
            std::string("SELECT ") + row.column + " FROM TessaroLayer WHERE scene IS NOT NULL";
        for (const auto& [right, value] : {std::pair{false, 0L}, std::pair{true, 100L}}) {
            slideToEnd(slider->slider(), right);
            EXPECT_EQ(s.stored(query), value);
            if (shown) {
                EXPECT_EQ(shown->text(), QString::number(value) + "%");
            }
        }
        if (auto* popover = topPopover()) popover->close();
        s.settle();
    }
}

// A Rainbow's direction: the tablet's column and the phone's row each have their segments cell,
// and the segment tapped in it is what the layer stores.
OWN_PROCESS_TEST_P(WindowFit, AnEffectsDirectionIsSetInItsSegmentsCellAndStored) {
    App s(param);
    auto* editor = openRainbowEditor(s);
    ASSERT_TRUE(editor);
    s.click(editor->toggleView,
            QPoint(editor->toggleView->width() / 2, editor->toggleView->height() / 2));
    EffectParameterPageCell* cell = editor->parameterPage->cellAt(2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->objectName(), "effectDirectionCell");
    TessaroSegmentedControl* segments = nullptr;
    if (param.phone) {
        auto* row = dynamic_cast<EffectEditDirectionCellPhone*>(cell);
        ASSERT_TRUE(row) << "the phone shows its own row";
        segments = row->directionSegmentedControl;
    } else {
        auto* column = dynamic_cast<EffectEditDirectionCell*>(cell);
        ASSERT_TRUE(column) << "the tablet shows its column";
        EXPECT_EQ(column->parametreName->text(), "Direction");
        segments = column->directionSegmentedControl;
    }
    expectFits(segments, s.window(), "direction segments");
    const std::string query = "SELECT direction FROM TessaroLayer WHERE scene IS NOT NULL";
    for (int segment : {3, 0}) {
        s.click(segments,
                QPoint(segments->width() * (2 * segment + 1) / 8, segments->height() / 2));
        EXPECT_EQ(segments->selectedSegmentIndex(), segment);
        EXPECT_EQ(s.stored(query), segment);
    }
}

// A Chaser's Bounce: the tablet's switch column and the phone's switch row each have their
// cell, and the switch turned in it is what the layer stores.
OWN_PROCESS_TEST_P(WindowFit, AnEffectsSwitchIsTurnedInItsCellAndStored) {
    App s(param);
    auto* editor = openDynamicEffectEditor(s, 1);
    ASSERT_TRUE(editor);
    s.click(editor->toggleView,
            QPoint(editor->toggleView->width() / 2, editor->toggleView->height() / 2));
    EffectParameterPageCell* cell = editor->parameterPage->cellAt(2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->objectName(), "effectSwitchCell");
    QCheckBox* control = nullptr;
    if (param.phone) {
        auto* row = dynamic_cast<EffectSwitchCellPhone*>(cell);
        ASSERT_TRUE(row) << "the phone shows its own row";
        EXPECT_EQ(row->parameterName->text(), "Bounce");
        control = row->switchControl;
    } else {
        auto* column = dynamic_cast<EffectSwitchCell*>(cell);
        ASSERT_TRUE(column) << "the tablet shows its column";
        EXPECT_EQ(column->parametreName->text(), "Bounce");
        control = column->switchControl;
    }
    ASSERT_TRUE(control->isVisible());
    EXPECT_TRUE(globalRect(s.window()).contains(globalRect(control)))
        << "the switch lies in the window";
    const std::string query = "SELECT bounce FROM TessaroLayer WHERE scene IS NOT NULL";
    // A tap near the control's corner: on the phone a finger's room around the small mark.
    for (long on : {1L, 0L}) {
        s.click(control, QPoint(control->width() - 3, control->height() - 3));
        EXPECT_EQ(control->isChecked(), on == 1);
        EXPECT_EQ(s.stored(query), on);
    }
}

// The speed and time page: the time row's hours field opens the slider popover, which fits
// the window; the hours slid to either end are what the layer stores as its length (kept in
// hundredths of a second).
OWN_PROCESS_TEST_P(WindowFit, AnEffectsHoursAreSetInThePopoverAndStored) {
    App s(param);
    auto* editor = openRainbowEditor(s);
    ASSERT_TRUE(editor);
    QWidget* segments = editor->toggleView;
    s.click(segments, QPoint(segments->width() * 5 / 6, segments->height() / 2));
    auto* fields = shownChild<EffectTimeFields>(editor->speedTimeView);
    ASSERT_TRUE(fields);
    s.click(fields->buttons[0]);
    auto* popover = topPopover();
    expectFits(popover, s.window(), "time popover");
    auto* slider = shownChild<TessaroSliderView>(popover);
    ASSERT_TRUE(slider);
    const std::string query =
        "SELECT (endTime - startTime) / 360000 FROM TessaroLayer WHERE scene IS NOT NULL";
    for (const auto& [right, hours] : {std::pair{false, 0L}, std::pair{true, 23L}}) {
        slideToEnd(slider->slider(), right);
        EXPECT_EQ(s.stored(query), hours);
        EXPECT_EQ(fields->values[0]->text(), QString::asprintf("%02ld", hours));
    }
}

// Every popover a control of these screens opens lies inside the window and holds its
// content, at both sizes.
// The controls that open a popover, each reached on its screen (null: not at this size).
struct PopoverControl {
    const char* name;
    std::function<QWidget*(App&)> control;
};
const PopoverControl kPopoverControls[] = {
    {"add mono",
     [](App& s) {
         s.menu(1);
         return s.canvas->addMonoButton;
     }},
    {"add colour",
     [](App& s) {
         s.menu(1);
         return s.canvas->addColourButton;
     }},
    {"add matrix",
     [](App& s) {
         s.menu(1);
         return s.canvas->addMatrixButton;
     }},
    {"add strip",
     [](App& s) {
         s.menu(1);
         return s.canvas->addStripButton;
     }},
    {"add custom",
     [](App& s) {
         s.menu(1);
         return s.canvas->addCustomButton;
     }},
    {"selection mode",
     [](App& s) {
         s.menu(1);
         return s.canvas->selectionModeButton;
     }},
    {"scene picker",
     [](App& s) -> QWidget* {
         s.menu(2);
         return s.canvas->sceneSelector->isVisible() ? s.canvas->sceneSelector : nullptr;
     }},
    {"effect chooser",
     [](App& s) {
         s.menu(2);
         return s.canvas->addEffectButton;
     }},
    {"matrix effects",
     [](App& s) -> QWidget* {
         auto* chooser = openChooser(s);
         return chooser && chooser->matrixButton->isVisible() ? chooser->matrixButton : nullptr;
     }},
    {"scene settings",
     [](App& s) {
         s.menu(2);
         return s.canvas->settingDesignViewButton;
     }},
};

// Opens each popover of kPopoverControls, hands it to `check`, then shuts whatever it opened,
// also a popover that would rather stay.
void eachPopover(App& s, const std::function<void(QWidget* shown, const char* name)>& check) {
    for (const auto& c : kPopoverControls) {
        SCOPED_TRACE(c.name);
        QWidget* control = c.control(s);
        if (!control) continue;
        s.click(control);
        QWidget* shown = topPopover();
        if (!shown) shown = s.presenter().presented();
        check(shown, c.name);
        for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) {
            if (auto* popover = topPopover())
                popover->dismiss();
            else
                QApplication::activePopupWidget()->close();
            s.settle();
        }
        for (int i = 0; i < 5 && s.presenter().presented(); ++i) {
            if (auto* popover = qobject_cast<PopoverWidget*>(s.presenter().presented()))
                popover->dismiss();
            else
                s.presenter().unwind();
            s.settle();
        }
        EXPECT_FALSE(QApplication::activePopupWidget()) << "a popover stays open";
    }
}

OWN_PROCESS_TEST_P(WindowFit, EveryPopoverTheControlsOpenFitsTheWindow) {
    App s(param);
    eachPopover(s, [&s](QWidget* shown, const char* name) { expectFits(shown, s.window(), name); });
}

// The window turned (its sides swapped) and turned back while a popover is open: the
// popover stays open, beside its control, inside the window as it now is.
OWN_PROCESS_TEST_P(WindowFit, APopoverOpenAsTheWindowTurnsStaysInsideIt) {
    App s(param);
    const QSize size = param.size;
    eachPopover(s, [&](QWidget* opened, const char* name) {
        const QPointer<QWidget> shown = opened;
        ASSERT_TRUE(shown);
        for (const QSize turned : {size.transposed(), size}) {
            s.window()->resize(turned);
            s.settle();
            ASSERT_TRUE(shown && shown->isVisible()) << turned.width() << "x" << turned.height();
            expectFits(shown, s.window(), name);
        }
    });
}

// The play and write screen's popovers, each opened by what opens it (false: not at this size),
// and the control whose left edge the box's left middle points at where the box fits beside it
// (null: a place on the screen).
struct PlayWritePopover {
    const char* name;
    std::function<bool(App&, PlayWriteViewControllerBase&)> open;
    std::function<QWidget*(PlayWriteViewControllerBase&)> pointedAt;
};
QWidget* firstRowsSettings(PlayWriteViewControllerBase& screen) {
    auto* row = shownChild<PlayWriteSceneCell>(&screen);
    return row ? row->settingsButton : nullptr;
}
QWidget* areaButton(PlayWriteViewControllerBase& screen) {
    auto* phone = dynamic_cast<PlayWriteViewControllerPhone*>(&screen);
    return phone ? phone->areaButton : nullptr;
}
const PlayWritePopover kPlayWritePopovers[] = {
    {"edit scene",
     [](App& s, PlayWriteViewControllerBase& screen) {
         s.click(firstRowsSettings(screen));
         return true;
     },
     &firstRowsSettings},
    {"scene settings",
     [](App& s, PlayWriteViewControllerBase& screen) {
         s.click(firstRowsSettings(screen));
         auto* edit = shownChild<EditScenePopoverViewController>(topPopover());
         EXPECT_TRUE(edit) << "no edit popover";
         if (edit) s.click(edit->editSceneButton());
         return true;
     },
     nullptr},
    {"writing progress",
     [](App& s, PlayWriteViewControllerBase& screen) {
         screen.presentProgressPopover();  // what a write's start does
         s.settle();
         return true;
     },
     nullptr},
    {"area selection",
     [](App& s, PlayWriteViewControllerBase& screen) {
         if (!areaButton(screen)) return false;
         s.click(areaButton(screen));
         return true;
     },
     &areaButton},
};

// Each play and write popover open as the window turns and turns back follows what it points
// at: it stands inside the window where it opens at the window's new size, and points at its
// control where it fits beside it.
OWN_PROCESS_TEST_P(WindowFit, ThePlayAndWritePopoversFollowTheirAnchorAsTheWindowTurns) {
    App s(param);
    s.menu(3);
    auto* screen = shownChild<PlayWriteViewControllerBase>(s.canvas);
    ASSERT_TRUE(screen) << "no play and write screen";
    ASSERT_TRUE(firstRowsSettings(*screen)) << "no scene row";
    const auto shut = [&s] {
        for (int i = 0; i < 5 && topPopover(); ++i) {
            topPopover()->dismiss();
            s.settle();
        }
    };
    for (const auto& popover : kPlayWritePopovers) {
        SCOPED_TRACE(popover.name);
        if (!popover.open(s, *screen)) continue;
        for (const QSize turned : {param.size.transposed(), param.size}) {
            SCOPED_TRACE(std::to_string(turned.width()) + "x" + std::to_string(turned.height()));
            const QPointer<PopoverWidget> followed = topPopover();
            ASSERT_TRUE(followed);
            s.window()->resize(turned);
            s.settle();
            ASSERT_TRUE(followed && followed->isVisible());
            expectFits(followed, s.window(), popover.name);
            const QRect r = globalRect(followed);
            if (QWidget* control = popover.pointedAt ? popover.pointedAt(*screen) : nullptr) {
                const QRect c = globalRect(control);
                const QPoint point(r.left(), r.center().y());
                const QRect beside(QPoint(c.center().x(), c.center().y() - r.height() / 2),
                                   r.size());
                if (globalRect(s.window()).contains(beside)) {
                    EXPECT_TRUE(c.contains(point))
                        << "the popover points " << point.x() - c.x() << ","
                        << point.y() - c.center().y() << " px off its control's left middle";
                }
            }
            // Where it opens at this size.
            shut();
            ASSERT_TRUE(popover.open(s, *screen));
            ASSERT_TRUE(topPopover());
            const QRect opened = globalRect(topPopover());
            EXPECT_EQ(r, opened) << "the popover stands " << r.x() - opened.x() << ","
                                 << r.y() - opened.y() << " px off where it opens, "
                                 << r.width() - opened.width() << ","
                                 << r.height() - opened.height() << " px larger";
        }
        shut();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFit, ::testing::Values(kTablet, kPhone, kDesktop), sizeName);

}  // namespace
