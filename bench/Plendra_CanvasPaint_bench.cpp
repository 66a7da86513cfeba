// The canvas image: 1,000 fixtures with labels and the snap grid at 1920 x 1080
// against a plain fill of the same image, and moving 100 of 1,000 views.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "Canvas/CanvasTouchController.h"
#include "Canvas/Views/FixtureImageRenderer.h"

namespace {

using namespace Plendra;

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "Plendra_CanvasPaint_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

struct Scene {
    FixtureModel model;
    FixtureSnapGridView grid{1920, 1080};
    Scene() {
        for (int i = 0; i < 1000; ++i) {
            auto v = TessaroTouchMoveView::make(
                i % 2 ? TessaroTouchMoveShape::Circle : TessaroTouchMoveShape::Square,
                {double(i % 40) * 47, double(i / 40) * 43, 30, 30});
            v->fixtureFillColor = {double(i % 7) / 7, 0.5, 1, 1};
            v->setRotationAngle(i % 4 ? 0 : 30);
            if (i % 3 == 0) v->tessaroSelectedMode = TessaroSelectedMode::Selected;
            v->timeSelected = i;
            model.fixturesDictionary.push_back({v, nullptr});
        }
        grid.updateUnits();
        grid.updateLineCounts();
    }
};

void BM_UpdateFixturesImage(benchmark::State& state) {
    application();
    Scene scene;
    FixtureImageRenderer renderer{scene.model};
    renderer.setSize({1920, 1080});
    renderer.grid = &scene.grid;
    renderer.showSnapGrid = true;
    renderer.fixtureFrameHeight = 1080;
    renderer.labelOf = [](const FixtureModel::Entry&) {
        return FixtureImageRenderer::Label{true, 41, "Fixture"};
    };
    for (auto _ : state) {
        renderer.updateFixturesImage();
        benchmark::DoNotOptimize(renderer.image().constBits());
    }
}
BENCHMARK(BM_UpdateFixturesImage)->Unit(benchmark::kMillisecond);

void BM_PlainFill(benchmark::State& state) {
    application();
    for (auto _ : state) {
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.fillRect(image.rect(), QColor(51, 51, 51));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

void BM_MoveHundredOfThousand(benchmark::State& state) {
    Scene scene;
    ZoomViewModel zoom{scene.model};
    WarpViewModel warp{scene.model};
    FixturePainter painter;
    CanvasTouchController touch{scene.model, zoom, warp, painter, scene.grid};
    for (auto& e : scene.model.fixturesDictionary)
        e.view->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    for (int i = 0; i < 100; ++i)
        scene.model.fixturesDictionary[size_t(i * 10)].view->tessaroSelectedMode =
            TessaroSelectedMode::Selected;
    touch.touchesBegan({15, 15}, 1);  // on view 0, which is selected
    double x = 15;
    for (auto _ : state) {
        x += 1;
        touch.touchesMoved({x, 15});
    }
    touch.touchesEnded(1);
}
BENCHMARK(BM_MoveHundredOfThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
