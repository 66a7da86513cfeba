/*
 * Checks the Qt painter's pixels against three references: the same scenes drawn by cairo in a
 * Python child process, a plain QPainter given the same fills, and the painter's own one-cell
 * reads set beside its runs. Drawing changes the picture at once, but colorAt() and colorsAt()
 * read what loadPixelData() last took, so tests that read through them load first. A filled colors
 * list is read in place of those pixels. Reads through matrixImage() need no load.
 */
#include "Effects/Views/QtMatrixPainter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using Plendra::QtMatrixPainter;
using Plendra::RgbaColor;

// The same pictures drawn by cairo (unextended patterns, ARGB32), one hex
// line of premultiplied bytes per picture.
const char* kCairoScenes = R"PY(
import cairo, math, sys
W = H = 100
def surf():
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H); return s, cairo.Context(s)
def fill(c, col, x, y, w, h):
    c.set_source_rgba(*col); c.rectangle(x, y, w, h); c.fill()
def stops(p, cols, locs):
    for col, l in zip(cols, locs): p.add_color_stop_rgba(l, *col)
    p.set_extend(cairo.EXTEND_NONE)
def scene(i):
    s, c = surf()
    if i == 0:
        fill(c, (1, 0, 0, 1), 0, 0, W, H)
    elif i == 1:
        fill(c, (0, 0, 0, 1), 0, 0, W, H)
        p = cairo.LinearGradient(45, 0, 55, 0); stops(p, [(0,0,0,1),(1,0,0,1),(0,0,0,1)], [0,.5,1])
        c.set_source(p); c.paint()
    elif i == 2:
        fill(c, (0, 0, 1, 1), 0, 0, W, H)
        p = cairo.RadialGradient(50, 50, 10, 50, 50, 40); stops(p, [(1,0,0,1),(0,1,0,1)], [.25,.75])
        c.set_source(p); c.paint()
    elif i == 3:
        cols = [(1,0,0,1),(0,1,0,1),(0,0,1,1),(1,1,0,1)]
        n = 6; a0, a1, r0, r1, cx, cy = 0, 2*math.pi, 0, 60, 50, 50
        step = (a1 - a0) / n
        pt = lambda a, r: (cx + r*math.cos(a), cy + r*math.sin(a))
        c.set_line_width(1); c.set_line_join(cairo.LINE_JOIN_BEVEL)
        def quad(f, t, col):
            c.move_to(*pt(f, r0)); c.line_to(*pt(t, r0)); c.line_to(*pt(t, r1)); c.line_to(*pt(f, r1)); c.close_path()
            c.set_source_rgba(*col); c.fill_preserve(); c.stroke()
        for k in range(n // 2 + 1):
            t = a0 + k*step; quad(t, t + step, cols[k])
            u = a1 if k == 0 else a1 - (k - 1)*step
            quad(u, a1 if k == 0 else u - step, cols[k])
    elif i == 4:
        c.rectangle(20, 10, 60, 80); c.clip()
        p = cairo.LinearGradient(0, 10, 0, 90); stops(p, [(1,0,0,1),(0,0,1,1)], [0,1])
        c.set_source(p); c.paint()
    s.flush()
    return bytes(s.get_data())
for i in range(int(sys.argv[1])):
    d = scene(i)
    sys.stdout.write(d.hex() + "\n")
)PY";

// Sets both the script's picture count and the loop bound here, so a new scene needs a branch in
// scene() and in drawScene(). With a branch in neither, cairo's picture is clear, its cells are
// all skipped, and the check on the number compared fails.
constexpr int kScenes = 5;
constexpr double kPi = std::numbers::pi;

const RgbaColor kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1},
    kYellow{1, 1, 0, 1};

