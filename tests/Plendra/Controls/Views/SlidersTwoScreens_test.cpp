#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Controls/Views/TessaroColorSlider.h"
#include "Controls/Views/TessaroSlider.h"
#include "ControlsViewsApp.h"
#include "support/TwoScreens.h"

namespace Plendra {
namespace {

// Sliders made apart from their window, then shown on the plain screen and moved to the sharp
// one and back: their thumbs and tracks are drawn from images of the pixels of the screen they
// stand on.
TEST(SlidersTwoScreensInner, ImagesFollowTheScreen) {
    QOR_ONLY_ON_TWO_SCREENS();
    ControlsViewsTest::application();
    QWidget window;
    window.resize(400, 400);
    auto* slider = new TessaroSlider;
    slider->setThumbSize(20);
    slider->setTrackWidth(6);
    auto* hue = new TessaroColorSlider;
    hue->setColor(Qt::green);
    slider->setParent(&window);
    slider->setGeometry(10, 10, 300, 40);
    hue->setParent(&window);
    hue->setGeometry(10, 60, 40, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const int ratio : {2, 1}) {
        SCOPED_TRACE(ratio);
        ASSERT_TRUE(TwoScreens::moveTo(window, ratio - 1));
        ControlsViewsTest::picture(window);
        for (const QImage* image : {&slider->thumbImage(), &slider->minimumTrackImage(),
                                    &hue->hueTrackImage(), &hue->thumbImage()})
            EXPECT_EQ(image->devicePixelRatio(), ratio);
        EXPECT_EQ(slider->thumbImage().size(), QSize(20, 20) * ratio);
    }
}

QOR_TWO_SCREENS_TEST(SlidersTwoScreens, ImagesFollowTheScreen)

}  // namespace
}  // namespace Plendra
