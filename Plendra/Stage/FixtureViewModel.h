#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/RgbaColor.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Stage/CurrentCanvas.h"
#include "Stage/FixtureSnapGridView.h"
#include "Stage/FixtureViewControls.h"
#include "Stage/UndrawnFixturesListener.h"

namespace Plendra {

class FixtureModel;
class FixturePainter;
class ProjectManager;
class TessaroArea;
class TessaroFixture;
class ZoomViewModel;

// The canvas's shared state (screen flags, gesture points, callbacks to the
// canvas screen) and the life of the fixture views: made for new and loaded
// fixtures, enabled per area and screen, moved, pencil-selected and deleted.
class FixtureViewModel {
public:
    // The store, the canvas's list of views and its painter; the engine's side and the
    // canvas's zoom are attached by their owners (attach).
    FixtureViewModel(ProjectManager& projectManager, FixtureModel& fixtureModel,
                     FixturePainter& fixturePainter)
        : m_projectManager(projectManager),
          m_fixtureModel(fixtureModel),
          m_fixturePainter(fixturePainter) {}
    FixtureViewModel(const FixtureViewModel&) = delete;
    FixtureViewModel& operator=(const FixtureViewModel&) = delete;

    // The engine's side while the registration lives; the one attached last answers.
    [[nodiscard]] ListenerSlot<FixtureViewControls>::Registration attach(
        FixtureViewControls& controls) {
        return {m_controls, controls};
    }
    // The zoom of the canvas shown, while it lives; without one views are made at zoom 1.
    [[nodiscard]] ListenerSlot<ZoomViewModel>::Registration attach(ZoomViewModel& zoom) {
        return {m_zoom, zoom};
    }
    // The canvas screen shown, while it lives; the one attached last hears what follows.
    [[nodiscard]] ListenerSlot<CurrentCanvas>::Registration attach(CurrentCanvas& canvas) {
        return {m_canvas, canvas};
    }
    // Told when a project opens with fixtures that could not be drawn, while it lives.
    [[nodiscard]] ListenerSlot<UndrawnFixturesListener>::Registration attach(
        UndrawnFixturesListener& listener) {
        return {m_undrawn, listener};
    }
    ProjectManager& projectManager() const { return m_projectManager; }
    FixtureModel& fixtureModel() const { return m_fixtureModel; }
    FixturePainter& fixturePainter() const { return m_fixturePainter; }

    // Screen flags; the effects read the first four from their own threads.
    std::atomic<bool> editMode{false};
    std::atomic<bool> showDesignScreen{true};
    std::atomic<bool> showPlayAndWriteScreen{false};
    std::atomic<bool> showEffectEditorViews{false};
    bool showWizardScreen = false;
    bool showLabel = false;
    bool showSnapGrid = false;
    bool showMiniView = false;
    bool sceneMode = false;
    bool macAllFixtureDragging = false;

    // Told to the canvas screen attached; nothing while none is.
    void addMiniViews() const { tell(&CurrentCanvas::addMiniViews); }
    void removeMiniViews() const { tell(&CurrentCanvas::removeMiniViews); }
    void toggleDesignScreen() const { tell(&CurrentCanvas::toggleDesignScreen); }
    void togglePlayAndWriteScreen() const { tell(&CurrentCanvas::togglePlayAndWriteScreen); }
    void toggleWizardScreen() const { tell(&CurrentCanvas::toggleWizardScreen); }
    void showEffectEditViews(bool show) const { tell(&CurrentCanvas::showEffectEditViews, show); }
    void showFixtureProperties() const { tell(&CurrentCanvas::showFixtureProperties); }
    void drawLine(CanvasPoint from, CanvasPoint to) const {
        tell(&CurrentCanvas::drawLine, from, to);
    }

    FixtureSnapGridView gridSnapView;
    double selectorCellHeight = 78;
    double gapBetweenFixtures = 10;
    double addingFixtureLargestYValue = 0;
    double macTopBarOffSet = 14;
    CanvasRect fixtureFrame;
    TessaroTouchMoveView::Ref fixtureView = TessaroTouchMoveView::make();
    TessaroTouchMoveView::Ref fixtureViewSelected;
    std::vector<TessaroFixture*> currentFixtures;
    std::pair<int, int> patchStartAddress{0, 1};

