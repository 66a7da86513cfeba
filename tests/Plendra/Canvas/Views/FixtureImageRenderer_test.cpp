#include "Canvas/Views/FixtureImageRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Canvas/Views/FixtureCellLayer.h"
#include "Canvas/Views/PixelLanes.h"
#include "CanvasViewsApp.h"
#include "Stage/TessaroMatrixView.h"

namespace Plendra {
namespace {

// Fontconfig keeps its caches until exit; only those are not reported.
extern "C" const char* __lsan_default_suppressions() {
    // Font configuration, and the X platform's session bus in the Xvfb runs.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvasViewsApplication();
        renderer.setSize({1280, 800});
    }
    TessaroTouchMoveView::Ref add(TessaroTouchMoveShape shape, CanvasRect frame) {
        auto v = TessaroTouchMoveView::make(shape, frame);
        model.fixturesDictionary.push_back({v, nullptr});
        return v;
    }
    QColor at(int x, int y) const { return renderer.image().pixelColor(x, y); }
    // Whether the image is the one a renderer new to the plan paints at `size`.
    bool paintedAsByANewRenderer(QSize size) {
        FixtureImageRenderer fresh{model, &grid, renderer.labelOf, nullptr};
        fresh.setSize(size);
        fresh.updateFixturesImage();
        return renderer.image() == fresh.image();
    }

    FixtureModel model;
    FixtureSnapGridView grid{1280, 800};
    // The labels a test gives (none: "[-]"), and the images told.
    FixtureImageRenderer::LabelOf labels;
    int images = 0;
    FixtureImageRenderer renderer{model, &grid,
                                  [this](const FixtureModel::Entry& e) {
                                      return labels ? labels(e) : FixtureImageRenderer::Label{};
                                  },
                                  [this](const QImage&) { ++images; }};
};

TEST_F(RendererTest, SnapGridLinesAre45PixelsApartInGrey) {
    grid.updateUnits();
    grid.updateLineCounts();
    renderer.showSnapGrid = true;
    renderer.updateFixturesImage();
    EXPECT_EQ(images, 1);
    const QString path =
        QString::fromLocal8Bit(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
        "/canvas_grid_test.png";
    ASSERT_TRUE(renderer.image().save(path));
    // Columns along row 20 and rows along column 20, read back by PIL.
    const std::string script =
        "/usr/bin/python3 -c \"from PIL import Image; im=Image.open('" + path.toStdString() +
        "').convert('RGBA'); "
        "xs=[x for x in range(1280) if im.getpixel((x,20))==(159,159,159,255)]; "
        "ys=[y for y in range(800) if im.getpixel((20,y))==(159,159,159,255)]; "
        "d=[b-a for a,b in zip(xs,xs[1:])]+[b-a for a,b in zip(ys,ys[1:])]; "
        "assert xs[:3]==[0,45,90] and set(d)=={45} and im.getpixel((22,22))[3]==0, "
        "(xs[:5],ys[:5])\"";
    EXPECT_EQ(std::system(script.c_str()), 0);
    std::remove(path.toLocal8Bit().constData());

    renderer.showMiniView = true;
    renderer.updateFixturesImage();
    EXPECT_EQ(at(45, 20).alpha(), 0);
}

// At a scale between whole numbers every grid line keeps one width, on whole pixels, one unit
// apart to within a pixel: none is drawn thinner or thicker than the others.
TEST_F(RendererTest, SnapGridLinesKeepOneWidthAtEveryScale) {
    grid.updateUnits();
    grid.updateLineCounts();
    renderer.showSnapGrid = true;
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        renderer.setSize({1280, 800}, ratio);
        renderer.updateFixturesImage();
        const QImage& image = renderer.image();
        // The runs of line pixels along a row between two horizontal lines.
        const int y = int(20 * ratio);
        std::vector<std::pair<int, int>> runs;  // first pixel, width
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() == 0) continue;
            if (!runs.empty() && runs.back().first + runs.back().second == x)
                ++runs.back().second;
            else
                runs.push_back({x, 1});
        }
        ASSERT_GE(runs.size(), 20u);
        const int width = std::max(1, int(std::lround(ratio)));
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].second, width) << "line " << i;
            EXPECT_EQ(image.pixelColor(runs[i].first, y), QColor(159, 159, 159)) << "line " << i;
            if (i == 0) continue;
            EXPECT_NEAR(runs[i].first - runs[i - 1].first, grid.unit * ratio, 1) << i;
        }
    }
}

