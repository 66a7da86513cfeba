#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Canvas/FixturePatternViewModel.h"
#include "Canvas/WarpViewModel.h"
#include "Ground/Required.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixturePainter.h"
#include "Stage/FixtureViewModel.h"
#include "Stage/ZoomViewModel.h"
#include "Store/UndoModel.h"

namespace Plendra {

class TessaroGroup;

// The canvas screen's commands that change what the canvas shows without
// opening another screen: tool modes, arrangements, pinch zoom (the wheel is
// ScrollWheelZoom's), pan, the snap grid,
// the minimap panel and the mini canvas. The screen's widgets call these and
// answer the callbacks; every command ends by asking the painter for an image.
class FixtureArrangerCommands final : private UndoCanvas {
public:
    enum class ModeButton { Warp, DeselectBox, SelectBox, SelectSingle, Other };
    enum class ArrangeButton { X, Y, Vertical, Horizontal, Circle, Other };
    enum class GestureState { Began, Changed, Ended };

    template <class F>
    using Call = Required<std::function<F>>;
    // What the screen answers the commands with, every one given (null where it shows nothing).
    struct Links {
        // The toolbar button widgets, as the screen shows them.
        Call<void(std::optional<ModeButton> selected, const std::string& modeImage)>
            showModeButtons;
        Call<void(bool shown)> showMiniView;
        Call<void()> updateMatrixImageForZoom;
        Call<void(double dx, double dy)> notifyImageFrame;
        // After an arrangement (the pattern model's).
        Call<void()> updatePattern;
    };

    FixtureArrangerCommands(FixtureModel& model, FixtureViewModel& viewModel, ZoomViewModel& zoom,
                            WarpViewModel& warp, FixturePainter& painter, UndoModel& undo,
                            Links links);

    // Answers for a zoom's pan, warp and pinch, on the views, the matrix picture and the grid.
    ZoomViewModel::Links zoomLinks();
    // A missing sender leaves SELECT_BOX; another button also leaves it but
    // still takes the selected look.
    void modeChanged(std::optional<ModeButton> sender);
    // The tool mode a mode button chooses; none for another button.
    static std::optional<FixtureModeType> modeOf(ModeButton button);
    void updateModeButtons();
    void arrangeFixtures(ArrangeButton sender);
    void pinchZoom(double scale, CanvasPoint location, GestureState state);
    void resetZoom();
    void swipe(GestureState state, int touches, CanvasPoint location);
    void moveOrScaleWarp(CanvasPoint p, int simultaneousTouches);
    void moveAllFixtureViews();
    bool toggleSnapGrid();
    bool toggleLabels();
    // 0 circle, 1 square; none for a segment that names no shape.
    static std::optional<int> shapeForSegment(int segment, int segments);
    void setMiniViewShown(bool shown);
    void undo();
    void redo();
    // Where the next added fixtures go: 50 below the lowest corner, or half
    // the canvas height (and the zoom back to 1) on an empty canvas.
    void prepareAddFixture(double canvasHeight);

    // Selects the views of the group's fixtures, in the group's position
    // order: each is stamped later than the one before.
    void selectGroupFixtures(const TessaroGroup& group);

    // The grey of a toggle button that is on or off.
    static double toggleTint(bool on) { return on ? 0.2 : 206.0 / 255.0; }
    FixturePatternViewModel pattern;
    bool hasZoomRecognizer = true;
    // Pinch and wheel zoom are off while the mini canvas shows.
    bool zoomGesturesEnabled = true;
    CanvasPoint pinchLocation;

private:
    void redraw() override { m_painter.updateFixturesImage(false); }
    // The undo history reaches the views of the stored fixtures through these.
    std::vector<TessaroFixture*> fixtures() override;
    std::vector<FixtureFrame> frames(const std::vector<TessaroFixture*>& fixtures) override;
    void updateFrames(const NextFrame& next) override;
    void storeFixturePositions() override { m_viewModel.storeFixturePositions(); }
    std::unordered_map<const TessaroFixture*, TessaroTouchMoveView*> viewsByFixture() const;

    FixtureModel& m_model;
    FixtureViewModel& m_viewModel;
    ZoomViewModel& m_zoom;
    WarpViewModel& m_warp;
    FixturePainter& m_painter;
    UndoModel& m_undo;
    const Links m_links;
    ListenerSlot<UndoCanvas>::Registration m_undoLink;
};

// Plain placement rules of the canvas screen's panels.
namespace CanvasPanels {
// The minimap panel at the right edge: open shows it whole (10 points past the
// edge), collapsed leaves a 30-point strip.
double miniViewOpenCenterX(double viewWidth, double panelWidth);
double miniViewCollapsedCenterX(double viewWidth, double panelWidth);
// Whether a panel at this centre counts as open.
bool miniViewIsOpen(double viewWidth, double panelWidth, double centerX);
// One drag event of the panel; returns the new centre x.
double dragMiniView(double viewWidth, double panelWidth, double centerX, double dx);
// Side containers: half shown, whole shown.
double slideOutX(double viewWidth, double containerWidth);
double slideInX(double viewWidth, double containerWidth);
double miniViewCenterY(double viewHeight, double miniHeight, double offset);
double selectorContainerY(double baseY, int rows, int cellHeight);
int visibleSelectorRows(double canvasHeight, double cellHeight);
// A long area name gets six spaces before it on the area selector.
std::string areaSelectorTitle(const std::string& name);
// The slider popover's percentage as a channel value.
int channelValueFromPercent(int percent);
// The largest part of `r` left of, right of, above or below `panel`; `r` itself when
// the panel does not reach into it.
CanvasRect clearOf(CanvasRect r, CanvasRect panel);
}  // namespace CanvasPanels

}  // namespace Plendra
