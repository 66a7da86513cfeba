#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPointer>
#include <QTest>
#include <functional>
#include <span>

#include "../OwnProcess.h"
#include "CanvasApp.h"
#include "EffectEditors/Views/EffectSelectionViewController.h"
#include "EffectEditors/Views/EffectSelectionViewControllerPhone.h"
#include "Shell/Views/MenuViewController.h"
#include "ViewsApp.h"
#include "support/PanelLayout.h"
#include "support/QtWaitAssert.h"

using namespace Plendra;

namespace {

// The program at one size and idiom, a project open on its canvas.
struct Screens : ShellTest::CanvasApp {
    Screens(bool phone, QSize size, bool openCanvas = true)
        : CanvasApp(ShellViewsTest::application(), phone, size, openCanvas) {}
};

// One screen of a family: how to reach it from the canvas, the panels it must show and the
// controls that must be whole inside the window.
struct Screen {
    const char* name;
    std::function<void(Screens&)> reach;
    QStringList shown;
    QStringList controls;
    // Panels and controls the tablet shows whole inside the window and the phone never shows.
    QStringList tabletOnly = {};
    // Also walked at the phone size.
    bool phone = true;
};

// The layers over or under the panels by design: the canvas itself, the tips' pass-through
// layer, the matrix picture drawn over the canvas, the toast, the timeline's play head, the
// empty anchors popovers point from and the empty layer list's note.
const QStringList kLayers = {
    QStringLiteral("paintedFixturesView"), QStringLiteral("tipsContainerView"),
    QStringLiteral("matrixEffectView"),    QStringLiteral("selectFixtureToastView"),
    QStringLiteral("playHeadView"),        QStringLiteral("anchorPopover"),
    QStringLiteral("popoverAnchor"),       QStringLiteral("noEffectsLabel")};

void openEffectEditor(Screens& s) {
    s.menu(2);
    s.click(s.canvas->addEffectButton);
    QWidget* presented = s.app->window()->presenter()->presented();
    ASSERT_TRUE(presented);
    QPointer<EffectSelectionViewController> chooser =
        presented->findChild<EffectSelectionViewController*>();
    ASSERT_TRUE(chooser);
    // The phone's chooser lists the effects as cells, Rainbow first of the dynamic ones.
    if (auto* phone = dynamic_cast<EffectSelectionViewControllerPhone*>(chooser.data()))
        s.click(phone->cellAt(1, 0));
    else
        s.click(chooser->rainbowButton);
    // The chooser closes with the choice; the editor takes its place.
    WAIT_ASSERT_WITH_TIMEOUT(!s.app->window()->presenter()->presented(), 10000);
    EXPECT_TRUE(!chooser || !chooser->isVisible());
}

const Screen kCanvasScreens[] = {
    {"fixtures",
     [](Screens& s) { s.menu(1); },
     {"titleBar", "fixtureArrangerToolbar", "createFixtureView"},
     {"menuButton", "areaTitleLabel", "selectBoxButton", "resetZoomButton", "addColourButton",
      "addMatrixButton", "patchButton"}},
    {"design",
     [](Screens& s) { s.menu(2); },
     {"titleBar", "fixtureArrangerToolbar", "addFixtureGroupView", "layerContainerView"},
     {"menuButton", "playButton", "sceneSelector", "timelineButton", "addEffectButton",
      "settingDesignViewButton", "wizardButton", "selectBoxButton"}},
    {"design-timeline",
     [](Screens& s) {
         s.menu(2);
         s.click(s.canvas->timelineButton);
     },
     {"timelineContainerView", "miniView"},
     {"backFromTimelineButton", "playButton"}},
    {"design-wizard",
     [](Screens& s) {
         s.menu(2);
         s.click(s.canvas->wizardButton);
     },
     {"wizardContainer"},
     {"backFromWizardButton"}},
};

const Screen kEffectEditorScreens[] = {
    {"effect-editor", openEffectEditor, {"sceneEditContainerView"}, {"effectTitleLabel"}},
    // Back on the design screen: the tablet's empty scene bar stays hidden.
    {"design-after-effect-editor",
     [](Screens& s) {
         openEffectEditor(s);
         s.canvas->finishEffectEditing();
         s.settle();
     },
     {"addFixtureGroupView"},
     {"menuButton", "playButton", "addEffectButton"}},
    // With a layer the list shows beside the timeline's minimap, not under it.
    {"timeline-with-a-layer",
     [](Screens& s) {
         openEffectEditor(s);
         s.canvas->finishEffectEditing();
         s.settle();
         s.click(s.canvas->timelineButton);
     },
     {"timelineContainerView", "miniView", "layerContainerView"},
     {"backFromTimelineButton", "layerContainerView"}},
};

const Screen kPlayWriteScreens[] = {
    {"play-and-write",
     [](Screens& s) { s.menu(3); },
     {"playAndWriteContainer"},
     {"menuButton", "writeAllButton"},
     {"calendarButton"}},
};

// There is no calendar on the phone: its play-and-write screen keeps the calendar button
// hidden, so no calendar shows there.
const Screen kCalendarScreens[] = {
    {"calendar",
     [](Screens& s) {
         s.menu(3);
         if (s.phone)
             s.canvas->calendarButtonAction();  // what the hidden button would do
         else
             s.click(s.canvas->calendarButton);
     },
     {"playAndWriteContainer"},
     {"writeAllButton"},
     {"calendarContainerView", "calendarButton", "yearCalendarButton"}},
};

const Screen kPatchScreens[] = {
    {"patch",
     [](Screens& s) {
         s.menu(1);
         s.canvas->canvas->touch.selectionChanged(true);
         s.click(s.canvas->patchButton);
     },
     {"patchCollectionView"},
     {"saveButton", "universeButton"}},
};

struct Size {
    const char* name;
    bool phone;
    QSize size;
};
// The desktop shows the tablet's screens in its larger window.
const Size kSizes[] = {
    {"tablet", false, {1280, 800}}, {"phone", true, {390, 844}}, {"desktop", false, {1600, 1000}}};

// Walks each screen of a family at each size inside the canvas, saves its picture and
// checks that the panels it shows do not cover each other.
void walk(std::span<const Screen> screens) {
    const QString pictures = QDir::temp().filePath(QStringLiteral("plendra-screens"));
    QDir().mkpath(pictures);
    for (const Size& size : kSizes)
        for (const Screen& screen : screens) {
            if (size.phone && !screen.phone) continue;
            SCOPED_TRACE(std::string(size.name) + " " + screen.name);
            Screens s(size.phone, size.size);
            ASSERT_TRUE(s.canvas);
            screen.reach(s);
            QWidget* window = s.app->window();
            window->grab().save(
                QStringLiteral("%1/%2-%3.png").arg(pictures, size.name, screen.name));
            for (const QString& panel : screen.shown) {
                auto* w = s.top()->findChild<QWidget*>(panel);
                EXPECT_TRUE(w && w->isVisibleTo(window)) << panel.toStdString() << " is not shown";
            }
            for (const auto& o : PanelLayout::overlaps(s.top(), kLayers)) ADD_FAILURE() << o;
            // The scene bar holds the phone's scene and area buttons; the tablet's is empty.
            if (auto* bar =
                    s.top()->findChild<QWidget*>(QStringLiteral("sceneSelectionContainerView"));
                bar && !size.phone) {
                EXPECT_FALSE(bar->isVisibleTo(window)) << "the empty scene bar shows";
            }
            for (const auto& m : PanelLayout::unreachable(window, screen.controls))
                ADD_FAILURE() << m << " is not visible inside the window";
            if (!size.phone)
                for (const auto& m : PanelLayout::unreachable(window, screen.tabletOnly))
                    ADD_FAILURE() << m << " is not visible inside the window";
            for (const QString& name : screen.tabletOnly)
                for (QWidget* w : window->findChildren<QWidget*>(name))
                    EXPECT_FALSE(size.phone && w->isVisibleTo(window))
                        << name.toStdString() << " shows on the phone";
            for (const char* whole : {"titleBar", "wizardContainer", "calendarContainerView",
                                      "createFixtureView", "addFixtureGroupView"})
                if (auto* w = s.top()->findChild<QWidget*>(QString::fromLatin1(whole));
                    w && w->isVisibleTo(window))
                    for (const auto& c : PanelLayout::cutTexts(w)) ADD_FAILURE() << c;
            // A row squeezed below what its items need cuts some of them.
            if (auto* bar = s.top()->findChild<QWidget*>(QStringLiteral("titleBar"))) {
                EXPECT_LE(bar->layout()->minimumSize().width(), bar->width())
                    << "the title bar's items need more than its width";
            }
        }
}

// The visible menu buttons of the window: each screen's title bar has one, the window none.
int menuButtons(QWidget* window) {
    int n = 0;
    for (auto* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) &&
            (b->objectName() == QLatin1String("menuButton") || b->text() == QStringLiteral("☰")))
            ++n;
    return n;
}

