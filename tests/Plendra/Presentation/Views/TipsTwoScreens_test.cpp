#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <string>

#include "Presentation/Views/TipsViewController.h"
#include "ViewsApp.h"
#include "support/QtWaitAssert.h"
#include "support/TwoScreens.h"

namespace Plendra {
namespace {

// The window on the second screen: each tip opens inside the window, as on the first, and
// not pushed back onto the bounds of the first screen.
TEST(TipsTwoScreensInner, TipsOpenInsideAWindowOnTheSecondScreen) {
    QOR_ONLY_ON_TWO_SCREENS();
    PresentationViewsTest::application();
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    for (QScreen* on : screens) {
        SCOPED_TRACE(on->name().toStdString());
        TipsViewModel model;
        QWidget window;
        window.setScreen(on);
        window.setGeometry(QRect(on->geometry().topLeft() + QPoint(40, 40), QSize(1280, 800)));
        auto* tips = new TipsViewController(model, &window);
        tips->setGeometry(0, 0, 1280, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(window.screen(), on);
        for (TipsView* tip : {tips->mainMenuTip, tips->fixtureSelectionTip}) {
            tip->tipIsTouch();
            WAIT_ASSERT_WITH_TIMEOUT(tip->isExpanded, 10000);
            const QRect shown(tip->mapTo(&window, QPoint()), tip->size());
            EXPECT_TRUE(window.rect().contains(shown))
                << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
            tip->tipIsTouch();
            WAIT_ASSERT_WITH_TIMEOUT(!tip->isExpanded, 10000);
        }
    }
}

QOR_TWO_SCREENS_TEST(TipsTwoScreens, TipsOpenInsideAWindowOnTheSecondScreen)

// Tips made on the plain screen, their window moved to the sharp one and back: the icon of
// each, shut and open, is drawn at the pixels of the screen it stands on, 40 points wide.
TEST(TipsTwoScreensInner, IconsFollowTheScreen) {
    QOR_ONLY_ON_TWO_SCREENS();
    PresentationViewsTest::application();
    TipsViewModel model;
    QWidget window;
    window.resize(1280, 800);
    auto* tips = new TipsViewController(model, &window);
    tips->setGeometry(0, 0, 1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TipsView* tip = tips->mainMenuTip;
    auto icon = [tip] {
        for (const QLabel* l : tip->findChildren<QLabel*>())
            if (!l->pixmap().isNull() && l->isVisibleTo(tip)) return l;
        return static_cast<const QLabel*>(nullptr);
    };
    for (const int ratio : {2, 1}) {
        SCOPED_TRACE(ratio);
        ASSERT_TRUE(TwoScreens::moveTo(window, ratio - 1));
        for (bool open : {false, true}) {
            SCOPED_TRACE(open);
            if (open) {
                tip->tipIsTouch();
                WAIT_ASSERT_WITH_TIMEOUT(tip->isExpanded, 10000);
            }
            const QLabel* shown = icon();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->pixmap().devicePixelRatio(), ratio);
            EXPECT_EQ(shown->size(), QSize(40, 40));
        }
        tip->tipIsTouch();
        WAIT_ASSERT_WITH_TIMEOUT(!tip->isExpanded, 10000);
    }
}

QOR_TWO_SCREENS_TEST(TipsTwoScreens, IconsFollowTheScreen)

}  // namespace
}  // namespace Plendra
