#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <string>

#include "Presentation/Views/TipsViewController.h"
#include "ViewsApp.h"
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
            QTest::qWait(400);
            ASSERT_TRUE(tip->isExpanded);
            const QRect shown(tip->mapTo(&window, QPoint()), tip->size());
            EXPECT_TRUE(window.rect().contains(shown))
                << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
            tip->tipIsTouch();
            QTest::qWait(400);
        }
    }
}

QOR_TWO_SCREENS_TEST(TipsTwoScreens, TipsOpenInsideAWindowOnTheSecondScreen)

}  // namespace
}  // namespace Plendra