void drawScene(int i, QtMatrixPainter& p) {
    switch (i) {
        case 0:
            p.fillRect(kRed, 0, 0, 100, 100);
            break;
        case 1:
            p.fillRect(kBlack, 0, 0, 100, 100);
            // Cairo takes two end points, the painter a start and an extent: 45 with a width of 10
            // ends at cairo's 55.
            p.drawLinearGradient({kBlack, kRed, kBlack}, {0, 0.5, 1}, 45, 0, 10, 0);
            break;
        case 2:
            p.fillRect(kBlue, 0, 0, 100, 100);
            // The stops lie at radii 10 + 0.25 * 30 = 17.5 and 10 + 0.75 * 30 = 32.5; onOutline()
            // leaves out the rings from there to the circles at 10 and 40, with a margin of 1.5.
            p.drawRadialGradient({kRed, kGreen}, {0.25, 0.75}, 50, 50, 10, 40);
            break;
        case 3:
            // The script spells this fan out as quads: colour k goes to sector k and, from k = 1,
            // also to sector 6 - k.
            p.drawSectors({kRed, kGreen, kBlue, kYellow}, 6, 0, 2 * kPi, 60, 50, 50);
            break;
        case 4:
            p.drawClippedVerticalGradient({kRed, kBlue}, {0, 1}, 20, 10, 60, 80);
            break;
    }
    p.loadPixelData();
}

// Cells where the two rasterisers differ: antialiased outlines, and cairo's
// cleared ends of a gradient whose stops do not reach 0 and 1.
bool onOutline(int scene, int x, int y) {
    const double cx = x + 0.5 - 50, cy = y + 0.5 - 50, r = std::hypot(cx, cy);
    // Cairo leaves the ring clear beyond its outer stops (0.25 and 0.75 here);
    // an unextended gradient keeps the end colours up to its circles.
    if (scene == 2) return (r > 8.5 && r < 19) || (r > 31 && r < 41.5);
    if (scene == 3) {
        // Six corners at radius 60 put the middle of each side about 60 * cos(30°) = 52 from the
        // centre; 48 leaves room for the line drawn around it.
        if (r > 48) return true;  // the chords
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3;
            // The first condition is the cell's distance from the line through the centre at k *
            // 60°, the second keeps to the half of that line the sector edge is on. With k = 0
            // these are |cy| < 1.5 and cx > -1.
            if (std::fabs(cx * std::sin(a) - cy * std::cos(a)) < 1.5 &&
                cx * std::cos(a) + cy * std::sin(a) > -1)
                return true;
        }
    }
    return false;
}

// Runs the script from a temporary file and returns one hex line for each picture it printed.
// Failure shows only as a short or empty list: no file, no interpreter or no cairo module all end
// in the caller's size check.
std::vector<std::string> cairoPictures() {
    char path[] = "/tmp/matrix_cairo_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the script is run.
    std::ofstream(path) << kCairoScenes;
    const std::string command =
        "/usr/bin/python3 " + std::string(path) + " " + std::to_string(kScenes);
    std::vector<std::string> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string line;
        for (int c; (c = std::fgetc(pipe)) != EOF;) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line.push_back(char(c));
            }
        }
        // pclose() waits for the script to end, so the file is removed only after it is done with.
        pclose(pipe);
    }
    unlink(path);
    return lines;
}

TEST(QtMatrixPainter, CellsMatchCairo) {
    const auto pictures = cairoPictures();
    ASSERT_EQ(pictures.size(), size_t(kScenes)) << "python3 with cairo is needed";
    for (int s = 0; s < kScenes; ++s) {
        QtMatrixPainter painter(100, 100);
        drawScene(s, painter);
        int compared = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // Four bytes a cell, two hex digits a byte: cell (3, 2) starts at (2 * 100 + 3) *
                // 8 = 1624.
                const size_t at = size_t(y * 100 + x) * 8;
                std::array<int, 4> bgra{};
                for (int b = 0; b < 4; ++b)
                    bgra[size_t(b)] =
                        std::stoi(pictures[size_t(s)].substr(at + size_t(b) * 2, 2), nullptr, 16);
                if (bgra[3] != 255 || onOutline(s, x, y)) continue;
                const RgbaColor c = painter.colorAt(x, y);
                const std::array<double, 4> ours{c.blue, c.green, c.red, c.alpha};
                for (size_t b = 0; b < 4; ++b)
                    ASSERT_NEAR(ours[b] * 255, bgra[b], 2)
                        << "picture " << s << " cell " << x << "," << y << " byte " << b;
                ++compared;
            }
        EXPECT_GT(compared, 1000) << "picture " << s;
    }
}

