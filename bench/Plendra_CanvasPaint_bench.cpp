// The canvas image: 1,000 fixtures with labels and the snap grid at 1920 x 1080
// against a plain fill of the same image, and moving 100 of 1,000 views. The image of the app
// tick's 59 matrices of 10 x 17 cells, every cell a new colour each frame, against its floor in
// the same run: the kept layer copied and each cell's pixels written straight into the image
// (counters canvas_us, floor_us and canvas_over_floor), and against the cells-only floor, only
// the cells' pixels written into the kept image (cells_floor_us and canvas_over_cells_floor,
// goal at most 1.5).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Canvas/CanvasTouchController.h"
#include "Canvas/Views/FixtureImageRenderer.h"
#include "Plendra_BenchCellsFloor.h"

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
    FixtureImageRenderer renderer{scene.model, &scene.grid,
                                  [](const FixtureModel::Entry&) {
                                      return FixtureImageRenderer::Label{true, 41, "Fixture"};
                                  },
                                  nullptr};
    renderer.setSize({1920, 1080});
    renderer.showSnapGrid = true;
    renderer.fixtureFrameHeight = 1080;
    for (auto _ : state) {
        renderer.updateFixturesImage();
        benchmark::DoNotOptimize(renderer.image().constBits());
    }
}
BENCHMARK(BM_UpdateFixturesImage)->Unit(benchmark::kMillisecond);

// The plan of BM_UpdateFixturesImage dragged: a hundred of its fixtures (every tenth) moved a
// point an image, right then back, against the floor of that drag: pre-rendered images of
// the moved fixtures copied over their new rectangles and of the plan without them over their
// old ones, nothing drawn (counters drag_image_ms and drag_floor_ms, the medians of the images,
// and plan_drag_over_floor, goal 1.5). The last image is held against a full repaint of the
// same plan (`equal_to_full_repaint`, 1 when it is pixel for pixel).
struct DragFloor {
    QImage image;
    QImage without;
    std::vector<QImage> sprites;
    std::vector<QPoint> places;
    // A moved fixture's rectangle at its place: its turned, selected outline and its label.
    static QRect box(QPoint at) { return QRect(at.x() - 25, at.y() - 13, 80, 78); }
    // Each image's bits taken once: asking a QImage for a line checks whether it is shared.
    static void copy(QImage& to, const QImage& from, QRect fromRect, QPoint at) {
        const QRect target = QRect(at, fromRect.size()).intersected(to.rect());
        if (target.isEmpty()) return;
        const QPoint shift = fromRect.topLeft() - at;
        const qsizetype toStride = to.bytesPerLine(), fromStride = from.bytesPerLine();
        uchar* out = to.bits() + target.top() * toStride + target.left() * 4;
        const uchar* in = from.constBits() + (target.top() + shift.y()) * fromStride +
                          (target.left() + shift.x()) * 4;
        const auto bytes = size_t(target.width()) * 4;
        for (int y = target.top(); y <= target.bottom(); ++y, out += toStride, in += fromStride)
            std::memcpy(out, in, bytes);
    }
    void move(int dx) {
        for (size_t k = 0; k < places.size(); ++k) {
            const QRect old = box(places[k]);
            copy(image, without, old.intersected(without.rect()),
                 old.intersected(without.rect()).topLeft());
            places[k].rx() += dx;
            const QRect spriteRect(QPoint(0, 0), sprites[k].size());
            copy(image, sprites[k], spriteRect, box(places[k]).topLeft());
        }
    }
};