TEST_F(RendererTest, FillOutlineAndPixelRatio) {
    auto circle = add(TessaroTouchMoveShape::Circle, {100, 100, 40, 40});
    circle->fixtureFillColor = {1, 0, 0, 1};
    auto square = add(TessaroTouchMoveShape::Square, {300, 100, 40, 40});
    square->fixtureFillColor = {0, 0, 1, 1};
    square->selectedColor = {0, 1, 0, 1};
    square->tessaroSelectedMode = TessaroSelectedMode::Selected;
    renderer.showLabel = false;
    renderer.setSize({640, 400}, 2.0);
    renderer.updateFixturesImage();
    EXPECT_EQ(renderer.image().size(), QSize(1280, 800));
    EXPECT_EQ(at(240, 240), QColor(255, 0, 0));
    EXPECT_EQ(at(201, 201).alpha(), 0);  // outside the ellipse, inside its box
    EXPECT_EQ(at(640, 240), QColor(0, 0, 255));
    // The selection outline lies 4 points outside the frame.
    EXPECT_EQ(at(2 * 296, 240), QColor(0, 255, 0));
}

TEST_F(RendererTest, LabelTextsAndFade) {
    using L = FixtureImageRenderer::Label;
    const std::tuple<int, L, const char*> cases[] = {
        {1, {true, 0, "A"}, "#2 [001]"},
        {-1, {true, 99, ""}, "[100]"},
        {-1, {false, 5, ""}, "[-]"},
        {2, {true, 41, ""}, "#3 [042]"},
    };
    for (const auto& [pos, label, text] : cases)
        EXPECT_EQ(FixtureImageRenderer::labelFirstLine(pos, label), text);

    add(TessaroTouchMoveShape::MatrixSub, {100, 100, 40, 40});
    labels = [](const FixtureModel::Entry&) { return L{true, 0, "Name"}; };
    const std::pair<double, int> zooms[] = {{1.0, 232}, {0.35, 128}, {0.29, 0}};
    for (const auto& [zoom, alpha] : zooms) {
        SCOPED_TRACE(zoom);
        renderer.currentZoom = zoom;
        renderer.updateFixturesImage();
        // The label box starts just under the frame, a little inside its left.
        const double w = 700 / 15.0 * zoom * 1.1;
        const int x = int(120 - w / 2 + 4), y = int(140 - zoom * 40 / 7 + 1.5);
        EXPECT_NEAR(at(x, y).alpha(), alpha, 2);
    }
}

