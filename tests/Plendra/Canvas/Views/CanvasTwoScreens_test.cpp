#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <string>

#include "CanvasScreenModels.h"
#include "CanvasViewsApp.h"
#include "support/TwoScreens.h"

namespace Plendra {
namespace {

// The canvas screen moved from the plain screen to the sharp one and back: the canvas is drawn
// at the pixels of the screen it stands on, at the same size in points, with no resize between.
TEST(CanvasTwoScreensInner, CanvasDrawsAtTheRatioOfItsScreen) {
    QOR_ONLY_ON_TWO_SCREENS();
    canvasViewsApplication();
    CanvasScreenModels s;
    auto& screen = s.open();
    screen.resize(800, 600);
    auto view = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {300, 200, 40, 40});
    view->fixtureFillColor = {1, 0, 0, 1};
    s.model.fixturesDictionary.push_back({view, nullptr});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    for (const qreal ratio : {2, 1}) {
        SCOPED_TRACE(ratio);
        ASSERT_TRUE(TwoScreens::moveTo(screen, int(ratio) - 1));
        s.painter.updateFixturesImage(false);
        const QImage& image = screen.canvas->renderer.image();
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        EXPECT_EQ(image.size(), screen.canvas->size() * ratio);
        EXPECT_EQ(image.pixelColor(int(320 * ratio), int(220 * ratio)), QColor(Qt::red));
    }
}

QOR_TWO_SCREENS_TEST(CanvasTwoScreens, CanvasDrawsAtTheRatioOfItsScreen)

}  // namespace
}  // namespace Plendra
