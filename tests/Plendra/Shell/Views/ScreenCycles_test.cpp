#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "../OwnProcess.h"
#include "CanvasApp.h"
#include "Presentation/Views/Presenter.h"
#include "ViewsApp.h"
#include "support/ProcessResources.h"

using namespace Plendra;

namespace {

// What a long session's windows hold: widgets, objects under the application and the
// window, and the process's descriptors and threads.
struct Held {
    int widgets = 0, objects = 0;
    ProcessResources process;

    static Held now(QWidget* window) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Held held;
        held.widgets = int(QApplication::allWidgets().size());
        held.objects =
            int(qApp->findChildren<QObject*>().size() + window->findChildren<QObject*>().size());
        held.process = ProcessResources::now();
        return held;
    }
    std::string grownSince(const Held& before) const {
        std::ostringstream text;
        if (widgets > before.widgets) text << "widgets +" << widgets - before.widgets << "; ";
        if (objects > before.objects) text << "objects +" << objects - before.objects << "; ";
        return text.str() + process.grownSince(before.process);
    }
};

// The segues the canvas itself performs, on both sizes; each must be there to be cycled. The
// app's other segues belong to other screens (the project list, the popovers these open).
const char* const kSegues[] = {
    "SingleChannelSliderSegue",
    "MultipleChannelTypePopUpSegue",
    "SceneSettingSegue",
    "AddFixtureSegue",
    "SelectFixtureModeSegue",
    "SelectColorSegue",
    "FixturePropertyViewSegue",
    "EditScenePopoverSegue",
    "EditFixtureSegue",
    "UniverseSelectionSegue",
    "SceneSelectionSegue",
    "PlayWriteSelectAreaSegue",
    "PatchSelectionSegue",
    "PatchSegue",
    "InfoDeviceSegue",
    "EffectSelectionSegue",
    "AdvancedColorSegue",
    "SelectYearCalendarSegue",
    "SceneAreaSegue",
    "EditCalendarTriggerSegue",
    "CalendarTriggeringSegue",
    "WritingProgressionSegue",
    "MatrixArrangementPropertySegue",
};
// The area and layer lists, the phone's own, kept by their buttons between openings.
const char* const kPhoneSegues[] = {"AreaSelectorSegue", "LayerSelectorSegue"};

using Cycle = std::pair<std::string, std::function<void()>>;

// Runs every cycle twice, so that what a long session starts once (pools, caches, services)
// is there, then each cycle once more to take its level and `rounds` times after: each of
// those rounds ends with no widget, object, descriptor, thread or child process more.
void expectNoGrowth(QWidget* window, const std::vector<Cycle>& cycles, int rounds) {
    for (int warm = 0; warm < 2; ++warm)
        for (const auto& cycle : cycles) cycle.second();
    for (const auto& [name, cycle] : cycles) {
        SCOPED_TRACE(name);
        cycle();
        const Held level = Held::now(window);
        for (int round = 0; round < rounds; ++round) {
            cycle();
            // A thread of the library's pools may be under way a moment.
            std::string grown;
            for (int wait = 0; wait < 60; ++wait) {
                grown = Held::now(window).grownSince(level);
                if (grown.empty()) break;
                QTest::qWait(50);
            }
            EXPECT_EQ(grown, "") << "round " << round;
        }
    }
}

}  // namespace

class ScreenCycles : public ::testing::TestWithParam<ShellTest::WindowSize> {};

// Each screen and popover the canvas opens, opened and shut again and again.
OWN_PROCESS_TEST_P(ScreenCycles, EachScreenOpenedAndShutLeavesNothingBehind) {
    ShellTest::CanvasApp app(ShellViewsTest::application(), param.phone, param.size);
    ASSERT_NE(app.canvas, nullptr);
    std::vector<Cycle> cycles;
    std::vector<const char*> ids(std::begin(kSegues), std::end(kSegues));
    if (param.phone) ids.insert(ids.end(), std::begin(kPhoneSegues), std::end(kPhoneSegues));
    for (const char* id : ids) {
        if (!app.presenter().hasSegue(QString::fromLatin1(id))) {
            ADD_FAILURE() << "the canvas has no " << id;
            continue;
        }
        cycles.emplace_back(id, [&app, id] {
            app.presenter().perform(QString::fromLatin1(id), app.canvas);
            app.settle();
            for (int i = 0; i < 8 && (app.presenter().presented() || app.top() != app.canvas);
                 ++i) {
                if (!app.presenter().unwind()) break;
                app.settle();
            }
        });
    }
    ASSERT_FALSE(cycles.empty());
    expectNoGrowth(app.app->window(), cycles, 4);
}

// The project left for the list and opened again, through each of the canvas's screens.
OWN_PROCESS_TEST_P(ScreenCycles, AProjectOpenedAndLeftLeavesNothingBehind) {
    ShellTest::CanvasApp app(ShellViewsTest::application(), param.phone, param.size);
    ASSERT_NE(app.canvas, nullptr);
    expectNoGrowth(app.app->window(),
                   {{"menu rows",
                     [&] {
                         for (int row : {1, 2, 3, 1, 0}) {
                             app.menu(row);
                             const bool onCanvas =
                                 dynamic_cast<FixtureArrangerViewController*>(app.top()) != nullptr;
                             EXPECT_EQ(onCanvas, row != 0) << "row " << row;
                         }
                     }}},
                   6);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenCycles, ::testing::ValuesIn(ShellTest::kWindowSizes),
                         ShellTest::windowSizeName);