TEST_F(RendererTest, ATurnedMatrixShowsItsCellsWhereTheTurnPutsThem) {
    // 2 rows x 5 columns of 20-point cells centred at (400, 300).
    auto matrix = TessaroMatrixView::make({350, 280, 100, 40}, 2, 5, 280);
    model.fixturesDictionary.push_back({matrix, nullptr});
    ASSERT_EQ(matrix->frame().width, 100);
    const auto& cells = matrix->matrixSubViews();
    cells.front()->fixtureFillColor = {1, 0, 0, 1};  // row 0, column 0
    cells.back()->fixtureFillColor = {0, 0, 1, 1};   // row 1, column 4
    renderer.showLabel = false;
    struct Case {
        double degrees;
        QPoint red, blue;
    };
    // A quarter turn clockwise about the centre takes the cell centre (360, 290) to
    // (410, 260) and (440, 310) to (390, 340).
    const Case cases[] = {
        {0, {360, 290}, {440, 310}}, {90, {410, 260}, {390, 340}}, {180, {440, 310}, {360, 290}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        matrix->setRotationAngle(c.degrees);
        renderer.updateFixturesImage();
        EXPECT_EQ(at(c.red.x(), c.red.y()), QColor(255, 0, 0));
        EXPECT_EQ(at(c.blue.x(), c.blue.y()), QColor(0, 0, 255));
    }
    // Turned, nothing is left where the unturned cells lay.
    EXPECT_EQ(at(440, 290).alpha(), 255);
    matrix->setRotationAngle(90);
    renderer.updateFixturesImage();
    EXPECT_EQ(at(440, 290).alpha(), 0);
    EXPECT_EQ(at(360, 290).alpha(), 0);
}

// Cells wholly off the image are not drawn; a cell the turn brings back, or one across the
// edge, still shows its colour on the image's side.
TEST_F(RendererTest, CellsAcrossTheEdgeShowWhereTheTurnPutsThem) {
    renderer.showLabel = false;
    // 2 rows x 5 columns of 20-point cells; the last column of the first one lies past the
    // right edge until a quarter turn about (1290, 400) brings it to x 1270-1290.
    auto turned = TessaroMatrixView::make({1240, 380, 100, 40}, 2, 5, 280);
    auto across = TessaroMatrixView::make({-90, 600, 100, 40}, 2, 5, 280);
    for (const auto& m : {turned, across}) model.fixturesDictionary.push_back({m, nullptr});
    turned->matrixSubViews().back()->fixtureFillColor = {0, 0, 1, 1};  // row 1, column 4
    across->matrixSubViews()[4]->fixtureFillColor = {1, 0, 0, 1};      // row 0, column 4
    turned->setRotationAngle(90);
    renderer.updateFixturesImage();
    EXPECT_EQ(at(1275, 440), QColor(0, 0, 255));
    EXPECT_EQ(at(5, 610), QColor(255, 0, 0));
    // Unturned, that cell is off the image and its place is the column before it.
    turned->setRotationAngle(0);
    renderer.updateFixturesImage();
    EXPECT_NE(at(1275, 440), QColor(0, 0, 255));
}

// The kept layer's image against the painter's whole image of the same views: the strokes and
// labels over a cell are laid over its colour in one step where the painter blends each in turn,
// so an edge pixel may differ by rounding; nowhere more than one level of a colour part.
class LayerTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        labels = [](const FixtureModel::Entry&) {
            return FixtureImageRenderer::Label{true, 41, "Cells"};
        };
        grid.updateUnits();
        grid.updateLineCounts();
    }
    TessaroMatrixView::MatrixRef matrix(CanvasRect frame, double degrees = 0) {
        auto m = TessaroMatrixView::make(frame, 3, 4, 280);
        m->setRotationAngle(degrees);
        model.fixturesDictionary.push_back({m, nullptr});
        return m;
    }
    // Every cell a colour of its own that changes with `frame`.
    void colour(int frame) {
        int k = frame * 7;
        for (const auto& e : model.fixturesDictionary)
            for (const auto& v : e.view->effectViews()) {
                ++k;
                v->fixtureFillColor = {(k * 37 % 256) / 255.0, (k * 91 % 256) / 255.0,
                                       (k * 53 % 256) / 254.0, 1};
            }
    }
    // Every cell one colour, as a matrix effect often shows its neighbours.
    void colourAll(RgbaColor c) {
        for (const auto& e : model.fixturesDictionary)
            for (const auto& v : e.view->effectViews()) v->fixtureFillColor = c;
    }
    // The largest difference of a colour part from the painter's image, the layer's image drawn
    // first.
    int differenceFromPainter() {
        renderer.useCellLayer = true;
        renderer.updateFixturesImage();
        const QImage kept = renderer.image().copy();
        renderer.useCellLayer = false;
        renderer.updateFixturesImage();
        renderer.useCellLayer = true;
        const QImage& whole = renderer.image();
        EXPECT_EQ(kept.size(), whole.size());
        int largest = 0;
        for (int y = 0; y < whole.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < whole.width(); ++x)
                for (int shift : {0, 8, 16, 24})
                    largest = std::max(largest, std::abs(int((a[x] >> shift) & 0xff) -
                                                         int((b[x] >> shift) & 0xff)));
        }
        return largest;
    }
    // The kept layer's images of two frames, every cell changed in each (its own colours, then
    // one for all, which copies neighbours alike), with each way of writing cells this
    // processor has: all alike to the bit.
    void expectEveryWayOfWritingCellsAlike() {
        using Lanes = PixelLanes::Lanes;
        renderer.useCellLayer = true;
        std::vector<std::pair<QImage, QImage>> images;
        for (int l = int(Lanes::Plain); l <= int(PixelLanes::widest()); ++l) {
            const Lanes before = PixelLanes::limit(Lanes(l));
            colour(5);
            renderer.updateFixturesImage();
            colour(6);
            renderer.updateFixturesImage();
            QImage own = renderer.image().copy();
            colourAll({0.9, 0.1, 0.3, 1});
            renderer.updateFixturesImage();
            images.emplace_back(std::move(own), renderer.image().copy());
            PixelLanes::limit(before);
        }
        for (size_t l = 1; l < images.size(); ++l) {
            EXPECT_TRUE(images[l].first == images[0].first) << "lanes " << l;
            EXPECT_TRUE(images[l].second == images[0].second) << "lanes " << l;
        }
    }
};

