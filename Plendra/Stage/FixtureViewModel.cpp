#include "Stage/FixtureViewModel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "Ground/MatrixArrangementType.h"
#include "Ground/TessaroCircleFixtureView.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixturePainter.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/TessaroMatrixView.h"
#include "Stage/ZoomViewModel.h"
#include "Store/FixtureCells.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroProject.h"

namespace Plendra {

namespace {

// Stored values of imported projects may hold anything: positions are kept
// finite and on a canvas a view can be drawn on.
double storedCoordinate(float v) {
    constexpr double kLimit = 1e6;
    if (!std::isfinite(v)) return 0;
    return std::clamp(double(v), -kLimit, kLimit);
}

// A position no canvas can hold (NaN from an imported project) is put back in
// range in the store too, so the next save does not fail on it.
void boundStoredPosition(TessaroFixture& f) {
    if (double x = storedCoordinate(f.xPosition()); x != double(f.xPosition()))
        f.setXPosition(float(x));
    if (double y = storedCoordinate(f.yPosition()); y != double(f.yPosition()))
        f.setYPosition(float(y));
}

}  // namespace

RgbaColor FixtureViewModel::areaColor(int64_t color) {
    const auto& colors = ProjectManager::areaColors();
    const auto n = int64_t(colors.size());
    const auto& c = colors[size_t(((color % n) + n) % n)];
    return {c[0], c[1], c[2], 1};
}

double FixtureViewModel::rowMiddleX() const {
    // The middle of the canvas the fixtures are fitted into: the window's middle lies to one
    // side of it where the bars beside the canvas differ, and each add at a smaller zoom
    // would land further to that side.
    const ZoomViewModel* zoom = m_zoom.get();
    if (zoom && zoom->screenVisibleRect.width > 0) return zoom->screenVisibleRect.center().x;
    return fixtureFrame.width / 2;
}

TessaroTouchMoveView::Ref FixtureViewModel::makeCircleFixtureView(int count, int index,
                                                                  RgbaColor color) const {
    const double H = fixtureFrame.height;
    const ZoomViewModel* zoom = m_zoom.get();
    const double z = zoom ? zoom->currentZoom : 1.0;
    const int half = count / 2;
    const double size = H / tessaroSizeDivisor(TessaroTouchMoveSize::M);
    const double step = 2 * FixtureSnapGridView::baseGridUnit * z;
    const double e = step - size;
    const double x = rowMiddleX() - e - double(half - index) * step;
    const double y = addingFixtureLargestYValue - size / 2;
    auto view = TessaroCircleFixtureView::make({x, y, size, size}, H);
    view->selectedColor = color;
    return view;
}

TessaroTouchMoveView::Ref FixtureViewModel::makeMatrixFixtureView(const TessaroFixture& fixture,
                                                                  int count, int index,
                                                                  RgbaColor color) const {
    const double H = fixtureFrame.height;
    const double rows = std::max<int16_t>(1, fixture.rows());
    const double columns = std::max<int16_t>(1, fixture.columns());
    // Laid out at the canvas's zoom, at which createFixtureViews draws it: a base-size frame
    // drawn smaller about its centre would leave each add of a zoomed-out canvas further below
    // the last and a block's members further apart.
    const ZoomViewModel* zoom = m_zoom.get();
    const double z = zoom ? zoom->currentZoom : 1.0;
    const double cell = H / tessaroSizeDivisor(TessaroTouchMoveSize::M) * z;
    const double w = columns * cell, h = rows * cell;
    const double step = w + gapBetweenFixtures;
    const int half = count / 2;
    const double x = rowMiddleX() - step / 2 - double(half - index) * step;
    const double y = addingFixtureLargestYValue + gapBetweenFixtures;
    auto view = TessaroMatrixView::make({x, y, w, h}, rows, columns, H);
    view->selectedColor = color;
    view->shape = view->rows == 1 || view->columns == 1 ? TessaroTouchMoveShape::Bar
                                                        : TessaroTouchMoveShape::Matrix;
    return view;
}

TessaroTouchMoveView::Ref FixtureViewModel::applyFixtureSize(const TessaroFixture& fixture,
                                                             TessaroTouchMoveView::Ref view) {
    static constexpr TessaroTouchMoveSize kSizes[] = {
        TessaroTouchMoveSize::XS, TessaroTouchMoveSize::S, TessaroTouchMoveSize::M,
        TessaroTouchMoveSize::L, TessaroTouchMoveSize::XL};
    const int16_t size = fixture.size();
    if (size < 0 || size > 4) return view;
    view->tessaroViewSize = kSizes[size];
    view->applySize();
    return view;
}

bool FixtureViewModel::createFixtureViews(TessaroFixture& fixture, int count, int index,
                                          bool addToModel) {
    ProjectManager* pm = &m_projectManager;
    if (!pm->currentArea) return false;
    TessaroArea* area = pm->currentArea;
    const auto& areas = pm->currentAreas;
    if (std::find(areas.begin(), areas.end(), area) == areas.end()) return false;
    const int16_t shape = fixture.shape();
    if (!isSingleFixtureShape(shape) && !isGridShape(shape)) return false;
    const RgbaColor color = areaColor(area->color());
    boundStoredPosition(fixture);

    // Made whole before anything is kept: a fixture that cannot have all its
    // control objects leaves no view behind.
    TessaroTouchMoveView::Ref view = isGridShape(shape)
                                         ? makeMatrixFixtureView(fixture, count, index, color)
                                         : makeCircleFixtureView(count, index, color);
    if (shape == 5) {
        view->shape = TessaroTouchMoveShape::Square;
        if (auto* round = dynamic_cast<TessaroCircleFixtureView*>(view.get())) round->select();
    }
    // Every view is drawn at the one zoom of the canvas, a new one as those already there.
    const ZoomViewModel* zoom = m_zoom.get();
    view->currentZoom = zoom ? zoom->currentZoom : 1.0;
    if (const int16_t size = fixture.size(); size >= 0 && size <= 4)
        view = applyFixtureSize(fixture, view);
    else
        view->applySize();
    if (auto* matrix = dynamic_cast<TessaroMatrixView*>(view.get()))
        matrix->setArrangement(MatrixArrangements::fromStoredCode(fixture.arrangement())
                                   .value_or(MatrixArrangementType::RIGHT_DOWN));
    const int channels = int(fixture.channel().size());
    const auto effectViews = view->effectViews();
    TessaroArea* first = areas.front();
    FixtureViewControls* controls = m_controls.get();
    for (size_t k = 0; k < effectViews.size(); ++k) {
        const bool made =
            controls && controls->attachControlObject(fixture, channels * int(k), effectViews[k],
                                                      area, area == first ? nullptr : first);
        if (!made) {
            if (controls) {
                std::vector<const TessaroTouchMoveView*> attached;
                for (size_t j = 0; j < k; ++j) attached.push_back(effectViews[j].get());
                controls->detachControlObjects(attached);
            }
            return false;
        }
    }

    fixtureView = view;
    pm->saveContext();
    if (addToModel) {
        m_fixtureModel.fixturesDictionary.push_back({view, handleOf(&fixture)});
        view->setIsEnabled(true, sceneScreenShown());
        area->addFixturesObject(&fixture);
        pm->saveContext();
    }
    view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    m_views.push_back(view);
    viewsChanged();
    if (controls) controls->lightUp(*view, true);
    view->setRotationAngle(fixture.rotationDegrees());
    currentFixtures = pm->allFixturesOfCurrentAreas();
    return true;
}

void FixtureViewModel::viewsChanged() {
    if (FixtureViewControls* controls = m_controls.get()) controls->refreshAreaCells();
    if (!m_views.empty())
        fixtureView->updateEffectFixtureSelection = [this](TessaroTouchMoveView& v) {
            updateEffectSelection(v);
        };
}

void FixtureViewModel::updateEffectSelection(TessaroTouchMoveView& view) {
    const bool selected = view.tessaroSelectedMode == TessaroSelectedMode::Selected;
    FixtureViewControls* controls = m_controls.get();
    if (!controls) return;
    controls->currentLayerSelection(view, selected);
    controls->lightUp(view, selected);
}

void FixtureViewModel::inOneSelection(const std::function<void()>& reports) {
    // Each view's light-up finds its canvas entry: in an index, not a search of the canvas.
    const auto lookups = m_fixtureModel.indexedLookups();
    if (FixtureViewControls* controls = m_controls.get())
        controls->inOneSelection(reports);
    else
        reports();
}

void FixtureViewModel::loadProjectViews() {
    ProjectManager* pm = &m_projectManager;
    m_views.clear();
    viewsChanged();
    // Positions are stored at the base zoom: the project's views are made at it.
    if (ZoomViewModel* zoom = m_zoom.get()) zoom->currentZoom = zoom->baseZoom;
    for (TessaroFixture* f : pm->allFixturesOfCurrentAreas()) boundStoredPosition(*f);
    pm->reloadCurrentAreas();
    // Fixtures an older add left in no area are shown in the first: none stays hidden.
    pm->adoptFixturesWithoutArea();
    for (TessaroFixture* f : pm->allFixturesOfCurrentAreas()) boundStoredPosition(*f);
    // Only the fixtures that got a view are paired, so no view meets another
    // view's fixture when one could not be made.
    std::vector<TessaroFixture*> shown;
    const auto areas = pm->currentAreas;
    for (TessaroArea* area : areas) {
        pm->setCurrentArea(area);
        pm->reloadCurrentLayers();
        pm->saveContext();
        auto own = area->fixtures();
        const int count = int(own.size()) - 1;
        for (int i = 0; i < int(own.size()); ++i)
            if (createFixtureViews(*own[size_t(i)], count, i, false))
                shown.push_back(own[size_t(i)]);
    }
    auto& dictionary = m_fixtureModel.fixturesDictionary;
    dictionary.clear();
    for (size_t i = 0; i < std::min(m_views.size(), shown.size()); ++i)
        dictionary.push_back({m_views[i], handleOf(shown[i])});
    applyStoredPositions();
    if (ZoomViewModel* zoom = m_zoom.get()) zoom->applyZoomToFixtureViews();
    tell(&CurrentCanvas::projectLoaded);
    pm->selectArea(0);
    if (auto undrawn = undrawnFixtures(); !undrawn.empty())
        if (auto* listener = m_undrawn.get()) listener->fixturesUndrawn(undrawn);
}

std::vector<TessaroFixture*> FixtureViewModel::undrawnFixtures() const {
    std::vector<TessaroFixture*> undrawn;
    const auto& dictionary = m_fixtureModel.fixturesDictionary;
    for (TessaroFixture* f : m_projectManager.allFixturesOfCurrentAreas())
        if (std::none_of(dictionary.begin(), dictionary.end(),
                         [f](const auto& e) { return storedFixtureOf(e.storedFixture) == f; }))
            undrawn.push_back(f);
    return undrawn;
}

bool FixtureViewModel::drawUndrawnFixtures() {
    ProjectManager* pm = &m_projectManager;
    const auto undrawn = undrawnFixtures();
    if (undrawn.empty() || !pm->currentProject) return false;
    // Stored places are at the base zoom: the views there are brought to it first.
    if (ZoomViewModel* zoom = m_zoom.get()) zoom->resetZoom();
    // Each in its own area, without selecting it: the canvas keeps its area and scene.
    TessaroArea* current = pm->currentArea;
    bool drawn = false;
    for (TessaroArea* area : pm->currentAreas) {
        pm->currentArea = area;
        auto own = area->fixtures();
        for (int i = 0; i < int(own.size()); ++i) {
            TessaroFixture* f = own[size_t(i)];
            if (std::find(undrawn.begin(), undrawn.end(), f) == undrawn.end()) continue;
            if (!createFixtureViews(*f, int(own.size()) - 1, i, false)) continue;
            m_fixtureModel.fixturesDictionary.push_back({fixtureView, handleOf(f)});
            fixtureView->setCenter(
                {storedCoordinate(f->xPosition()), storedCoordinate(f->yPosition())});
            drawn = true;
        }
    }
    pm->currentArea = current;
    if (drawn) {
        updateEnabledFixtureViews();
        tell(&CurrentCanvas::projectLoaded);
    }
    return drawn;
}

void FixtureViewModel::createViewsForCurrentArea() {
    ProjectManager* pm = &m_projectManager;
    if (!pm->currentArea) return;
    auto own = pm->currentArea->fixtures();
    for (int i = 0; i < int(own.size()); ++i)
        createFixtureViews(*own[size_t(i)], int(own.size()) - 1, i, false);
}

void FixtureViewModel::applyStoredPositions() {
    for (auto& e : m_fixtureModel.fixturesDictionary)
        if (auto* f = storedFixtureOf(e.storedFixture))
            e.view->setCenter({storedCoordinate(f->xPosition()), storedCoordinate(f->yPosition())});
}

void FixtureViewModel::storeFixturePositions() {
    // Each centre as it lies at the base zoom of 1 (scaled about the middle of the visible
    // rectangle, as a reset scales), the zoom the stored sizes and a reopened project
    // have: spacing and sizes stay in one scale whatever zoom the canvas showed. A view
    // knows the zoom it is drawn at, also once the canvas has gone.
    CanvasPoint middle;
    if (const ZoomViewModel* zoom = m_zoom.get())
        middle = {zoom->screenVisibleRect.width / 2, zoom->screenVisibleRect.height / 2};
    bool moved = false;
    // How far the drawn fixtures went, while all went alike.
    std::optional<CanvasPoint> shift;
    bool alike = true;
    int drawn = 0;
    for (auto& e : m_fixtureModel.fixturesDictionary) {
        auto* f = storedFixtureOf(e.storedFixture);
        if (!f) continue;
        const double z = e.view->currentZoom;
        const double r = std::isfinite(z) && z > 0 ? 1 / z : 1;
        const CanvasPoint c = e.view->center();
        const float x = float(middle.x + (c.x - middle.x) * r);
        const float y = float(middle.y + (c.y - middle.y) * r);
        const CanvasPoint d{double(x) - f->xPosition(), double(y) - f->yPosition()};
        if (!shift) shift = d;
        ++drawn;
        alike = alike && std::abs(d.x - shift->x) < 0.01 && std::abs(d.y - shift->y) < 0.01;
        const auto degrees =
            int16_t(TessaroTouchMoveView::normalizedDegrees(e.view->rotationAngle));
        if (x == f->xPosition() && y == f->yPosition() && degrees == f->rotationDegrees()) continue;
        moved = true;
        f->setXPosition(x);
        f->setYPosition(y);
        f->setRotationDegrees(degrees);
    }
    // The canvas moved as a whole (a fit, a reset, a pan): the fixtures it could not draw, their
    // library unread, go along, so the arrangement is the designer's once they are drawn again.
    // One drawn fixture may as well have been dragged alone: then they stay.
    if (moved && alike && drawn > 1)
        for (TessaroFixture* f : undrawnFixtures()) {
            f->setXPosition(float(storedCoordinate(f->xPosition()) + shift->x));
            f->setYPosition(float(storedCoordinate(f->yPosition()) + shift->y));
        }
    ProjectManager* pm = &m_projectManager;
    // The project list's picture of the project shows the old arrangement: it is drawn
    // anew, also when the app ends on the canvas.
    if (moved && pm->currentProject) pm->currentProject->setProjectImage(std::nullopt);
    if (!pm->currentLayer) pm->saveContext();
}

void FixtureViewModel::updateEnabledFixtureViews() {
    ProjectManager* pm = &m_projectManager;
    const bool all =
        pm->currentAreas.empty() || (activatedArea && activatedArea == pm->currentAreas.front());
    enableViews = all;
    if (all) {
        enableFixtureViewsForScreen();
        return;
    }
    setFixtureViewsEnabled();
    enableViewsOfActivatedArea();
}

void FixtureViewModel::enableFixtureViewsForScreen() {
    for (auto& e : m_fixtureModel.fixturesDictionary)
        e.view->setIsEnabled(true, sceneScreenShown());
}

void FixtureViewModel::setFixtureViewsEnabled() {
    for (auto& e : m_fixtureModel.fixturesDictionary) e.view->setIsEnabled(false, false);
}

void FixtureViewModel::enableViewsOfActivatedArea() {
    for (auto& e : m_fixtureModel.fixturesDictionary) {
        auto* f = storedFixtureOf(e.storedFixture);
        TessaroArea* area = f ? f->area() : nullptr;
        if (area != activatedArea) continue;
        fixtureView = e.view;
        e.view->setIsEnabled(true, sceneScreenShown());
    }
}

void FixtureViewModel::closeWizardScreen() {
    showWizardScreen = false;
    toggleWizardScreen();
    showDesignScreen = true;
    toggleDesignScreen();
}

void FixtureViewModel::propagateEditMode() {
    for (auto& e : m_fixtureModel.fixturesDictionary) e.view->editMode = editMode;
}

void FixtureViewModel::deleteSelectedFixtures() {
    deleteFixtureViews(FixtureValuesHelper::selectedFixtureViews(m_fixtureModel));
}

void FixtureViewModel::deleteFixtureViews(const std::vector<TessaroTouchMoveView::Ref>& views) {
    FixtureModel& model = m_fixtureModel;
    FixtureViewControls* controls = m_controls.get();
    // The deleted cells' control objects go together at the end: one by one, each went over
    // every layer's views, and a matrix layer laid its views out again for each cell.
    std::vector<TessaroTouchMoveView::Ref> cells;
    // The canvas's lists are gone over once for the whole delete, not searched for each view.
    // A view's first entry names its stored fixture; a view listed twice is deleted once, and
    // leaves the shown views once for each time it is listed.
    std::unordered_map<const TessaroTouchMoveView*, std::shared_ptr<void>> stored;
    for (const auto& e : model.fixturesDictionary)
        stored.try_emplace(e.view.get(), e.storedFixture);
    std::unordered_set<const TessaroTouchMoveView*> removed;
    std::unordered_map<const TessaroTouchMoveView*, size_t> unshown;
    // The views switched back first, in one selection: each alone searched the canvas and the
    // lit list for its own.
    if (controls)
        inOneSelection([&] {
            for (const auto& v : views) controls->lightUp(*v, false);
        });
    {
        // One commit for the whole deletion: a commit a fixture flushed the disk as many times
        // as fixtures were selected, seconds for a thousand.
        ProjectManager::SaveBatch batch(m_projectManager);
        for (const auto& v : views) {
            ++unshown[v.get()];
            auto entry = stored.find(v.get());
            if (entry == stored.end()) continue;
            if (auto* f = storedFixtureOf(entry->second)) {
                m_projectManager.deleteFixtureCells(*f, true);
                m_projectManager.context().deleteObject(f);
                m_projectManager.saveContext();
            }
            stored.erase(entry);
            removed.insert(v.get());
            // The control objects go from the area lists too: a deleted
            // fixture keeps no output of its own.
            if (controls)
                for (auto& ev : v->effectViews()) cells.push_back(std::move(ev));
        }
        std::erase_if(model.fixturesDictionary,
                      [&](const FixtureModel::Entry& e) { return removed.contains(e.view.get()); });
        const size_t shown = m_views.size();
        std::erase_if(m_views, [&](const TessaroTouchMoveView::Ref& v) {
            auto it = unshown.find(v.get());
            if (it == unshown.end() || it->second == 0) return false;
            --it->second;
            return true;
        });
        if (m_views.size() != shown) viewsChanged();
        if (controls && !cells.empty()) {
            std::vector<const TessaroTouchMoveView*> gone;
            gone.reserve(cells.size());
            for (const auto& cell : cells) gone.push_back(cell.get());
            controls->detachControlObjects(gone);
        }
    }
    m_fixturePainter.updateFixturesImage(false);
}

void FixtureViewModel::moveSelectedFixtures() {
    if (!movingFixtures || sceneMode) return;
    const CanvasPoint t = moveSelectedTouchPoint;
    const auto selected = FixtureValuesHelper::selectedFixtureViews(m_fixtureModel);
    auto moveBy = [&](CanvasPoint d) {
        for (const auto& v : selected) {
            const CanvasRect& f = v->frame();
            v->setFrame({f.x + d.x, f.y + d.y, f.width, f.height});
        }
    };
    if (showSnapGrid) {
        // Without a touched view there is nothing to put on the grid.
        if (!fixtureViewSelected) return;
        const FixtureSnapGridView& g = gridSnapView;
        const double u = g.unit > 0 ? g.unit : 1;
        const CanvasPoint r{std::fmod(g.minX, u), std::fmod(g.minY, u)};
        const CanvasPoint snapped{std::round((t.x - r.x) / u) * u + r.x,
                                  std::round((t.y - r.y) / u) * u + r.y};
        const CanvasPoint c = fixtureViewSelected->center();
        const CanvasPoint d{snapped.x - c.x, snapped.y - c.y};
        lastTouchPoint = {};
        moveBy(d);
        lastTouchPoint = d;
        return;
    }
    moveBy({t.x - lastTouchPoint.x, t.y - lastTouchPoint.y});
    lastTouchPoint = t;
}

void FixtureViewModel::selectWithPencil() {
    if (movingFixtures || m_fixtureModel.currentFixtureModeType != FixtureModeType::SELECT_SINGLE)
        return;
    for (auto& e : m_fixtureModel.fixturesDictionary) {
        if (!e.view->isEnabled || !e.view->hitTest(selectWithPencilTouchPoint, 0)) continue;
        e.view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    }
}

void FixtureViewModel::checkTouchOnFixture() {
    const ZoomViewModel* zoom = m_zoom.get();
    const double grow = zoom ? zoom->touchGrowth() : 0;
    for (auto& e : m_fixtureModel.fixturesDictionary) {
        if (!e.view->hitTest(initialTouchPoint, grow) || !e.view->isEnabled) continue;
        movingFixtures = true;
        touchedCanvas = false;
    }
}

void FixtureViewModel::drawLineSegment() {
    if (m_fixtureModel.currentFixtureModeType != FixtureModeType::SELECT_SINGLE) return;
    if (movingFixtures) return;
    const CanvasPoint from = lastTouchPoint;
    lastTouchPoint = drawLinePoint;
    drawLine(from, drawLinePoint);
}

}  // namespace Plendra
