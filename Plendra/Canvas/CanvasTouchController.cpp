#include "Canvas/CanvasTouchController.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Stage/FixtureValuesHelper.h"

namespace Plendra {

CanvasTouchController::Frames CanvasTouchController::fixtureViewFrames() const {
    Frames frames;
    for (const auto& v : m_model.views()) frames.push_back(v->frame());
    return frames;
}

TessaroTouchMoveView::Ref CanvasTouchController::hitTest(CanvasPoint p) const {
    const double grow = m_zoom.touchGrowth();
    const auto views = m_model.views();
    // The drawn outlines first: zoomed out, a neighbour's grown area covers a fixture's body.
    for (const double g : {0.0, grow}) {
        for (auto it = views.rbegin(); it != views.rend(); ++it)
            if ((*it)->hitTest(p, g)) return *it;
        if (grow <= 0) break;
    }
    return nullptr;
}

void CanvasTouchController::touchesBegan(CanvasPoint p, int touches) {
    simultaneousTouches += touches;
    m_lastTouchPoint = p;
    m_boxStart = p;
    m_touchedCanvas = true;
    m_movingFixtures = false;
    if (auto v = hitTest(p)) {
        m_originalFrames = fixtureViewFrames();
        m_originalViews = m_model.views();
        m_touched = v;
        m_touchingFixture = true;
        v->touchBegan();
    }
    // Any enabled fixture under the touch arms the move, though a disabled one lies over it.
    const double grow = m_zoom.touchGrowth();
    for (const auto& v : m_model.views())
        if (v->isEnabled && v->hitTest(p, grow)) {
            m_movingFixtures = true;
            m_touchedCanvas = false;
            break;
        }
    if (m_model.currentFixtureModeType == FixtureModeType::WARP) {
        m_warp.warpInitialTouchPoint = p;
        m_warp.beginWarp();
    }
    m_painter.updateFixturesImage(false);
}

void CanvasTouchController::moveSelected(CanvasPoint t) {
    if (!m_movingFixtures) return;
    CanvasPoint d{t.x - m_lastTouchPoint.x, t.y - m_lastTouchPoint.y};
    if (showSnapGrid && m_touched && m_grid.unit > 0) {
        const double u = m_grid.unit;
        const double rx = std::fmod(m_grid.minX, u), ry = std::fmod(m_grid.minY, u);
        const CanvasPoint c = m_touched->center();
        d = {std::round((t.x - rx) / u) * u + rx - c.x, std::round((t.y - ry) / u) * u + ry - c.y};
    }
    for (const auto& v : FixtureValuesHelper::selectedFixtureViews(m_model)) {
        CanvasRect f = v->frame();
        v->setFrame({f.x + d.x, f.y + d.y, f.width, f.height});
    }
    m_lastTouchPoint = t;
}

void CanvasTouchController::moveAll(CanvasPoint d) {
    for (const auto& v : m_model.views()) {
        const CanvasRect f = v->frame();
        v->setFrame({f.x + d.x, f.y + d.y, f.width, f.height});
    }
    m_grid.minX += d.x;
    m_grid.minY += d.y;
    m_grid.updateLineCounts();
    // The warp box outlines the selection where it now is.
    m_warp.refitWarpBox();
    if (movedAll) movedAll(d);
}

void CanvasTouchController::touchesMoved(CanvasPoint p) {
    m_painter.isDraggingOrSwiping = true;
    if (moveAllFixtures(p)) return;
    if (p.x != m_lastTouchPoint.x || p.y != m_lastTouchPoint.y) m_touchedCanvas = false;
    const auto mode = m_model.currentFixtureModeType;
    if (mode == FixtureModeType::SELECT_SINGLE && !m_movingFixtures) {
        // The turned outline, as a tap meets it: a strip turned upright is drawn away from
        // its frame.
        for (const auto& v : m_model.views())
            if (v->isEnabled && v->hitTest(p, 0))
                v->setTessaroSelectedMode(TessaroSelectedMode::Selected);
        if (drawLine) drawLine(m_lastTouchPoint, p);
        m_lastTouchPoint = p;
    }
    if (mode == FixtureModeType::WARP) {
        if (simultaneousTouches < 2)
            m_warp.warpManager.warpTo(p.x, p.y);
        else
            m_warp.warpManager.scaleWarp(m_zoom.relativeZoomScale);
        m_warp.refitWarpBox();
    } else {
        moveSelected(p);
        if ((mode == FixtureModeType::SELECT_BOX || mode == FixtureModeType::DESELECT_BOX) &&
            !m_movingFixtures && simultaneousTouches == 1) {
            box.boxFrame = {m_boxStart.x, m_boxStart.y, p.x - m_boxStart.x, p.y - m_boxStart.y};
            applyBoxSelection();
            if (box.updateBox) box.updateBox(box.boxFrame);
        }
    }
    if (m_touched) m_touched->touchMoved(true);
    m_painter.updateFixturesImage(false);
}

bool CanvasTouchController::moveAllFixtures(CanvasPoint p) {
    if (!dragAll) return false;
    // A drag of all is no tap on the canvas: warp stays on.
    if (p.x != m_lastTouchPoint.x || p.y != m_lastTouchPoint.y) m_touchedCanvas = false;
    moveAll({p.x - m_lastTouchPoint.x, p.y - m_lastTouchPoint.y});
    m_lastTouchPoint = p;
    m_painter.updateFixturesImage(false);
    return true;
}

void CanvasTouchController::changeSelection(const std::function<void()>& changes) {
    if (inOneSelection)
        inOneSelection(changes);
    else
        changes();
}

void CanvasTouchController::applyBoxSelection() {
    changeSelection([&] {
        for (const auto& v : m_model.views()) box.updateSelection(*v);
    });
}

void CanvasTouchController::deselectFixtureViews() {
    changeSelection([&] {
        for (const auto& v : m_model.views())
            v->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
    });
}

void CanvasTouchController::deselectAllOnCanvasTap() {
    if (editMode || !m_touchedCanvas) return;
    deselectFixtureViews();
}

void CanvasTouchController::clearSelectionChangedFlags() {
    for (const auto& v : m_model.views()) v->selectChanged = false;
}

void CanvasTouchController::touchesEnded(int touches) {
    m_movingFixtures = false;
    m_painter.endDragOrSwipe();
    if (hideBox) hideBox();
    const auto mode = m_model.currentFixtureModeType;
    // A drag of the whole canvas is no tap on it: the selection stays.
    if (!dragAll && simultaneousTouches == 1 && mode != FixtureModeType::WARP && !m_touchingFixture)
        deselectAllOnCanvasTap();
    if (mode == FixtureModeType::WARP && m_touchedCanvas) {
        if (leaveWarp)
            leaveWarp();
        else
            m_model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
    }
    simultaneousTouches = std::max(0, simultaneousTouches - touches);
    clearSelectionChangedFlags();
    if (m_touched) {
        m_touched->touchEnded();
        registerTouchStep(false);
    }
    m_touched.reset();
    m_touchingFixture = false;
    if (selectionChanged)
        selectionChanged(!FixtureValuesHelper::selectedFixtureViews(m_model).empty());
    m_painter.updateFixturesImage(false);
}

void CanvasTouchController::registerTouchStep(bool onlyIfMoved) {
    const auto views = m_model.views();
    Frames before, now;
    bool shownBefore = false;
    // Each view's first place among those the touch began with, found without a search of them
    // all for each view.
    std::unordered_map<const TessaroTouchMoveView*, size_t> original;
    original.reserve(m_originalViews.size());
    for (size_t i = 0; i < m_originalViews.size(); ++i)
        original.try_emplace(m_originalViews[i].get(), i);
    for (const auto& v : views) {
        now.push_back(v->frame());
        auto it = original.find(v.get());
        const bool known = it != original.end() && it->second < m_originalFrames.size();
        before.push_back(known ? m_originalFrames[it->second] : v->frame());
        shownBefore = shownBefore || known;
    }
    m_originalViews.clear();
    // None of the views the touch began on is shown any more: nothing here is its to undo.
    if (!registerUndo || !shownBefore || (onlyIfMoved && now == before)) return;
    registerUndo(before, now);
}

void CanvasTouchController::touchesCancelled(int touches) {
    simultaneousTouches = std::max(0, simultaneousTouches - touches);
    m_movingFixtures = false;
    // The fixtures a cut-off drag moved stay where the window shows them, and the move
    // gets its undo step like any other.
    if (m_touched) registerTouchStep(true);
    m_touched.reset();
    m_touchingFixture = false;
    m_painter.endDragOrSwipe();
    if (hideBox) hideBox();
    // What the touch selected stays selected: the tool bar follows it.
    if (selectionChanged)
        selectionChanged(!FixtureValuesHelper::selectedFixtureViews(m_model).empty());
    m_painter.updateFixturesImage(false);
}

}  // namespace Plendra