OWN_PROCESS_TEST(ScreenLayout, CanvasScreensWithTheirContainers) { walk(kCanvasScreens); }
OWN_PROCESS_TEST(ScreenLayout, EffectEditor) { walk(kEffectEditorScreens); }
OWN_PROCESS_TEST(ScreenLayout, PlayAndWrite) { walk(kPlayWriteScreens); }
OWN_PROCESS_TEST(ScreenLayout, Calendar) { walk(kCalendarScreens); }
OWN_PROCESS_TEST(ScreenLayout, Patch) { walk(kPatchScreens); }

OWN_PROCESS_TEST(ScreenLayout, OneMenuButtonOnEachScreen) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.name);
        {
            Screens list(size.phone, size.size, false);
            EXPECT_EQ(menuButtons(list.app->window()), 1) << "project list";
            // The list's own button opens the side menu and closes it again.
            auto* button = list.top()->findChild<QAbstractButton*>(QStringLiteral("menuButton"));
            ASSERT_TRUE(button);
            QWidget* menu = list.app->window()->menuView();
            list.click(button);
            WAIT_ASSERT_EQ_WITH_TIMEOUT(menu->x(), 0, 10000);
            list.click(button);
            WAIT_ASSERT_WITH_TIMEOUT(!menu->isVisible() || menu->geometry().right() < 0, 10000);
        }
        Screens s(size.phone, size.size);
        for (int row : {1, 2, 3}) {
            s.menu(row);
            EXPECT_EQ(menuButtons(s.app->window()), 1) << "canvas, menu row " << row;
        }
    }
}

}  // namespace
