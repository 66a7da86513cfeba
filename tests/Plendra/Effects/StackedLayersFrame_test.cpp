#include "../../../bench/Plendra_EffectBenchScene.h"
#include "MatrixTestPainter.h"

namespace PlendraTest {
namespace {

// FNV-1a over the universes' bytes and every view's canvas colour.
void digest(PlendraBench::Scene& scene, uint64_t& h) {
    auto mix = [&h](const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
            h = (h ^ static_cast<const uint8_t*>(data)[i]) * 0x100000001b3ull;
    };
    for (size_t u = 0; u < scene.engine.dmxBuffers.size(); ++u) {
        const auto bytes = scene.engine.dmxBuffers.buffer(u)->snapshot();
        mix(bytes.data(), bytes.size());
    }
    for (const auto& view : scene.views) {
        const auto& c = view->fixtureFillColor;
        const double parts[4] = {c.red, c.green, c.blue, c.alpha};
        mix(parts, sizeof parts);
    }
}

// The effects benchmark's scene on two matrices of 10 × 17 cells (rainbow, chaser,
// curve and a painting sweep stacked): the frames' bytes and canvas colours as the
// engine wrote them before it was made faster. A faster frame must keep every one.
TEST(StackedLayersFrame, AFrameRunWritesTheSameBytesAndColours) {
    const MatrixTestPainterFactory painters;
    PlendraBench::Scene scene(340, false, painters);
    uint64_t h = 0xcbf29ce484222325ull;
    // Frames 40 ms apart through the fade-in, then jumps across periods and a late frame.
    for (int i = 0; i < 40; ++i) {
        scene.now += 40;
        scene.engine.runFrame();
        digest(scene, h);
    }
    for (double step : {777.0, 1300.0, 2500.0, 41.0, 5999.0, 30000.0}) {
        scene.now += step;
        scene.engine.runFrame();
        digest(scene, h);
    }
    EXPECT_EQ(h, 3542736259354833061ull);
}

}  // namespace
}  // namespace PlendraTest
