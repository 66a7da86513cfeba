/*
 * Plays matrix layers over five fixtures in a row and checks the colour that arrives in each
 * fixture's three bytes. SetUp() lays the fixtures side by side; a test starts a layer on that row
 * and moves the clock with frameAt(), and rgbAt() then reads the result by a fixture's first byte.
 * The last test listens for the preview picture instead.
 */
#include <gtest/gtest.h>

#include "Effects/MatrixEffect.h"
#include "Effects/Views/QtMatrixPainterFactory.h"
#include "Plendra/Effects/EffectTestSupport.h"

namespace PlendraTest {
namespace {

// Matrix layers played through the Qt painter into the universe bytes.
class MatrixEffectsQtTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        for (int i = 0; i < 5; ++i) {
            auto v = addFixture(i * 3);
            // Frames of 20 by 20 from x = 0 to 80 fill a strip of 100 by 20; the middle fixture
            // starts at byte 6 and covers x from 40 to 60.
            v->setFrame({double(i) * 20, 0, 20, 20});
            row.push_back(v);
        }
    }

    const MatrixPainterFactory& painters() const override {
        return QtMatrixPainterFactory::shared();
    }

    std::vector<TessaroTouchMoveView::Ref> row;
};

TEST_F(MatrixEffectsQtTest, KnightRiderBarReachesOnlyTheMiddleFixture) {
    auto effect = play(layer(8, 1, {rgb(255, 0, 0), rgb(0, 0, 255)}), row);
    effect->setParameter(EffectParameterName::Size, 10);
    effect->setLoopDuration(1000);
    // A quarter of the 1000 ms loop: the bar, in the second colour, is at the middle of the strip.
    frameAt(nowMs + 250);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgbAt(6), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(rgbAt(12), (std::vector<int>{255, 0, 0}));
}

TEST_F(MatrixEffectsQtTest, EveryMatrixTypeWithOneColourPaintsItEverywhere) {
    // One colour step: the whole picture in it, whatever the shapes.
    int priority = 1;
    for (int type : {5, 6, 7, 9, 11}) {
        auto effect = play(layer(type, priority++, {rgb(0, 200, 0)}), row);
        effect->setLoopDuration(1000);
        frameAt(nowMs + 330);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rgbAt(i * 3), (std::vector<int>{0, 200, 0})) << type;
        effect->setPaused(true);
    }
}

TEST_F(MatrixEffectsQtTest, PreviewImageIsACopyOfThePicture) {
    struct : MatrixImageViewModel::Listener {
        std::shared_ptr<const MatrixImage> shown;
        void updateSizeMatrixImageView() override {}
        void updateImageOfMatrixImageView(std::shared_ptr<const MatrixImage> image) override {
            shown = std::move(image);
        }
    } canvas;
    const auto link = engine->matrixImageViewModel.attach(canvas);
    const auto& shown = canvas.shown;
    engine->fixtureViewModel.showEffectEditorViews = true;
    auto effect = play(layer(9, 1, {rgb(255, 0, 0)}), row);
    frameAt(nowMs + 40);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width, 100);
    ASSERT_EQ(shown->pixels.size(), 100u * 100u);
    // Row 50, column 50 of a picture 100 wide: 50 * 100 + 50. The high byte is alpha, then red, so
    // this is opaque red.
    EXPECT_EQ(shown->pixels[5050], 0xffff0000u);
    EXPECT_EQ(engine->matrixImageViewModel.frame(), (CanvasRect{0, 0, 100, 20}));
}

}  // namespace
}  // namespace PlendraTest