TEST(QtMatrixPainter, NewPictureIsTransparentAndFillsReadBack) {
    QtMatrixPainter painter(100, 100);
    painter.loadPixelData();
    EXPECT_EQ(painter.colorAt(0, 0), (RgbaColor{0, 0, 0, 0}));
    EXPECT_EQ(painter.colorAt(99, 99), (RgbaColor{0, 0, 0, 0}));
    painter.fillRect(kRed, 0, 0, 100, 100);
    // Until the pixels are loaded again the old picture is read.
    EXPECT_EQ(painter.colorAt(99, 99), (RgbaColor{0, 0, 0, 0}));
    painter.loadPixelData();
    EXPECT_EQ(painter.colorAt(99, 99), kRed);
    // Outside the grid: transparent.
    EXPECT_EQ(painter.colorAt(100, 0), (RgbaColor{0, 0, 0, 0}));
    EXPECT_EQ(painter.colorAt(-1, 5), (RgbaColor{0, 0, 0, 0}));
    // A colour per cell answers whatever the picture holds.
    painter.colors.assign(100 * 100, kBlack);
    painter.colors[203] = kGreen;
    EXPECT_EQ(painter.colorAt(3, 2), kGreen);
    painter.renderColors();
    EXPECT_EQ(qGreen(painter.matrixImage().pixel(3, 2)), 255);
}

TEST(QtMatrixPainter, RunsOfCellsReadAsEachCellOnItsOwn) {
    QtMatrixPainter painter(100, 100);
    painter.drawLinearGradient({kRed, {0, 0, 1, 0.5}}, {0, 1}, 0, 0, 100, 100);
    painter.loadPixelData();
    Plendra::BlankMatrixPainter blank(100, 100);
    std::vector<Plendra::MatrixPainter::Cell> inside, edges;
    // 37 and 53 share no factor with 100, so the walk jumps about the grid and repeats after 100
    // steps: the run holds 100 different cells three times.
    for (int32_t k = 0; k < 300; ++k) inside.push_back({(k * 37) % 100, (k * 53) % 100});
    edges = inside;
    edges.insert(edges.begin() + 100, {{-1, 5}, {100, 0}, {5, 100}, {99, 99}});
    const auto check = [](const Plendra::MatrixPainter& p, const auto& cells, const char* what) {
        std::vector<RgbaColor> run(cells.size(), {9, 9, 9, 9});
        p.colorsAt(cells.data(), cells.size(), run.data());
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(run[i], p.colorAt(cells[i].first, cells[i].second)) << what << " " << i;
    };
    check(painter, inside, "loaded");
    check(painter, edges, "loaded, some outside");
    check(blank, inside, "blank");
    check(blank, edges, "blank, some outside");
    painter.colors.assign(100 * 100, kBlack);
    painter.colors[203] = kGreen;
    // The walk meets column 3 only at k = 19, 119 and 219, in row 7, so the green cell has to be
    // added by hand.
    inside.push_back({3, 2});
    check(painter, inside, "a colour per cell");
    check(painter, edges, "a colour per cell, some outside");
}

TEST(QtMatrixPainter, LoadedRunsReadEveryByteAsEachCellDoes) {
    // Every byte value in the colour parts, then in the cover.
    QtMatrixPainter opaque(256, 256);
    // Over the square x, y and x ^ y each take all 256 values, one to each colour part.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            opaque.colors.push_back({(x + 0.5) / 255, (y + 0.5) / 255, ((x ^ y) + 0.5) / 255, 1});
    opaque.renderColors();
    // A filled colors list would be read in place of the pixels. It is cleared after
    // renderColors(), which draws from it.
    opaque.colors.clear();
    QtMatrixPainter covered(256, 256);
    for (int x = 0; x < 256; ++x) covered.fillRect({1, 0.5, 0.25, x / 255.0}, x, 0, 1, 256);
    for (QtMatrixPainter* p : {&opaque, &covered}) {
        p->loadPixelData();
        std::vector<Plendra::MatrixPainter::Cell> cells;
        for (int32_t y = 0; y < 256; ++y)
            for (int32_t x = 0; x < 256; ++x) cells.push_back({x, y});
        std::vector<RgbaColor> run(cells.size());
        p->colorsAt(cells.data(), cells.size(), run.data());
        std::array<bool, 256> alphas{};
        for (size_t i = 0; i < cells.size(); ++i) {
            const RgbaColor one = p->colorAt(cells[i].first, cells[i].second);
            ASSERT_EQ(std::memcmp(&run[i], &one, sizeof one), 0) << i;
            alphas[size_t(qAlpha(p->matrixImage().pixel(cells[i].first, cells[i].second)))] = true;
        }
        if (p == &covered) {
            // Proves the columns really reached every alpha, so no cover value went unread.
            EXPECT_EQ(std::count(alphas.begin(), alphas.end(), true), 256);
            EXPECT_EQ(qAlpha(p->matrixImage().pixel(255, 0)), 255);
        }
    }
}