TEST_F(LayerTest, PlainTurnedAndOverlappingViewsLookAsThePainterDrawsThem) {
    struct Case {
        const char* name;
        qreal ratio;
        bool kept;  // false: a view painted each frame lies under a later one
        std::function<void()> place;
    };
    const Case cases[] = {
        {"plain, selected square and grid", 1, true,
         [&] {
             matrix({100, 100, 80, 60});
             auto square = add(TessaroTouchMoveShape::Square, {300, 100, 40, 40});
             square->tessaroSelectedMode = TessaroSelectedMode::Selected;
             add(TessaroTouchMoveShape::Circle, {600, 100, 40, 40});
             renderer.showSnapGrid = true;
         }},
        {"the grid and a label, no cell", 1, true,
         [&] {
             add(TessaroTouchMoveShape::MatrixSub, {100, 100, 40, 40});
             renderer.showSnapGrid = true;
         }},
        {"a quarter turn, 30 degrees, off whole pixels", 1, true,
         [&] {
             matrix({350, 280, 100, 40}, 90);
             matrix({600, 280, 100, 40}, 30)->tessaroSelectedMode = TessaroSelectedMode::Selected;
             matrix({100.5, 500, 80, 60});
         }},
        {"overlapping, the later over the earlier's label", 1, true,
         [&] {
             matrix({100, 100, 80, 60});
             matrix({130, 150, 80, 60}, 180);
             add(TessaroTouchMoveShape::Square, {150, 120, 40, 40});
         }},
        {"a turned view under a later one", 1, false,
         [&] {
             matrix({100, 100, 80, 60}, 30);
             matrix({120, 120, 80, 60});
         }},
        {"narrow cells, each line one step of lanes, the selection's outline over some", 1, true,
         [&] {
             // 17 x 10 cells of 14 x 13 points, as the effects' cells lie on the canvas.
             auto m = add(TessaroTouchMoveShape::Matrix, {100, 100, 238, 130});
             std::vector<TessaroTouchMoveView::Ref> cells;
             for (int k = 0; k < 170; ++k)
                 cells.push_back(TessaroTouchMoveView::make(
                     TessaroTouchMoveShape::MatrixSub,
                     {100.0 + (k % 17) * 14, 100.0 + (k / 17) * 13, 14, 13}));
             m->setCells(cells);
             m->tessaroSelectedMode = TessaroSelectedMode::Selected;
         }},
        {"cells 5, 8, 9, 16 and 20 pixels wide: under half a register, one, on two, past two", 1,
         true,
         [&] {
             double y = 40;
             for (const double width : {5.0, 8.0, 9.0, 16.0, 20.0}) {
                 auto m = add(TessaroTouchMoveShape::Matrix, {60, y, width * 5, 21});
                 std::vector<TessaroTouchMoveView::Ref> cells;
                 for (int k = 0; k < 15; ++k)
                     cells.push_back(TessaroTouchMoveView::make(
                         TessaroTouchMoveShape::MatrixSub,
                         {60.0 + (k % 5) * width, y + (k / 5) * 7, width, 7}));
                 m->setCells(cells);
                 // Unseen outlines: cells of one height share one shape, edgeless.
                 if (width == 5 || width == 20) m->selectedColor = {0, 0, 0, 0};
                 y += 60;
             }
         }},
        {"twice the pixels", 2, true,
         [&] {
             matrix({100, 100, 80, 60});
             matrix({300.5, 100.5, 80, 60}, 90);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.fixturesDictionary.clear();
        renderer.showSnapGrid = false;
        renderer.setSize({640, 400}, c.ratio);
        c.place();
        colour(0);
        const auto builds = renderer.layerBuilds();
        EXPECT_LE(differenceFromPainter(), 1);
        EXPECT_EQ(renderer.layerBuilds(), builds + (c.kept ? 1 : 0));
        colour(1);
        EXPECT_LE(differenceFromPainter(), 1);
        // Neighbours alike: cells under a label or an outline of their own stay so.
        colourAll({0.2, 0.7, 0.4, 1});
        EXPECT_LE(differenceFromPainter(), 1);
        expectEveryWayOfWritingCellsAlike();
    }
}

TEST_F(LayerTest, TheLayerIsPaintedAgainAfterAMoveOrAZoomOnly) {
    auto m = matrix({100, 100, 80, 60});
    matrix({300, 100, 80, 60});
    colour(0);
    renderer.updateFixturesImage();
    const auto builds = renderer.layerBuilds();
    EXPECT_GT(builds, 0u);
    // New colours are written into the kept layer.
    colour(1);
    EXPECT_LE(differenceFromPainter(), 1);
    EXPECT_EQ(renderer.layerBuilds(), builds);
    // One cell changed, the others as the image two frames ago holds them.
    m->matrixSubViews()[5]->fixtureFillColor = {0.2, 0.4, 0.6, 1};
    EXPECT_LE(differenceFromPainter(), 1);
    EXPECT_EQ(at(110, 110).rgba(),
              FixtureCellLayer::colourOf(m->matrixSubViews()[0]->fixtureFillColor).rgba());

    m->setFrame({200, 250, 80, 60});
    EXPECT_LE(differenceFromPainter(), 1);
    EXPECT_EQ(renderer.layerBuilds(), builds + 1);
    EXPECT_EQ(at(210, 260).rgba(),
              FixtureCellLayer::colourOf(m->matrixSubViews()[0]->fixtureFillColor).rgba());
    EXPECT_EQ(at(110, 110).alpha(), 0);

    renderer.currentZoom = 0.35;
    EXPECT_LE(differenceFromPainter(), 1);
    EXPECT_EQ(renderer.layerBuilds(), builds + 2);
    // A cell's colour that does not cover what lies beneath is painted whole.
    m->matrixSubViews()[0]->fixtureFillColor = {1, 0, 0, 0.5};
    EXPECT_EQ(differenceFromPainter(), 0);
}

// The cells' colours are made pixels as their look is noted: with each way the processor has,
// each cell shows the painter's colour to the bit on the rounding edges of its 16 and 8 bits
// and for parts out of range.
TEST_F(LayerTest, NotedColoursAreThePaintersOnEveryRoundingEdge) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> parts{0, -0.0, 1, -0.5, 1.5, -inf, inf, std::nan(""), 1 - 1e-9};
    for (int k = 0; k < 256; ++k)
        for (int j : {k * 257 - 129, k * 257 + 128}) {
            const double edge = (j + 0.5) / 65535;
            parts.insert(parts.end(), {edge, std::nextafter(float(edge), 0.0f),
                                       std::nextafter(float(edge), 1.0f)});
        }
    renderer.showLabel = false;
    auto m = TessaroMatrixView::make({0, 0, 480, 320}, 16, 16, 280);
    model.fixturesDictionary.push_back({m, nullptr});
    const auto& cells = m->matrixSubViews();
    using Lanes = PixelLanes::Lanes;
    for (int l = int(Lanes::Plain); l <= int(PixelLanes::widest()); ++l) {
        const Lanes before = PixelLanes::limit(Lanes(l));
        int wrong = 0;
        for (size_t from = 0; from < parts.size(); from += cells.size()) {
            for (size_t k = 0; k < cells.size(); ++k) {
                const size_t at = from + k;
                cells[k]->fixtureFillColor = {parts[at % parts.size()],
                                              parts[(at + 1) % parts.size()],
                                              parts[(at + 2) % parts.size()], 1};
            }
            renderer.updateFixturesImage();
            for (const auto& cell : cells) {
                const CanvasRect& f = cell->frame();
                const QRgb pixel =
                    renderer.image().pixel(int(f.x + f.width / 2), int(f.y + f.height / 2));
                const QRgb expected = FixtureCellLayer::colourOf(cell->fixtureFillColor).rgba();
                if (pixel != expected && ++wrong <= 5)
                    ADD_FAILURE() << "lanes " << l << ": " << std::hex << pixel << " against "
                                  << expected;
            }
        }
        PixelLanes::limit(before);
    }
    EXPECT_EQ(renderer.layerBuilds(), 1u);
}

// Cells of a later view over an earlier one's: a frame that changes only the earlier cells
// still leaves the later ones on top, in each of the two images the frames take in turn.
TEST_F(LayerTest, ACellChangedUnderALaterOneStaysUnderIt) {
    auto under = matrix({100, 100, 80, 60});
    matrix({120, 120, 80, 60});
    colour(0);
    renderer.updateFixturesImage();
    renderer.updateFixturesImage();
    const auto builds = renderer.layerBuilds();
    for (const auto& cell : under->matrixSubViews()) cell->fixtureFillColor = {0.9, 0.1, 0.3, 1};
    EXPECT_LE(differenceFromPainter(), 1);
    EXPECT_EQ(renderer.layerBuilds(), builds);
}

// The look is compared as it is taken: a change of any one number of the last cell's frame at
// its very end, and a shorter look, are changes; the same look after a frame painted whole is
// none.
TEST_F(LayerTest, TheLastCellMovedOrTheLastViewGoneIsANewLayer) {
    matrix({100, 100, 80, 60});
    auto last = matrix({300, 100, 80, 60});
    colour(0);
    renderer.updateFixturesImage();
    auto builds = renderer.layerBuilds();
    const auto& cell = last->matrixSubViews().back();
    const CanvasRect changes[] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, -2, 0}, {0, 0, 0, -2}};
    for (const CanvasRect& d : changes) {
        const CanvasRect f = cell->frame();
        cell->setFrame({f.x + d.x, f.y + d.y, f.width + d.width, f.height + d.height});
        EXPECT_LE(differenceFromPainter(), 1);
        EXPECT_EQ(renderer.layerBuilds(), ++builds);
    }
    colour(1);
    renderer.updateFixturesImage();
    EXPECT_EQ(renderer.layerBuilds(), builds);
    model.fixturesDictionary.pop_back();
    EXPECT_LE(differenceFromPainter(), 1);
    EXPECT_EQ(renderer.layerBuilds(), builds + 1);
    EXPECT_EQ(at(310, 110).alpha(), 0);
}