    // Gesture state of one touch.
    bool touchedCanvas = true;
    bool movingFixtures = false;
    CanvasPoint lastTouchPoint, drawLinePoint, initialTouchPoint, moveSelectedTouchPoint,
        moveAllTouchPoint, selectWithPencilTouchPoint;

    bool enableViews = true;
    TessaroArea* activatedArea = nullptr;

    const std::vector<TessaroTouchMoveView::Ref>& arrayOfFixtureViews() const { return m_views; }

    // Views for a stored fixture; false (and nothing kept) when the fixture
    // cannot have one: unknown shape, no current area, no control object.
    bool createFixtureViews(TessaroFixture& fixture, int count, int index, bool addToModel);
    TessaroTouchMoveView::Ref makeCircleFixtureView(int count, int index, RgbaColor color) const;
    // The x new rows are centred on.
    double rowMiddleX() const;
    TessaroTouchMoveView::Ref makeMatrixFixtureView(const TessaroFixture& fixture, int count,
                                                    int index, RgbaColor color) const;
    static TessaroTouchMoveView::Ref applyFixtureSize(const TessaroFixture& fixture,
                                                      TessaroTouchMoveView::Ref view);

    void loadProjectViews();
    // The current areas' fixtures without a view.
    std::vector<TessaroFixture*> undrawnFixtures() const;
    // Views for the fixtures without one that can have one now (their library loaded), each
    // in its own area at its stored place; true when any was drawn.
    bool drawUndrawnFixtures();
    void createViewsForCurrentArea();
    void applyStoredPositions();
    // Every view's centre and rotation into its stored fixture; saved when no
    // layer is current.
    void storeFixturePositions();

    void updateEnabledFixtureViews();
    void enableViewsOfActivatedArea();
    void enableFixtureViewsForScreen();
    void setFixtureViewsEnabled();
    void propagateEditMode();
    // From the wizard back to the design screen: each flag set, then its switch told.
    void closeWizardScreen();
    void updateEffectSelection(TessaroTouchMoveView& view);
    // Many views' changes of selection (select all, a box) told the current layer as one.
    void inOneSelection(const std::function<void()>& reports);

    void deleteSelectedFixtures();
    // Deletes these views' fixtures (each still on the canvas) from the canvas and the store.
    void deleteFixtureViews(const std::vector<TessaroTouchMoveView::Ref>& views);
    void moveSelectedFixtures();
    void selectWithPencil();
    void checkTouchOnFixture();
    void drawLineSegment();

    static TessaroFixture* storedFixtureOf(const std::shared_ptr<void>& handle) {
        return static_cast<TessaroFixture*>(handle.get());
    }
    // A handle that refers to the stored fixture without owning it.
    static std::shared_ptr<void> handleOf(TessaroFixture* fixture) {
        return std::shared_ptr<void>(std::shared_ptr<void>(), fixture);
    }
    // The area colour numbered by `color`, wrapping round the table.
    static RgbaColor areaColor(int64_t color);

private:
    template <class... A, class... V>
    void tell(void (CurrentCanvas::*what)(A...), V... values) const {
        if (CurrentCanvas* canvas = m_canvas.get()) (canvas->*what)(values...);
    }
    void viewsChanged();
    bool sceneScreenShown() const {
        return showDesignScreen || showWizardScreen || showPlayAndWriteScreen;
    }

    ProjectManager& m_projectManager;
    FixtureModel& m_fixtureModel;
    FixturePainter& m_fixturePainter;
    ListenerSlot<FixtureViewControls> m_controls;
    ListenerSlot<ZoomViewModel> m_zoom;
    ListenerSlot<CurrentCanvas> m_canvas;
    ListenerSlot<UndrawnFixturesListener> m_undrawn;
    std::vector<TessaroTouchMoveView::Ref> m_views;
};

}  // namespace Plendra
