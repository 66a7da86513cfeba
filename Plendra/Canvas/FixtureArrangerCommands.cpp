/*
 * Turns the canvas screen's buttons and gestures into changes of the fixture views, zoom, warp and
 * snap grid, and reports back to the screen through the links. The zoom model reaches the views
 * through the callbacks from zoomLinks, and the undo model through fixtures, frames and
 * updateFrames. Several commands work on shared state such as the last touch point, the tool mode
 * and the pinch scale, so the order of their assignments matters. The panel functions at the end
 * are plain arithmetic on sizes and keep no state.
 */
#include "Canvas/FixtureArrangerCommands.h"

#include <algorithm>
#include <cmath>

#include "Stage/FixtureValuesHelper.h"
#include "Store/SortedQueries.h"
#include "Store/TessaroGroup.h"
#include "Store/TessaroGroupPosition.h"
#include "Store/UndoModel.h"

namespace Plendra {

// Members are built in the order of the class declaration: pattern copies its callback out of
// links before m_links takes the rest by move. The undo link comes last, so the other members
// exist once the undo model can call back.
FixtureArrangerCommands::FixtureArrangerCommands(FixtureModel& model, FixtureViewModel& viewModel,
                                                 ZoomViewModel& zoom, WarpViewModel& warp,
                                                 FixturePainter& painter, UndoModel& undo,
                                                 Links links)
    : pattern(model, painter, links.updatePattern.value()),
      m_model(model),
      m_viewModel(viewModel),
      m_zoom(zoom),
      m_warp(warp),
      m_painter(painter),
      m_undo(undo),
      m_links(std::move(links)),
      m_undoLink(undo.attach(static_cast<UndoCanvas&>(*this))) {}

// One pass builds the lookup, which spares frames and updateFrames a list search per fixture. The
// view pointers are borrowed and hold only while the dictionary keeps its entries.
std::unordered_map<const TessaroFixture*, TessaroTouchMoveView*>
FixtureArrangerCommands::viewsByFixture() const {
    // A fixture's first view, as a search of the list would find it.
    std::unordered_map<const TessaroFixture*, TessaroTouchMoveView*> views;
    views.reserve(m_model.fixturesDictionary.size());
    for (auto& e : m_model.fixturesDictionary)
        views.try_emplace(FixtureViewModel::storedFixtureOf(e.storedFixture), e.view.get());
    return views;
}

// Entries without a stored fixture are left out; a fixture with two entries appears twice.
std::vector<TessaroFixture*> FixtureArrangerCommands::fixtures() {
    std::vector<TessaroFixture*> out;
    for (auto& e : m_model.fixturesDictionary)
        if (auto* f = FixtureViewModel::storedFixtureOf(e.storedFixture)) out.push_back(f);
    return out;
}

std::vector<FixtureFrame> FixtureArrangerCommands::frames(
    const std::vector<TessaroFixture*>& fixtures) {
    const auto views = viewsByFixture();
    std::vector<FixtureFrame> out;
    out.reserve(fixtures.size());
    for (auto* f : fixtures) {
        auto it = views.find(f);
        if (it == views.end()) {
            // A fixture without a view still gets a default frame, so the result lines up index by
            // index with the input.
            out.emplace_back();
            continue;
        }
        const CanvasRect& r = it->second->frame();
        out.push_back({r.x, r.y, r.width, r.height, it->second->currentZoom});
    }
    return out;
}

void FixtureArrangerCommands::updateFrames(const NextFrame& next) {
    const auto views = viewsByFixture();
    for (auto* f : fixtures()) {
        // The lookup cannot fail: both the fixtures and the map come from the same dictionary.
        TessaroTouchMoveView* v = views.at(f);
        const CanvasRect& r = v->frame();
        if (auto to = next(f, {r.x, r.y, r.width, r.height, v->currentZoom}))
            v->setFrame({to->x, to->y, to->width, to->height});
    }
}

// The callbacks capture this object, so it must outlive their use by the zoom model.
ZoomViewModel::Links FixtureArrangerCommands::zoomLinks() {
    return {
        // Panning: every view and the grid's origin move the other way.
        .animateZoom =
            [this](double dx, double dy) {
                for (auto& e : m_model.fixturesDictionary) {
                    const CanvasRect& f = e.view->frame();
                    e.view->setFrame({f.x - dx, f.y - dy, f.width, f.height});
                }
                // The listener gets the pan itself, not the negated offset applied to the views.
                if (m_links.notifyImageFrame) m_links.notifyImageFrame(dx, dy);
                auto& grid = m_viewModel.gridSnapView;
                grid.minX -= dx;
                grid.minY -= dy;
                grid.updateLineCounts();
            },
        .warpZoom =
            [this] {
                // scaleSelectedFixtures takes no argument, so the factor has to be set first. A
                // current scale of 1.5 and a relative one of 1.2 give 1.8.
                m_warp.warpScaleFactor = m_warp.currentWarpScale * m_zoom.relativeZoomScale;
                m_warp.scaleSelectedFixtures();
                if (m_warp.updateWarpBox) m_warp.updateWarpBox();
                redraw();
            },
        .pinchZoom =
            [this](double) {
                // Views and grid take the same relative scale, which keeps them in step. The
                // redraw is left to the command that applied the pinch.
                m_zoom.scaleFixtureViews(m_zoom.relativeZoomScale);
                m_viewModel.gridSnapView.updateForPinch(m_zoom.pinchPoint,
                                                        m_zoom.relativeZoomScale);
            },
    };
}

std::optional<FixtureModeType> FixtureArrangerCommands::modeOf(ModeButton button) {
    switch (button) {
        case ModeButton::Warp:
            return FixtureModeType::WARP;
        case ModeButton::DeselectBox:
            return FixtureModeType::DESELECT_BOX;
        case ModeButton::SelectBox:
            return FixtureModeType::SELECT_BOX;
        case ModeButton::SelectSingle:
            return FixtureModeType::SELECT_SINGLE;
        case ModeButton::Other:
            break;
    }
    return std::nullopt;
}

void FixtureArrangerCommands::modeChanged(std::optional<ModeButton> sender) {
    m_model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
    // Runs for SELECT_BOX first, so the warp box is hidden before a chosen mode may show it again.
    updateModeButtons();
    if (!sender) return;
    if (const auto mode = modeOf(*sender)) {
        m_model.currentFixtureModeType = *mode;
        updateModeButtons();
    }
    // Must come last: updateModeButtons reports no selected button, which would wipe out the
    // sender's selected look.
    if (m_links.showModeButtons)
        m_links.showModeButtons(sender,
                                std::string(fixtureModeTypeText(m_model.currentFixtureModeType)));
}

void FixtureArrangerCommands::updateModeButtons() {
    if (m_links.showModeButtons)
        m_links.showModeButtons(std::nullopt,
                                std::string(fixtureModeTypeText(m_model.currentFixtureModeType)));
    // Refitted before showHideWarp, which is handed the resulting frame.
    m_warp.refitWarpBox();
    m_warp.hideWarp = m_model.currentFixtureModeType != FixtureModeType::WARP;
    if (m_warp.showHideWarp) m_warp.showHideWarp(m_warp.hideWarp, m_warp.warpBoxFrame);
}

void FixtureArrangerCommands::arrangeFixtures(ArrangeButton sender) {
    // Taken before any view moves, since the undo step is the pair of frames before and after.
    const auto before = m_undo.currentFrames();
    bool matched = true;
    // The line arrangements scale their gaps by this zoom, so it is refreshed on each press.
    pattern.currentZoom = m_zoom.currentZoom;
    switch (sender) {
        case ArrangeButton::X:
            pattern.patternType = PatternType::X_LINE;
            pattern.arrangeFixturesInXCoordinate();
            break;
        case ArrangeButton::Y:
            pattern.patternType = PatternType::Y_LINE;
            pattern.arrangeFixturesInYCoordinate();
            break;
        case ArrangeButton::Vertical:
            pattern.patternType = PatternType::VERTICAL;
            pattern.arrangeFixturesInAVerticalLine();
            break;
        case ArrangeButton::Horizontal:
            pattern.patternType = PatternType::HORIZONTAL;
            pattern.arrangeFixturesInAHorizontalLine();
            break;
        case ArrangeButton::Circle:
            pattern.patternType = PatternType::CIRCLE;
            pattern.arrangeFixturesInACircle();
            break;
        case ArrangeButton::Other:
            matched = false;
            break;
    }
    if (matched) {
        redraw();
        if (pattern.updatePattern) pattern.updatePattern();
    }
    // Even a press that arranged nothing leaves its (empty) undo step.
    m_undo.registerUndo(before, m_undo.currentFrames());
}

void FixtureArrangerCommands::pinchZoom(double scale, CanvasPoint location, GestureState state) {
    m_zoom.pinchScale = scale;
    m_zoom.pinchPoint = pinchLocation;
    m_zoom.applyPinchScale();
    pinchLocation = location;
    // The scale of a finished gesture must not carry over into the next one.
    if (state == GestureState::Ended) m_zoom.lastZoomScale = 1.0;
    redraw();
}

void FixtureArrangerCommands::resetZoom() {
    m_viewModel.gridSnapView.updateForZoom(m_zoom);
    if (m_links.updateMatrixImageForZoom) m_links.updateMatrixImageForZoom();
    const bool any = !m_model.fixturesDictionary.empty();
    // An empty canvas has nothing to fit or store, but the grid, picture and warp box are still
    // refreshed.
    if (any) {
        m_zoom.resetZoom();
        m_zoom.fitFixturesInView();
        m_viewModel.storeFixturePositions();
    }
    m_warp.refitWarpBox();
    pinchLocation = m_zoom.screenVisibleRect.center();
    if (hasZoomRecognizer && any) {
        // Scales the views about the visible centre; the warp is never scaled
        // by a reset.
        m_zoom.pinchPoint = pinchLocation;
        const double scale = m_zoom.fitZoomScale();
        // Zero, negative and NaN scales are refused, and the views keep the fit from above.
        if (scale > 0) {
            // The tool mode is switched just for this scaling and put back right after; leaving
            // early in between would change the user's tool.
            const auto mode = m_model.currentFixtureModeType;
            m_model.currentFixtureModeType = FixtureModeType::SELECT_BOX;
            m_zoom.lastZoomScale = 1.0;
            m_zoom.pinchScale = scale;
            m_zoom.applyPinchScale();
            m_model.currentFixtureModeType = mode;
        }
        m_zoom.lastZoomScale = 1.0;
    }
    redraw();
}

// Two fingers pan the canvas once the gesture has begun, except in warp mode; other events only
// record the touch point and drag state. Each pan step is measured from the previous event: from
// (100, 50) to (110, 45) the grid and views move by (10, -5).
void FixtureArrangerCommands::swipe(GestureState state, int touches, CanvasPoint p) {
    if (state != GestureState::Began && touches == 2 &&
        m_model.currentFixtureModeType != FixtureModeType::WARP) {
        const CanvasPoint d{p.x - m_viewModel.lastTouchPoint.x, p.y - m_viewModel.lastTouchPoint.y};
        auto& grid = m_viewModel.gridSnapView;
        grid.minX += d.x;
        grid.minY += d.y;
        grid.updateLineCounts();
        // moveAllFixtureViews works out its offset from the two stored points, so the new point
        // goes in before the call and lastTouchPoint follows after it.
        m_viewModel.moveAllTouchPoint = p;
        moveAllFixtureViews();
        m_viewModel.lastTouchPoint = m_viewModel.moveAllTouchPoint;
        redraw();
        return;
    }
    m_painter.isDraggingOrSwiping = true;
    m_viewModel.lastTouchPoint = p;
    if (state == GestureState::Ended) {
        m_painter.isDraggingOrSwiping = false;
        m_painter.dragSwipeCount = 0;
    }
}

// Leaves lastTouchPoint as it is; a second call without updating it would move the views again.
void FixtureArrangerCommands::moveAllFixtureViews() {
    const CanvasPoint d{m_viewModel.moveAllTouchPoint.x - m_viewModel.lastTouchPoint.x,
                        m_viewModel.moveAllTouchPoint.y - m_viewModel.lastTouchPoint.y};
    for (auto& e : m_model.fixturesDictionary) {
        const CanvasRect& f = e.view->frame();
        e.view->setFrame({f.x + d.x, f.y + d.y, f.width, f.height});
    }
}

// One touch moves the warp to p; with two or more, p is unused and the zoom's relative scale
// applies. The box is refitted afterwards to match the result.
void FixtureArrangerCommands::moveOrScaleWarp(CanvasPoint p, int simultaneousTouches) {
    if (simultaneousTouches < 2)
        m_warp.warpManager.warpTo(p.x, p.y);
    else
        m_warp.warpManager.scaleWarp(m_zoom.relativeZoomScale);
    m_warp.refitWarpBox();
}

bool FixtureArrangerCommands::toggleSnapGrid() {
    m_viewModel.showSnapGrid = !m_viewModel.showSnapGrid;
    redraw();
    return m_viewModel.showSnapGrid;
}

bool FixtureArrangerCommands::toggleLabels() {
    m_viewModel.showLabel = !m_viewModel.showLabel;
    redraw();
    return m_viewModel.showLabel;
}

// Segment 0 means the circle only in a control of two segments: (0, 2) gives 0, (0, 1) gives 1 and
// (2, 3) gives none.
std::optional<int> FixtureArrangerCommands::shapeForSegment(int segment, int segments) {
    if (segment == 1) return 1;
    if (segment == 0) return segments == 2 ? 0 : 1;
    return std::nullopt;
}

void FixtureArrangerCommands::setMiniViewShown(bool shown) {
    zoomGesturesEnabled = !shown;
    m_viewModel.showMiniView = shown;
    if (m_links.showMiniView) m_links.showMiniView(shown);
    if (!shown) {
        // The zoom is reset while the mini views still exist; they are removed afterwards.
        resetZoom();
        m_viewModel.removeMiniViews();
        return;
    }
    // Raised only while the zoom is reset and the mini views are added, and lowered again at the
    // end.
    m_viewModel.touchedCanvas = true;
    resetZoom();
    m_viewModel.addMiniViews();
    m_viewModel.touchedCanvas = false;
}

// The undo model redraws, and after an undo stores the positions, itself; the warp box
// follows the selection back to where it is now.
void FixtureArrangerCommands::undo() {
    m_undo.undo();
    m_warp.refitWarpBox();
}
void FixtureArrangerCommands::redo() {
    m_undo.redo();
    m_warp.refitWarpBox();
}

void FixtureArrangerCommands::prepareAddFixture(double canvasHeight) {
    double largest = 0;
    bool any = false;
    for (const auto& e : m_model.fixturesDictionary) {
        // The first corner replaces the starting 0, so a canvas whose corners all lie above 0 is
        // measured rightly: a lowest corner at -120 gives -70.
        for (const auto& c : e.view->corners()) largest = any ? std::max(largest, c.y) : c.y;
        any = true;
    }
    m_viewModel.addingFixtureLargestYValue = any ? largest + 50 : 50;
    if (m_viewModel.addingFixtureLargestYValue == 50) {
        m_viewModel.addingFixtureLargestYValue = canvasHeight / 2;
        m_zoom.currentZoom = 1;
        m_zoom.applyZoomToFixtureViews();
    }
}

void FixtureArrangerCommands::selectGroupFixtures(const TessaroGroup& group) {
    for (auto& e : m_model.fixturesDictionary)
        e.view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
    // Kept across all positions so that stamps rise strictly: after 5.0, a second reading of 5.0
    // becomes the next double above it.
    double last = 0;
    for (TessaroGroupPosition* position : groupPositionsInOrder(group)) {
        for (auto& e : m_model.fixturesDictionary) {
            if (FixtureViewModel::storedFixtureOf(e.storedFixture) != position->fixture()) continue;
            TessaroTouchMoveView& v = *e.view;
            v.tessaroSelectedMode = TessaroSelectedMode::Selected;
            // A disabled view is marked selected too, but gets no time stamp.
            if (v.isEnabled) {
                // Two readings of the clock may be equal; the order may not.
                last = std::max(TessaroTouchMoveView::referenceNow(), std::nextafter(last, 1e300));
                v.timeSelected = last;
            } else {
                v.tag = 0;
            }
            // Comes after the mode and the stamp, so whoever is notified finds both in place.
            v.notifySelectionChanged();
            v.canUpdateEffect = true;
        }
    }
    redraw();
}

namespace CanvasPanels {

// For a view 1000 wide and a panel of 200, the open centre is 910 and the collapsed one 1070.
double miniViewOpenCenterX(double V, double w) { return V - w / 2 + 10; }
double miniViewCollapsedCenterX(double V, double w) { return V + w / 2 - 30; }
// Open means that more than three quarters of the panel's width lies inside the view.
bool miniViewIsOpen(double V, double w, double centerX) { return V > centerX + w / 4; }

// A negative dx moves the panel right, a positive one left. Rightward steps check the edge before
// the step, leftward ones after it: with V 1000, w 200 and centre 920, dx 5 gives 915, but dx 10
// is refused.
double dragMiniView(double V, double w, double centerX, double dx) {
    const double left = centerX - w / 2;
    if (dx < 0 && left < V - 30) return centerX - dx;
    if (dx > 0 && left - dx > V - w + 10) return centerX - dx;
    return centerX;
}

double slideOutX(double V, double w) { return V - 0.5 * w; }
double slideInX(double V, double w) { return V - w; }
double miniViewCenterY(double H, double h, double offset) { return H - (0.5 * h + offset); }

// At most 8 rows count, and half a cell is a whole number: baseY 600, 12 rows and cells of 45 give
// 600 - 8 * 22 = 424.
double selectorContainerY(double baseY, int rows, int cellHeight) {
    return baseY - double(std::min(rows, 8) * (cellHeight / 2));
}

int visibleSelectorRows(double canvasHeight, double cellHeight) {
    if (!(cellHeight > 0) || !std::isfinite(canvasHeight)) return 0;
    // Clamped before the cast, because converting a double outside int's range is undefined. The
    // fraction is dropped: 500 / 60 gives 8 rows.
    return int(std::clamp(canvasHeight / cellHeight, 0.0, 1e6));
}

std::string areaSelectorTitle(const std::string& name) {
    // Characters, not bytes: "Bühne 12" is eight, as it reads.
    const auto characters = std::count_if(name.begin(), name.end(), [](char c) {
        // UTF-8 continuation bytes start with the bits 10 and are skipped, so a two-byte letter
        // counts once.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return characters >= 9 ? "      " + name : name;
}

// Multiplying first keeps the integer division from losing everything: 50 gives 127, while 50 /
// 100 alone would be 0.
int channelValueFromPercent(int percent) { return percent * 255 / 100; }

CanvasRect clearOf(CanvasRect r, CanvasRect p) {
    if (p.width <= 0 || p.height <= 0 || p.maxX() <= r.x || p.x >= r.maxX() || p.maxY() <= r.y ||
        p.y >= r.maxY())
        return r;
    // Left, right, above and below, each over the full height or width of r. A panel reaching past
    // an edge makes that strip negative, which counts as no area. For r of 1000 by 600 and a 200
    // by 200 panel in its lower right corner, left has 480000 and above 400000, so left wins; ties
    // go to the earlier strip.
    const CanvasRect sides[] = {{r.x, r.y, p.x - r.x, r.height},
                                {p.maxX(), r.y, r.maxX() - p.maxX(), r.height},
                                {r.x, r.y, r.width, p.y - r.y},
                                {r.x, p.maxY(), r.width, r.maxY() - p.maxY()}};
    CanvasRect best = sides[0];
    for (const CanvasRect& c : sides)
        if (std::max(0.0, c.width) * std::max(0.0, c.height) >
            std::max(0.0, best.width) * std::max(0.0, best.height))
            best = c;
    // A panel that covers all of r still leaves a rectangle of at least 1 by 1.
    return {best.x, best.y, std::max(1.0, best.width), std::max(1.0, best.height)};
}

}  // namespace CanvasPanels

}  // namespace Plendra