// Two turned views, painted each frame, and a later one dragged over the first, then over the
// second, then clear of both (each move a new layer), then back: the layer is made only while
// nothing lies over a painted view, however long the drag kept it from being made.
TEST_F(LayerTest, ALayerKeptFromBeingMadeByADragIsMadeOnceTheViewsPart) {
    matrix({100, 100, 80, 60}, 30);
    matrix({420, 100, 80, 60}, 30);
    auto dragged = matrix({120, 120, 80, 60});
    colour(0);
    const auto builds = renderer.layerBuilds();
    struct Step {
        double x, y;
        unsigned made;  // layers made since the first image
    };
    const Step steps[] = {{120, 120, 0}, {130, 120, 0}, {140, 125, 0}, {400, 120, 0},
                          {410, 120, 0}, {250, 300, 1}, {260, 300, 2}, {120, 120, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.x << ", " << step.y);
        dragged->setFrame({step.x, step.y, 80, 60});
        EXPECT_LE(differenceFromPainter(), 1);
        EXPECT_EQ(renderer.layerBuilds(), builds + step.made);
    }
}

// A plan dragged: every tenth of its round, square and turned fixtures, labelled over the snap
// grid, moved a point an image, one way and back; each image is the one a renderer new to the
// plan paints with the plain steps, the ones painted only where views changed (with the wide
// steps and the plain ones) and one painted into a new image alike.
TEST_F(RendererTest, EachImageOfADragIsTheWholePlanRepainted) {
    // Labels of one size with other names, and larger ones: the lines alike in labels of a
    // size are read from one of them.
    labels = [](const FixtureModel::Entry& e) {
        const char* names[] = {"Fixture", "Spot", "A name long enough to take lines of its own"};
        return FixtureImageRenderer::Label{true, 41, names[int(e.view->frame().y / 43) % 3]};
    };
    grid.updateUnits();
    grid.updateLineCounts();
    renderer.showSnapGrid = true;
    renderer.setSize({640, 400});
    std::vector<TessaroTouchMoveView::Ref> dragged;
    for (int i = 0; i < 120; ++i) {
        auto v = add(i % 2 ? TessaroTouchMoveShape::Circle : TessaroTouchMoveShape::Square,
                     {double(i % 14) * 47, double(i / 14) * 43, 30, 30});
        v->fixtureFillColor = {double(i % 7) / 7, 0.5, 1, 1};
        v->setRotationAngle(i % 4 ? 0 : 30);
        if (i % 3 == 0) v->tessaroSelectedMode = TessaroSelectedMode::Selected;
        if (i % 10 == 0) dragged.push_back(v);
    }
    // A turned matrix among them, drawn by the painter where the others are kept as pixels.
    auto turned = TessaroMatrixView::make({200.5, 150, 60, 40}, 2, 3, 280);
    turned->setRotationAngle(30);
    model.fixturesDictionary.insert(model.fixturesDictionary.begin() + 45, {turned, nullptr});
    dragged.push_back(turned);
    using Lanes = PixelLanes::Lanes;
    for (int lanes = int(PixelLanes::widest()); lanes >= 0; --lanes) {
        SCOPED_TRACE(testing::Message() << "lanes " << lanes);
        const Lanes before = PixelLanes::limit(Lanes(lanes));
        renderer.updateFixturesImage();
        // The first dragged image stays on screen: the next is then painted into a new one.
        QImage onScreen;
        for (int image = 1; image <= 6; ++image) {
            SCOPED_TRACE(image);
            const double dx = image <= 3 ? 1 : -1;
            for (const auto& v : dragged) {
                const CanvasRect f = v->frame();
                v->setFrame({f.x + dx, f.y + (image % 2), f.width, f.height});
            }
            // Mid-drag, a dragged view and a still one change their selection and colour: their
            // shapes' sprites are new, and what was kept of the old ones must not be used.
            if (image == 4)
                for (const auto& v : {dragged[1], model.fixturesDictionary[12].view}) {
                    v->tessaroSelectedMode = v->tessaroSelectedMode == TessaroSelectedMode::Selected
                                                 ? TessaroSelectedMode::Unselected
                                                 : TessaroSelectedMode::Selected;
                    v->fixtureFillColor = {0.9, 0.1, 0.2, 1};
                }
            renderer.updateFixturesImage();
            if (image == 1) onScreen = renderer.image();
            PixelLanes::limit(Lanes::Plain);
            FixtureImageRenderer fresh{model, &grid, renderer.labelOf, nullptr};
            fresh.setSize({640, 400});
            fresh.showSnapGrid = true;
            fresh.updateFixturesImage();
            PixelLanes::limit(Lanes(lanes));
            EXPECT_TRUE(renderer.image() == fresh.image());
        }
        PixelLanes::limit(before);
    }
}

