#include "Effects/MatrixEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ColourStamp.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/ExactRemainder.h"
#include "Effects/FixtureFirstPlaces.h"
#include "Effects/SlotRows.h"
#include "Ground/MathsHelper.h"

namespace Plendra {

namespace {

// Rounds half away from zero into [0, last]; not a number gives 0.
int64_t cellIndex(double v, int64_t last) {
    const double r = std::round(v);
    if (!(r >= 0)) return 0;
    if (r >= double(last)) return last;
    return static_cast<int64_t>(r);
}

int64_t truncatedSize(double v) {
    if (!(v > 0)) return 0;
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int64_t>(v);
}

}  // namespace

MatrixEffect::MatrixEffect(EffectEngine& engine) : ColorEffect(engine) {
    matrixPainter = engine.makeMatrixPainter(kCells, kCells);
    mSignal = std::make_unique<Signal>(this);
    direction = 1;
    colorEffectAltType = ColorEffectAltType::STREAM;
    // 65 % of a logarithmic scale from 100 to 10000 ms.
    mSignal->setDuration(static_cast<float>(
        std::expm1(std::log1p(100.0) + (std::log1p(10000.0) - std::log1p(100.0)) * 6435 / 9900)));
    MatrixEffect::start(engine.now());
}

void MatrixEffect::start(double at) {
    ColorEffect::start(at);
    computeMatrixBounds();
}

void MatrixEffect::setFixtureViews(std::vector<ViewRef> views) {
    ColorEffect::setFixtureViews(std::move(views));
    computeMatrixBounds();
}

void MatrixEffect::removeFixtureViews(const std::vector<ViewRef>& views) {
    ColorEffect::removeFixtureViews(views);
    computeMatrixBounds();
}

void MatrixEffect::addFixtureViews(const std::vector<ViewRef>& views) {
    ColorEffect::addFixtureViews(views);
    computeMatrixBounds();
}

float MatrixEffect::loopDurationMillis() { return layerLoopMs(); }

void MatrixEffect::setLoopDuration(float ms) { loopDuration = ms > 0 ? ms : 1; }

CanvasPoint MatrixEffect::rotateFixtureView(const TessaroTouchMoveView& v) {
    if (v.angleToMove == 0) return {v.viewFrame.x, v.viewFrame.y};
    auto& helper = m_engine.rotationHelper;
    helper.cosRotation = std::cos(v.angleToMove);
    helper.sinRotation = std::sin(v.angleToMove);
    // A cell's centre turns about its fixture's centre; its turned corners
    // place its box around that centre.
    const double cos = helper.cosRotation, sin = helper.sinRotation;
    const CanvasPoint c = v.center();
    const CanvasPoint s = v.superViewCenterPoint.value_or(c);
    const double dx = c.x - s.x, dy = c.y - s.y;
    const CanvasPoint t = v.topLeftOf();
    return {s.x + dx * cos - dy * sin - c.x + t.x, s.y + dx * sin + dy * cos - c.y + t.y};
}

void MatrixEffect::buildFixtureViewInfos() {
    std::vector<FixtureViewInfo> list;
    list.reserve(tessaroFixtureViews.size());
    const auto& manager = m_engine.manager();
    const FixtureFirstPlaces firstIndex(mFixtures);
    for (const auto& view : tessaroFixtureViews) {
        const TessaroTouchMoveView& v = *view;
        const CanvasPoint o = rotateFixtureView(v);
        const auto corners = v.corners();
        CanvasPoint lo = corners[0], hi = corners[0];
        for (const auto& c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        const auto* fixture = manager.sdkFixturePointerOfView(&v);
        list.push_back({hi.x - lo.x, hi.y - lo.y, o.x, o.y, fixture ? firstIndex.of(fixture) : 0});
    }
    fixtureViewInfoList = std::move(list);
    ++m_infosBuilt;
}

void MatrixEffect::computeMatrixBounds() {
    m_engine.effectLock.syncOrInline([&] {
        buildFixtureViewInfos();
        auto& model = m_engine.matrixImageViewModel;
        if (fixtureViewInfoList.empty()) {
            widthMatrix = heightMatrix = 1;
            model.setFrame({0, 0, 0, 0});
        } else {
            const auto& first = fixtureViewInfoList.front();
            double minX = first.minX, minY = first.minY, maxX = first.minX, maxY = first.minY;
            for (const auto& e : fixtureViewInfoList) {
                minX = std::min(minX, e.minX);
                minY = std::min(minY, e.minY);
                maxX = std::max(maxX, e.minX + e.width);
                maxY = std::max(maxY, e.minY + e.height);
            }
            minXMatrix = minX;
            minYMatrix = minY;
            widthMatrix = truncatedSize(maxX - minX);
            heightMatrix = truncatedSize(maxY - minY);
            model.setFrame({minXMatrix, minYMatrix, double(widthMatrix), double(heightMatrix)});
        }
    });
    m_engine.matrixImageViewModel.updateSize();
}

std::pair<int64_t, int64_t> MatrixEffect::cellOf(const FixtureViewInfo& e) const {
    const double cellWidth = double(widthMatrix) / double(matrixPainter->widthMatrix);
    const double cellHeight = double(heightMatrix) / double(matrixPainter->heightMatrix);
    // A view narrower than a cell at the right or bottom edge rounds to the
    // cell just past the grid: it takes the last cell.
    return {cellIndex((e.width * 0.5 + e.minX - minXMatrix) / cellWidth,
                      matrixPainter->widthMatrix - 1),
            cellIndex((e.height * 0.5 + e.minY - minYMatrix) / cellHeight,
                      matrixPainter->heightMatrix - 1)};
}

const std::vector<MatrixPainter::Cell>& MatrixEffect::viewCells() {
    const CellsKey key{m_infosBuilt,
                       fixtureViewInfoList.size(),
                       minXMatrix,
                       minYMatrix,
                       widthMatrix,
                       heightMatrix,
                       matrixPainter.get(),
                       matrixPainter->widthMatrix,
                       matrixPainter->heightMatrix};
    if (key == m_cellsKey && m_viewCells.size() == fixtureViewInfoList.size()) return m_viewCells;
    m_viewCells.clear();
    // A cell lies within the painter's grid; past 2^31 - 1 (no painter's pixels reach so far) it
    // is read at the last column or row a Cell holds, outside every picture as it was.
    const auto narrow = [](int64_t v) {
        return int32_t(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
    };
    for (const auto& info : fixtureViewInfoList) {
        const auto [x, y] = cellOf(info);
        m_viewCells.push_back({narrow(x), narrow(y)});
    }
    m_cellsKey = key;
    return m_viewCells;
}

int64_t MatrixEffect::cellInt(double v) {
    constexpr double kFar = 1e6;
    if (!(v == v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -kFar, kFar));
}

RgbaColor MatrixEffect::colorOf(int64_t index) const {
    const auto n = int64_t(mColors.size());
    if (n == 0) return RgbaColor::black();
    const int64_t i = ((index % n) + n) % n;
    return mColors[size_t(i)].uiColor(m_engine.colorMixing);
}

void MatrixEffect::updateFixtures(double time) {
    if (mColors.empty() || mFixtures.empty() || paused()) return;
    m_engine.controllersLock.sync([&] {
        const double since = std::max(time, startingTime) - startingTime;
        // A float holds every millisecond up to 2^24 ms (4 h 39 min): short runs keep the float
        // arithmetic their frames always had; a layer played longer would have its time and phase
        // advance in coarse steps (8 ms at 20 h) and stutter, so it is worked out in doubles.
        constexpr double kFloatMs = 16777216.0;
        double elapsed = since;
        float p = 0;
        if (since < kFloatMs) {
            const auto e = static_cast<float>(since);
            elapsed = e;
            p = std::fmod(e / loopDuration, 1.0f);
        } else {
            const double loop = loopDuration;
            p = static_cast<float>(exactRemainder(since, loop) / loop);
        }
        if (!(p >= 0 && p < 1)) p = 0;
        drawFrame(elapsed, p);
        const auto& cells = viewCells();
        // Each cell as ColorMix::rgb(r, g, b, 255) makes it, white the least of the three.
        // Neighbouring cells mostly show one colour: its channels are kept from the cell
        // before. Without the play/write screen no cell is skipped.
        const bool screen = m_engine.fixtureViewModel.showPlayAndWriteScreen;
        ViewColour made;
        made.dimmer = 255;
        ColourStamp now(made);
        // The cells' colours a run at a time: one call of the painter per run, then each cell
        // given its colour straight into its slot, a row of slots at a time.
        constexpr size_t kRun = 64;
        std::array<RgbaColor, kRun> run;
#if defined(__SSE2__)
        // The last colour's red and green, and its blue, in registers; not a number at first,
        // which equals nothing, so the first cell makes its channels.
        __m128d lastRedGreen = _mm_set1_pd(std::numeric_limits<double>::quiet_NaN());
        __m128d lastBlue = lastRedGreen;
        const auto sameAsLast = [&](const RgbaColor& c) {
            const int redGreen = _mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(&c.red), lastRedGreen));
            const int blue = _mm_movemask_pd(_mm_cmpeq_sd(_mm_load_sd(&c.blue), lastBlue)) & 1;
            return (redGreen | blue << 2) == 7;
        };
        const auto keep = [&](const RgbaColor& c) {
            lastRedGreen = _mm_loadu_pd(&c.red);
            lastBlue = _mm_load_sd(&c.blue);
        };
#else
        RgbaColor last;
        bool known = false;
        const auto sameAsLast = [&](const RgbaColor& c) {
            return known && c.red == last.red && c.green == last.green && c.blue == last.blue;
        };
        const auto keep = [&](const RgbaColor& c) {
            last = c;
            known = true;
        };
#endif
        const auto colourOf = [&](size_t k) -> const ColourStamp& {
            const RgbaColor& c = run[k];
            if (!sameAsLast(c)) {
                const auto r = double(redValue(c)), g = double(greenValue(c)),
                           b = double(blueValue(c));
                made.red = r;
                made.green = g;
                made.blue = b;
                made.white = std::min({r, g, b});
                now = ColourStamp(made);
                keep(c);
            }
            return now;
        };
        for (size_t from = 0; from < cells.size(); from += kRun) {
            const size_t n = std::min(kRun, cells.size() - from);
            matrixPainter->colorsAt(cells.data() + from, n, run.data());
            if (!screen) {
                // A row's cells of one colour stored together, a slot in one wide store.
                const auto rows = [&](size_t k, size_t m, SlotRow row) {
                    for (size_t j = 0; j < m;) {
                        colourOf(k + j);
                        // The last colour now equals this cell's in each channel compared
                        // (== holds among numbers, and not a number equals nothing), so the
                        // cells equal to this one are those equal to the last.
                        const size_t end =
                            j + 1 +
                            SlotRows::endOfColour(run.data() + k + j + 1, m - j - 1, run[k + j]);
                        SlotRows::stamp(made, end - j, row + j);
                        j = end;
                    }
                };
                fillRows(from, n, false, rows, [&](size_t k, Slot slot) { colourOf(k).to(slot); });
                continue;
            }
            for (size_t k = 0; k < n; ++k) {
                const ColourStamp& colour = colourOf(k);
                if (!skippedForPlayWrite(from + k)) colour.to(cellColourToFill(from + k));
            }
        }
        applyCellColours();
        countPreviewPass();
        if (m_engine.fixtureViewModel.showEffectEditorViews) {
            auto& model = m_engine.matrixImageViewModel;
            model.setImage(matrixPainter->snapshot());
            model.updateImage();
        }
    });
}

bool isMatrixEffect(const Effect& effect) {
    const auto* matrix = dynamic_cast<const MatrixEffect*>(&effect);
    return matrix && matrix->hidesColorMixButton();
}

}  // namespace Plendra