TEST(QtMatrixPainter, FillsWriteThePixelsThePainterWrites) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first twelve are edge cases, each tried on every rectangle: halves between byte values,
    // parts out of range or not finite, and alphas around full cover. 1 - 1e-12 becomes exactly 1
    // as a float, while 0.99 stays below it.
    std::vector<RgbaColor> colours = {kRed,
                                      kBlack,
                                      Plendra::RgbaColor::white(),
                                      {0.5, 0.25, 1 / 255.0, 1},
                                      {254.5 / 255, 0.5 / 255, 127.5 / 255, 1},
                                      {1.5, -0.5, nan, 2},
                                      {inf, -inf, 0.3, inf},
                                      {0.2, 0.4, 0.6, 1 - 1e-12},
                                      {0.2, 0.4, 0.6, 0.99},
                                      {0.2, 0.4, 0.6, 0.5},
                                      {0.2, 0.4, 0.6, 0},
                                      {0.2, 0.4, 0.6, nan}};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> part(-0.1, 1.1);
    for (int i = 0; i < 400; ++i) colours.push_back({part(random), part(random), part(random), 1});
    struct Rect {
        int64_t x, y, w, h;
    };
    // Beside plain ones these are a rectangle of no width, one of negative width, some that
    // overhang the left, right or lower side, and one that starts just below the last row.
    const Rect rects[] = {{0, 0, 100, 100}, {10, 20, 30, 40}, {99, 99, 1, 1},   {30, 0, 70, 100},
                          {0, 0, 0, 5},     {5, 5, -3, 4},    {-5, 10, 20, 20}, {90, 90, 20, 20},
                          {0, 0, 101, 100}, {0, 100, 5, 1}};
    for (size_t c = 0; c < colours.size(); ++c)
        for (const Rect& r : rects) {
            // Index 12 is the first random colour; only {10, 20, 30, 40} has x = 10, so each
            // random colour is filled once, not ten times.
            if (c >= 12 && r.x != 10) continue;
            QtMatrixPainter painter(100, 100);
            // A picture that varies and is partly transparent, so blending and stray writes
            // outside the rectangle both show.
            painter.drawLinearGradient({{1, 0, 0, 0.25}, kBlue}, {0, 1}, 0, 0, 100, 100);
            QImage plain = painter.matrixImage().copy();
            painter.fillRect(colours[c], r.x, r.y, r.w, r.h);
            {
                const RgbaColor& k = colours[c];
                auto clamped = [](double v) {
                    // Infinity goes to 0, not 1: {inf, -inf, 0.3, inf} has alpha 0 and paints
                    // nothing, while {1.5, -0.5, nan, 2} is opaque red.
                    return float(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0);
                };
                QPainter p(&plain);
                p.setRenderHint(QPainter::Antialiasing, true);
                p.fillRect(QRectF(double(r.x), double(r.y), double(r.w), double(r.h)),
                           QColor::fromRgbF(clamped(k.red), clamped(k.green), clamped(k.blue),
                                            clamped(k.alpha)));
            }
            const QImage& ours = painter.matrixImage();
            ASSERT_EQ(ours.format(), plain.format());
            for (int y = 0; y < 100; ++y) {
                ASSERT_EQ(std::memcmp(ours.constScanLine(y), plain.constScanLine(y), 400), 0)
                    << "colour " << c << " rect " << r.x << "," << r.y << " " << r.w << "x" << r.h
                    << " row " << y;
            }
        }
}