// A matrix the painter draws where a view laid as pixels was is drawn again each image: its
// turn and its cells' colours are not among what keeps a sprite's mark.
TEST_F(RendererTest, AMatrixWhereASpriteWasIsDrawnAgainEachImage) {
    renderer.setSize({640, 400});
    // Round views over each other: no layer.
    add(TessaroTouchMoveShape::Circle, {100, 100, 40, 40});
    add(TessaroTouchMoveShape::Circle, {120, 110, 40, 40});
    renderer.updateFixturesImage();
    auto matrix = TessaroMatrixView::make({100, 100, 60, 40}, 2, 3, 280);
    matrix->setRotationAngle(30);
    model.fixturesDictionary[0].view = matrix;
    renderer.updateFixturesImage();
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"turned", [&] { matrix->setRotationAngle(60); }},
        {"a cell's colour",
         [&] {
             matrix->cells()[1]->fixtureFillColor = {1, 0, 0, 1};
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        renderer.updateFixturesImage();
        EXPECT_TRUE(paintedAsByANewRenderer({640, 400}));
    }
}

// A label renamed to a name of the same length is made again wherever the names differ: names
// shorter than a word, of whole words and of words and a part (all shown whole), differing in
// their first, a middle or their last letter.
TEST_F(RendererTest, ALabelRenamedIsPaintedAgainWhereverTheNamesDiffer) {
    std::string name;
    labels = [&](const FixtureModel::Entry&) { return FixtureImageRenderer::Label{true, 3, name}; };
    add(TessaroTouchMoveShape::Circle, {100, 100, 40, 40});
    add(TessaroTouchMoveShape::Circle, {120, 110, 40, 40});
    renderer.setSize({640, 400});
    for (const char* from : {"Ab", "Spots", "Fixtures", "il il il il"}) {
        const size_t length = std::strlen(from);
        for (const size_t at : {size_t(0), length / 2, length - 1}) {
            SCOPED_TRACE(testing::Message() << from << " at " << at);
            name = from;
            renderer.updateFixturesImage();
            name[at] = name[at] == 'x' ? 'y' : 'x';
            renderer.updateFixturesImage();
            EXPECT_TRUE(paintedAsByANewRenderer({640, 400}));
        }
    }
}

