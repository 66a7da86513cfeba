#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Canvas/DrawBoxViewModel.h"
#include "Canvas/WarpViewModel.h"
#include "Ground/Required.h"
#include "Stage/FixturePainter.h"
#include "Stage/FixtureSnapGridView.h"
#include "Stage/ZoomViewModel.h"

namespace Plendra {

// One touch on the canvas from down to up: hit test, selection, moving, box
// and warp by the tool mode, and one undo step per touch that reached a
// fixture. A cancelled touch (a starting gesture cancels it) changes nothing
// more, though what it moved keeps its undo step.
class CanvasTouchController {
public:
    using Frames = std::vector<CanvasRect>;

    template <class F>
    using Call = Required<std::function<F>>;
    // What a touch tells the screen, every one given (null where nothing listens).
    struct Links {
        Call<void(const Frames& before, const Frames& after)> registerUndo;
        Call<void(bool anySelected)> selectionChanged;
        // A pencil stroke's segment, shown for a moment.
        Call<void(CanvasPoint from, CanvasPoint to)> drawLine;
        // The box drawn under the touch, as it grows (the box model's updateBox).
        Call<void(CanvasRect)> updateBox;
        // The touch is over (ended or cancelled): the box drawn under it goes.
        Call<void()> hideBox;
        // A tap on empty canvas in warp mode goes back to box selection through the tool
        // bar's box button; null: only the mode changes.
        Call<void()> leaveWarp;
        // Every view and the grid moved by the same distance (a pan or a drag of all): what
        // the screen lays over the fixtures moves with them.
        Call<void(CanvasPoint delta)> movedAll;
        // Many views' changes of selection at once (a box), told as one; null: each alone.
        Call<void(const std::function<void()>& changes)> inOneSelection;
    };

    CanvasTouchController(FixtureModel& model, ZoomViewModel& zoom, WarpViewModel& warp,
                          FixturePainter& painter, FixtureSnapGridView& grid, Links links)
        : box(model, links.updateBox.value()),
          registerUndo(links.registerUndo.value()),
          selectionChanged(links.selectionChanged.value()),
          drawLine(links.drawLine.value()),
          hideBox(links.hideBox.value()),
          leaveWarp(links.leaveWarp.value()),
          movedAll(links.movedAll.value()),
          inOneSelection(links.inOneSelection.value()),
          m_model(model),
          m_zoom(zoom),
          m_warp(warp),
          m_painter(painter),
          m_grid(grid) {}
    // A touch nothing listens to: only the views, the zoom, the warp and the grid change.
    CanvasTouchController(FixtureModel& model, ZoomViewModel& zoom, WarpViewModel& warp,
                          FixturePainter& painter, FixtureSnapGridView& grid)
        : CanvasTouchController(model, zoom, warp, painter, grid,
                                {.registerUndo = nullptr,
                                 .selectionChanged = nullptr,
                                 .drawLine = nullptr,
                                 .updateBox = nullptr,
                                 .hideBox = nullptr,
                                 .leaveWarp = nullptr,
                                 .movedAll = nullptr,
                                 .inOneSelection = nullptr}) {}

    void touchesBegan(CanvasPoint p, int touches);
    void touchesMoved(CanvasPoint p);
    void touchesEnded(int touches);
    void touchesCancelled(int touches);

    // The front-most view drawn under the point; else, zoomed out, the front-most whose grown
    // touch area holds it.
    TessaroTouchMoveView::Ref hitTest(CanvasPoint p) const;
    Frames fixtureViewFrames() const;
    void deselectFixtureViews();
    // After a tap on empty canvas, unless an effect is being edited.
    void deselectAllOnCanvasTap();

    // Moves every view and the grid by the same distance (the canvas pan).
    void moveAll(CanvasPoint delta);

    bool showSnapGrid = false;
    // Space held: a drag moves the whole canvas.
    bool dragAll = false;
    bool editMode = false;
    int simultaneousTouches = 0;
    DrawBoxViewModel box;
    const std::function<void(const Frames& before, const Frames& after)> registerUndo;
    const std::function<void(bool anySelected)> selectionChanged;
    const std::function<void(CanvasPoint from, CanvasPoint to)> drawLine;
    const std::function<void()> hideBox;
    const std::function<void()> leaveWarp;
    const std::function<void(CanvasPoint delta)> movedAll;
    const std::function<void(const std::function<void()>& changes)> inOneSelection;

private:
    void moveSelected(CanvasPoint p);
    // With space held every view and the grid follow the touch; false otherwise.
    bool moveAllFixtures(CanvasPoint p);
    // The box's mode on the views it crosses, undone on those it has left.
    void applyBoxSelection();
    void clearSelectionChangedFlags();
    void changeSelection(const std::function<void()>& changes);
    // The touch's step: each view shown now against its frame when the touch began, keyed by
    // view, so views replaced meanwhile (another project opened) take no other's frame.
    void registerTouchStep(bool onlyIfMoved);

    FixtureModel& m_model;
    ZoomViewModel& m_zoom;
    WarpViewModel& m_warp;
    FixturePainter& m_painter;
    FixtureSnapGridView& m_grid;
    TessaroTouchMoveView::Ref m_touched;
    Frames m_originalFrames;
    // The views those frames are of, kept until the touch is over.
    std::vector<TessaroTouchMoveView::Ref> m_originalViews;
    CanvasPoint m_lastTouchPoint;
    CanvasPoint m_boxStart;
    bool m_movingFixtures = false;
    bool m_touchedCanvas = false;
    bool m_touchingFixture = false;
};

}  // namespace Plendra
