#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <sstream>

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

const char* const kSegues[] = {
    "SingleChannelSliderSegue",
    "MultipleChannelTypePopUpSegue",
    "SceneSettingSegue",
    "LayerSelectorSegue",
    "AreaSelectorSegue",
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
    "NimbrelSegue",
    "InfoDeviceSegue",
    "EffectSelectionSegue",
    "AdvancedColorSegue",
    "SelectYearCalendarSegue",
    "SceneAreaSegue",
    "LogInSegue",
    "EditCalendarTriggerSegue",
    "CalendarTriggeringSegue",
    "EditSelectionSegue",
    "EditLayerSegue",
    "EditAreaSegue",
    "CurveSelectorSegue",
    "AddFixtureChoiceSegue",
    "WritingProgressionSegue",
    "DeleteProjectSegue",
    "MatrixArrangementPropertySegue",
    "SelectFixturePropertySegue",
    "RotationSliderSegue",
    "NumberOfFixturesPropertySegue",
    "MatrixSelectorSegue",
    "FixtureSizePropertySegue",
    "FixturePropertySelectionCustomSegue",
    "FixturePropertiesViewSegue",
    "FixtureGroupButtonSegue",
    "FixtureCreatorSegue",
    "FixtureAreaPropertySegue",
    "FixtureAddressPropertySegue",
    "EffectCreatedSegue",
    "EditParameterEffectSegue",
    "EditFixtureGroupSegue",
    "EditEffectTimeSegue",
    "EditEffectSegue",
    "CustomFixtureSegue",
};

// Runs the cycle the given rounds: after the second, which has made what is kept, each
// round ends with no widget, object, descriptor or thread more.
void expectNoGrowth(QWidget* window, int rounds, const std::function<void()>& cycle) {
    Held level;
    for (int round = 0; round < rounds; ++round) {
        cycle();
        if (round == 1) level = Held::now(window);
        if (round <= 1) continue;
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

}  // namespace

class ScreenCycles : public ::testing::TestWithParam<ShellTest::WindowSize> {};

// Each screen and popover the canvas opens, opened and shut again and again.
OWN_PROCESS_TEST_P(ScreenCycles, EachScreenOpenedAndShutLeavesNothingBehind) {
    ShellTest::CanvasApp app(ShellViewsTest::application(), param.phone, param.size);
    ASSERT_NE(app.canvas, nullptr);
    int tried = 0;
    for (const char* id : kSegues) {
        if (!app.presenter().hasSegue(QString::fromLatin1(id))) continue;
        ++tried;
        SCOPED_TRACE(id);
        expectNoGrowth(app.app->window(), 6, [&] {
            app.presenter().perform(QString::fromLatin1(id), app.canvas);
            app.settle();
            for (int i = 0; i < 8 && (app.presenter().presented() || app.top() != app.canvas);
                 ++i) {
                if (!app.presenter().unwind()) break;
                app.settle();
            }
        });
    }
    EXPECT_GT(tried, 0);
}

// The project left for the list and opened again, through each of the canvas's screens.
OWN_PROCESS_TEST_P(ScreenCycles, AProjectOpenedAndLeftLeavesNothingBehind) {
    ShellTest::CanvasApp app(ShellViewsTest::application(), param.phone, param.size);
    ASSERT_NE(app.canvas, nullptr);
    expectNoGrowth(app.app->window(), 8, [&] {
        for (int row : {1, 2, 3, 1, 0}) {
            app.menu(row);
            const bool onCanvas =
                dynamic_cast<FixtureArrangerViewController*>(app.top()) != nullptr;
            EXPECT_EQ(onCanvas, row != 0) << "row " << row;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenCycles, ::testing::ValuesIn(ShellTest::kWindowSizes),
                         ShellTest::windowSizeName);