TEST(QtMatrixPainter, FanColourIndicesRunUpAndBack) {
    const std::vector<RgbaColor> colours = {kRed, kGreen, kBlue, kYellow};
    struct Case {
        int count;
        std::vector<size_t> indices;
    };
    // Sector k takes colour min(k, count - k): sector 4 of 6 takes 2, and sector 3 of 5 takes 2
    // again after sector 2.
    for (const auto& c : {Case{6, {0, 1, 2, 3, 2, 1}}, Case{5, {0, 1, 2, 2, 1}}}) {
        QtMatrixPainter painter(100, 100);
        painter.drawSectors(colours, c.count, 0, 2 * kPi, 60, 50, 50);
        painter.loadPixelData();
        for (int k = 0; k < c.count; ++k) {
            const double a = (k + 0.5) * 2 * kPi / c.count;
            // 25 along the middle of the sector, clear of its edges: sector 0 of 6 is read at 30°,
            // cell (71, 62).
            const auto x = int64_t(50 + 25 * std::cos(a)), y = int64_t(50 + 25 * std::sin(a));
            EXPECT_EQ(painter.colorAt(x, y), colours[c.indices[size_t(k)]])
                << "count " << c.count << " sector " << k;
        }
    }
}

TEST(QtMatrixPainter, StopsInterpolatePremultipliedAndGradientsDoNotExtend) {
    QtMatrixPainter painter(100, 100);
    // Opaque red to fully transparent blue: halfway is half-covered red, no blue.
    painter.drawLinearGradient({kRed, {0, 0, 1, 0}}, {0, 1}, 0, 0, 100, 0);
    painter.drawRadialGradient({kGreen, kGreen}, {0, 1}, 50, 50, 0, 0);  // nothing
    painter.loadPixelData();
    const RgbaColor mid = painter.colorAt(50, 10);
    // Parts read back premultiplied: red is 0.5 here, where a straight red would be 1. Blending
    // before premultiplying would leave blue at 0.25.
    EXPECT_NEAR(mid.alpha, 0.5, 0.02);
    EXPECT_NEAR(mid.red, 0.5, 0.02);
    EXPECT_LT(mid.blue, 0.02);

    QtMatrixPainter band(100, 100);
    band.drawLinearGradient({kRed, kBlue}, {0, 1}, 40, 0, 20, 0);
    band.drawRadialGradient({kGreen, kGreen}, {0, 1}, 10, 90, 3, 6);
    band.loadPixelData();
    // The band covers x from 40 to 60, so columns 39 and 60 are the first cells outside it.
    EXPECT_EQ(band.colorAt(39, 50).alpha, 0);
    EXPECT_EQ(band.colorAt(60, 50).alpha, 0);
    EXPECT_EQ(band.colorAt(45, 99).alpha, 1);
    EXPECT_EQ(band.colorAt(10, 90).alpha, 0);  // inside the inner circle
    EXPECT_EQ(band.colorAt(14, 90), kGreen);   // on the ring
    // Stops that do not match their colours draw nothing.
    band.drawLinearGradient({kRed}, {0, 1}, 0, 0, 100, 0);
    band.loadPixelData();
    EXPECT_EQ(band.colorAt(5, 5).alpha, 0);
}

TEST(QtMatrixPainter, GradientColoursSpreadOverTheSteps) {
    const auto out =
        Plendra::MatrixPainter::gradientColors({kBlack, Plendra::RgbaColor::white()}, 4);
    // n steps give n + 1 colours, both ends included: black to white in 4 has reds 0, 0.25, 0.5,
    // 0.75 and 1.
    ASSERT_EQ(out.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(out[i].red, 0.25 * double(i));
    EXPECT_EQ(out[4], Plendra::RgbaColor::white());
    EXPECT_EQ(Plendra::MatrixPainter::gradientColors({kRed, kBlue}, 0).size(), 1u);
    // A single colour or fewer steps than segments: bounded, no division by zero.
    EXPECT_EQ(Plendra::MatrixPainter::gradientColors({kRed}, 3).size(), 4u);
    EXPECT_EQ(Plendra::MatrixPainter::gradientColors({kRed, kBlue, kGreen, kBlack}, 2).size(), 3u);
    EXPECT_TRUE(Plendra::MatrixPainter::gradientColors({}, 3).empty());
}

}  // namespace