// The labels' places in the order of selection follow each change of it between images: one
// selected after the others, the times swapped, one unselected, another view put in a selected
// one's place.
TEST_F(RendererTest, LabelsFollowTheOrderOfSelectionFromImageToImage) {
    labels = [](const FixtureModel::Entry&) {
        return FixtureImageRenderer::Label{true, 7, "Spot"};
    };
    std::vector<TessaroTouchMoveView::Ref> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(add(TessaroTouchMoveShape::Square, {60.0 + i * 150, 100, 40, 40}));
        views.back()->tessaroSelectedMode = TessaroSelectedMode::Selected;
        views.back()->timeSelected = i;
    }
    auto replacement = TessaroTouchMoveView::make(TessaroTouchMoveShape::Square, {60, 100, 40, 40});
    replacement->tessaroSelectedMode = TessaroSelectedMode::Selected;
    replacement->timeSelected = 9;
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"as it was", [] {}},
        {"first selected last", [&] { views[0]->timeSelected = 5; }},
        {"times swapped", [&] { std::swap(views[1]->timeSelected, views[2]->timeSelected); }},
        {"one unselected",
         [&] { views[1]->tessaroSelectedMode = TessaroSelectedMode::Unselected; }},
        {"another view in its place", [&] { model.fixturesDictionary[0].view = replacement; }},
    };
    renderer.setSize({640, 400});
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        renderer.updateFixturesImage();
        EXPECT_TRUE(paintedAsByANewRenderer({640, 400}));
    }
}