void BM_PlanDragAgainstFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    application();
    Scene scene;
    const auto labelOf = [](const FixtureModel::Entry&) {
        return FixtureImageRenderer::Label{true, 41, "Fixture"};
    };
    auto makeRenderer = [&] {
        auto r = std::make_unique<FixtureImageRenderer>(scene.model, &scene.grid, labelOf, nullptr);
        r->setSize({1920, 1080});
        r->showSnapGrid = true;
        r->fixtureFrameHeight = 1080;
        return r;
    };
    auto renderer = makeRenderer();
    std::vector<TessaroTouchMoveView::Ref> moved;
    for (int i = 0; i < 100; ++i)
        moved.push_back(scene.model.fixturesDictionary[size_t(i * 10)].view);
    // The floor's images: the plan, and the plan without the moved fixtures.
    DragFloor floor;
    renderer->updateFixturesImage();
    floor.image = renderer->image().copy();
    for (const auto& v : moved) {
        const QPoint at(int(v->frame().x), int(v->frame().y));
        floor.places.push_back(at);
        floor.sprites.push_back(floor.image.copy(DragFloor::box(at)));
    }
    {
        auto all = scene.model.fixturesDictionary;
        auto& kept = scene.model.fixturesDictionary;
        kept.clear();
        for (size_t i = 0; i < all.size(); ++i)
            if (i % 10 != 0) kept.push_back(all[i]);
        auto bare = makeRenderer();
        bare->updateFixturesImage();
        floor.without = bare->image().copy();
        kept = std::move(all);
    }
    renderer->updateFixturesImage();
    std::vector<double> images, floors;
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ / 100) % 2 ? -1 : 1;
        for (const auto& v : moved) {
            const CanvasRect f = v->frame();
            v->setFrame({f.x + dx, f.y, f.width, f.height});
        }
        auto start = Clock::now();
        renderer->updateFixturesImage();
        benchmark::DoNotOptimize(renderer->image().constBits());
        images.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        start = Clock::now();
        floor.move(dx);
        benchmark::DoNotOptimize(floor.image.constBits());
        floors.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    const double image = median(images), bare = median(floors);
    state.counters["drag_image_ms"] = image;
    state.counters["drag_floor_ms"] = bare;
    state.counters["plan_drag_over_floor"] = bare > 0 ? image / bare : 0;
    auto fresh = makeRenderer();
    fresh->updateFixturesImage();
    state.counters["equal_to_full_repaint"] = renderer->image() == fresh->image() ? 1 : 0;
}
// Right a hundred points and back.
BENCHMARK(BM_PlanDragAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(200);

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
    FixturePainter painter{[] { return false; }};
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

// The app tick's canvas: one matrix view a fixture in eight columns, 17 x 10 cells of 14 x 13
// points inside each, as the effects' cells lie on the canvas.
struct Matrices {
    static constexpr int Count = 59, Columns = 17, Rows = 10;
    FixtureModel model;
    std::vector<TessaroTouchMoveView::Ref> cells;
    Matrices() {
        for (int f = 0; f < Count; ++f) {
            auto matrix = TessaroTouchMoveView::make(
                TessaroTouchMoveShape::Matrix,
                {double((f % 8) * 240), double((f / 8) * 135), 238, 130});
            std::vector<TessaroTouchMoveView::Ref> own;
            for (int k = 0; k < Columns * Rows; ++k)
                own.push_back(
                    TessaroTouchMoveView::make(TessaroTouchMoveShape::MatrixSub,
                                               {matrix->frame().x + (k % Columns) * 14,
                                                matrix->frame().y + (k / Columns) * 13, 14, 13}));
            matrix->setCells(own);
            cells.insert(cells.end(), own.begin(), own.end());
            model.fixturesDictionary.push_back({matrix, nullptr});
        }
    }
    // Every cell a new opaque colour, as a frame of moving effects leaves them.
    void colour(int frame) {
        for (size_t i = 0; i < cells.size(); ++i) {
            const double v = double((i * 7 + size_t(frame) * 13) % 256) / 255;
            cells[i]->fixtureFillColor = {v, 1 - v, 0.5, 1};
        }
    }
};

// The older floor: the kept layer copied into the image first, then the cells' pixels.
struct Floor : PlendraBench::CellsFloor {
    QImage layer{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    explicit Floor(const Matrices& m) : CellsFloor(m.cells) { layer.fill(Qt::transparent); }
    void draw(const Matrices& m) {
        std::memcpy(image.bits(), layer.constBits(), size_t(layer.sizeInBytes()));
        CellsFloor::draw(m.cells);
    }
};

void BM_FiftyNineMatricesAgainstTheFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    application();
    Matrices matrices;
    FixtureImageRenderer renderer{matrices.model};
    renderer.setSize({1920, 1080});
    renderer.fixtureFrameHeight = 1080;
    Floor floor(matrices);
    PlendraBench::CellsFloor cellsFloor(matrices.cells);
    int frame = 0;
    // Layers made and images grown before the measured frames.
    for (; frame < 4; ++frame) {
        matrices.colour(frame);
        renderer.updateFixturesImage();
        floor.draw(matrices);
        cellsFloor.draw(matrices.cells);
    }
    double canvas = 0, bare = 0, cellsOnly = 0;
    for (auto _ : state) {
        matrices.colour(++frame);
        auto start = Clock::now();
        renderer.updateFixturesImage();
        benchmark::DoNotOptimize(renderer.image().constBits());
        canvas += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        start = Clock::now();
        floor.draw(matrices);
        benchmark::DoNotOptimize(floor.image.constBits());
        bare += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        start = Clock::now();
        cellsFloor.draw(matrices.cells);
        benchmark::DoNotOptimize(cellsFloor.image.constBits());
        cellsOnly += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    const double n = double(state.iterations());
    state.counters["canvas_us"] = canvas / n;
    state.counters["floor_us"] = bare / n;
    state.counters["canvas_over_floor"] = bare > 0 ? canvas / bare : 0;
    state.counters["cells_floor_us"] = cellsOnly / n;
    state.counters["canvas_over_cells_floor"] = cellsOnly > 0 ? canvas / cellsOnly : 0;
    state.counters["layer_builds"] = double(renderer.layerBuilds());
}
BENCHMARK(BM_FiftyNineMatricesAgainstTheFloor)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
