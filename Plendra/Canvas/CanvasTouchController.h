#pragma once

#include <functional>
#include <vector>

#include "Canvas/DrawBoxViewModel.h"
#include "Canvas/WarpViewModel.h"
#include "Stage/FixturePainter.h"
#include "Stage/FixtureSnapGridView.h"
#include "Stage/ZoomViewModel.h"

namespace Plendra {

// One touch on the canvas from down to up: hit test, selection, moving, box
// and warp by the tool mode, and one undo step per touch that reached a
// fixture. A cancelled touch (a starting gesture cancels it) changes nothing.
class CanvasTouchController {
public:
    using Frames = std::vector<CanvasRect>;

    CanvasTouchController(FixtureModel& model, ZoomViewModel& zoom, WarpViewModel& warp,
                          FixturePainter& painter, FixtureSnapGridView& grid)
        : box(model),
          m_model(model),
          m_zoom(zoom),
          m_warp(warp),
          m_painter(painter),
          m_grid(grid) {}

    void touchesBegan(CanvasPoint p, int touches);
    void touchesMoved(CanvasPoint p);
    void touchesEnded(int touches);
    void touchesCancelled(int touches);

    // The front-most view under the point, the touch area grown when zoomed out.
    TessaroTouchMoveView::Ref hitTest(CanvasPoint p) const;
    Frames fixtureViewFrames() const;
    void deselectAll();

    // Moves every view and the grid by the same distance (the canvas pan).
    void moveAll(CanvasPoint delta);

    bool showSnapGrid = false;
    // Space held: a drag moves the whole canvas.
    bool dragAll = false;
    bool editMode = false;
    int simultaneousTouches = 0;
    DrawBoxViewModel box;
    std::function<void(const Frames& before, const Frames& after)> registerUndo;
    std::function<void(bool anySelected)> selectionChanged;
    // A pencil stroke's segment, shown for a moment.
    std::function<void(CanvasPoint from, CanvasPoint to)> drawLine;
    // The touch is over (ended or cancelled): the box drawn under it goes.
    std::function<void()> hideBox;
    // A tap on empty canvas in warp mode goes back to box selection through the tool
    // bar's box button; without it only the mode changes.
    std::function<void()> leaveWarp;

private:
    void moveSelected(CanvasPoint p);

    FixtureModel& m_model;
    ZoomViewModel& m_zoom;
    WarpViewModel& m_warp;
    FixturePainter& m_painter;
    FixtureSnapGridView& m_grid;
    TessaroTouchMoveView::Ref m_touched;
    Frames m_originalFrames;
    CanvasPoint m_lastTouchPoint;
    CanvasPoint m_boxStart;
    bool m_movingFixtures = false;
    bool m_touchedCanvas = false;
    bool m_touchingFixture = false;
};

}  // namespace Plendra