// Labels made at one pixel ratio are not laid on an image of another.
TEST_F(RendererTest, ANewPixelRatioPaintsAsANewRenderer) {
    labels = [](const FixtureModel::Entry&) {
        return FixtureImageRenderer::Label{true, 7, "Spot"};
    };
    add(TessaroTouchMoveShape::Circle, {100, 100, 40, 40});
    add(TessaroTouchMoveShape::Square, {200, 100, 40, 40});
    for (qreal ratio : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(ratio);
        renderer.setSize({640, 400}, ratio);
        renderer.updateFixturesImage();
        FixtureImageRenderer fresh{model, &grid, renderer.labelOf, nullptr};
        fresh.setSize({640, 400}, ratio);
        fresh.updateFixturesImage();
        EXPECT_TRUE(renderer.image() == fresh.image());
    }
}

TEST_F(RendererTest, BadViewsPaintWithoutHarm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    add(TessaroTouchMoveShape::Circle, {nan, nan, nan, nan});
    add(TessaroTouchMoveShape::Square, {-1e300, 1e300, 1e300, 1e300});
    auto bar = add(TessaroTouchMoveShape::Bar, {10, 10, 100, 10});
    bar->setRotationAngle(-725);
    bar->setCells({TessaroTouchMoveView::make(TessaroTouchMoveShape::MatrixSub, {10, 10, 50, 10})});
    bar->tessaroSelectedMode = TessaroSelectedMode::Selected;
    auto matrix = add(TessaroTouchMoveShape::Matrix, {200, 200, 20, 20});
    matrix->setCells(
        {TessaroTouchMoveView::make(TessaroTouchMoveShape::MatrixSub, {200, 200, 10, 10})});
    renderer.showSnapGrid = true;
    grid.gridUnit = 0;
    grid.updateForPinch({0, 0}, 1e-12);
    renderer.updateFixturesImage();
    EXPECT_EQ(renderer.image().width(), 1280);
}

}  // namespace
}  // namespace Plendra
