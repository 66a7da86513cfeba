/*
 * Checks by hit testing that a container laid over a canvas takes points on its visible children
 * only and lets others through.
 */
#include "Presentation/Views/PassThroughView.h"

#include <gtest/gtest.h>

#include "ViewsApp.h"

using namespace Plendra;

TEST(PassThroughView, PassThroughContainerClaimsOnlyItsVisibleTips) {
    PresentationViewsTest::application();
    QWidget window;
    window.resize(400, 300);
    auto* canvas = new QWidget(&window);
    canvas->setGeometry(0, 0, 400, 300);
    // Made after the canvas and as large, so it lies on top: an ordinary widget here would be what
    // childAt finds at 200, 200.
    auto* tips = new PassThroughView(&window);
    tips->setGeometry(0, 0, 400, 300);
    auto* shown = new QWidget(tips);
    shown->setGeometry(10, 10, 40, 40);
    auto* hidden = new QWidget(tips);
    hidden->setGeometry(100, 10, 40, 40);
    window.show();
    hidden->hide();
    EXPECT_EQ(window.childAt(20, 20), shown);
    EXPECT_EQ(window.childAt(200, 200), canvas) << "a point outside every tip reaches the canvas";
    EXPECT_EQ(window.childAt(110, 20), canvas) << "so does a point over a hidden tip";
    EXPECT_TRUE(tips->claims(QPoint(20, 20)));
    EXPECT_FALSE(tips->claims(QPoint(110, 20)));
}
