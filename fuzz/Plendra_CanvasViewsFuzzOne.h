#pragma once

// Canvas views from fuzz bytes, as an imported project may hold them: any
// frame (NaN, infinite, huge), any rotation, matrices of any rows x columns,
// any address. Each is hit-tested, box-selected, zoomed, warped and painted;
// every corner and frame must stay finite.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Canvas/CanvasTouchController.h"
#include "Canvas/Views/FixtureImageRenderer.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/TessaroMatrixView.h"

namespace PlendraFuzz {

class CanvasBytes {
public:
    CanvasBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    double number() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Half the time a plain small value, so the geometry paths get reached.
        return (bits & 1) ? d : double(int16_t(bits >> 16));
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

inline void checkFinite(const Plendra::TessaroTouchMoveView& v) {
    for (const auto& p : v.corners())
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    const auto& f = v.frame();
    if (!std::isfinite(f.x + f.y + f.width + f.height) || f.width < 0 || f.height < 0) std::abort();
}

inline void canvasViewsOne(const uint8_t* data, size_t size) {
    using namespace Plendra;
    CanvasBytes in(data, size);
    FixtureModel model;
    std::vector<FixtureImageRenderer::Label> labels;
    for (int n = 0; n < 24 && !in.empty(); ++n) {
        const auto shape = static_cast<TessaroTouchMoveShape>(in.byte() % 5);
        const CanvasRect frame{in.number(), in.number(), in.number(), in.number()};
        TessaroTouchMoveView::Ref v;
        if (shape == TessaroTouchMoveShape::Matrix || shape == TessaroTouchMoveShape::Bar) {
            // Rows x columns and wiring as stored; the matrix bounds its cells.
            const double rows = in.number(), columns = in.number();
            auto matrix = TessaroMatrixView::make(frame, rows, columns, in.number());
            matrix->setArrangement(MatrixArrangementType(in.byte() % 16));
            matrix->shape = shape;
            v = matrix;
        } else {
            v = TessaroTouchMoveView::make(shape, frame);
        }
        v->setRotationAngle(in.number());
        v->tessaroSelectedMode =
            in.byte() & 1 ? TessaroSelectedMode::Selected : TessaroSelectedMode::Unselected;
        model.fixturesDictionary.push_back({v, nullptr});
        labels.push_back({bool(in.byte() & 1), int(int16_t(in.byte() << 8 | in.byte())), "x"});
    }

    ZoomViewModel zoom{model};
    zoom.screenVisibleRect = {0, 0, 320, 200};
    WarpViewModel warp{model};
    FixturePainter painter{[] { return false; }};
    FixtureSnapGridView grid{320, 200};
    CanvasTouchController touch{model, zoom, warp, painter, grid};
    touch.showSnapGrid = in.byte() & 1;
    model.currentFixtureModeType = static_cast<FixtureModeType>(in.byte() % 4);
    for (int step = 0; step < 6 && !in.empty(); ++step) {
        const CanvasPoint p{in.number(), in.number()};
        touch.hitTest(p);
        touch.touchesBegan(p, 1 + (in.byte() & 1));
        touch.touchesMoved({in.number(), in.number()});
        if (in.byte() & 1)
            touch.touchesEnded(1);
        else
            touch.touchesCancelled(1);
        zoom.pinchScale = in.number();
        zoom.applyPinchScale();
        grid.updateForPinch(zoom.pinchPoint, in.number());
        warp.warpScaleFactor = in.number();
        warp.scaleSelectedFixtures();
    }
    zoom.resetAndFitZoom();
    for (const auto& e : model.fixturesDictionary) checkFinite(*e.view);

    FixtureImageRenderer renderer{model, &grid, nullptr, nullptr};
    renderer.setSize({320, 200});
    renderer.showSnapGrid = true;
    renderer.showLabel = false;  // text needs the font database of an application
    renderer.updateFixturesImage();
    (void)FixtureImageRenderer::labelFirstLine(
        0, labels.empty() ? FixtureImageRenderer::Label{} : labels[0]);
}

}  // namespace PlendraFuzz
