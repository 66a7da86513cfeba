#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QHBoxLayout;

#include "Canvas/CloudVersionAlertModel.h"
#include "Canvas/FixtureArrangerCommands.h"
#include "Canvas/Views/FixtureArrangerCanvas.h"
#include "Canvas/Views/GridLineView.h"
#include "Canvas/Views/MiniViewController.h"
#include "Controls/SelectColorDelegate.h"
#include "Controls/Views/EditParameterEffectPopoverDelegate.h"
#include "Ground/Required.h"
#include "Playback/ClockDisplay.h"
#include "Presentation/TipsOverlay.h"
#include "Presentation/Views/ElidedButton.h"
#include "Selection/AreaDelegate.h"
#include "Selection/FixtureDelegate.h"
#include "Selection/FixtureGroupButtonDelegate.h"
#include "Selection/KeyboardDelegate.h"
#include "Selection/LayerDelegate.h"
#include "Store/EditedRowOpening.h"
#include "Store/ProjectManager.h"
#include "Store/UndoModel.h"

namespace Plendra {

class CanvasNeighbourViews;
class ColorMixingViewModel;
class PopoverWidget;
class SceneSettingViewModel;
class TessaroGroup;
class TipsViewController;
class TipsViewModel;
class TimeViewModel;
class TimelineViewModel;
class UndoModel;

// The canvas screen: the painted canvas with its tool bars and the panels of
// the design, timeline, play-and-write and wizard screens. It holds no canvas
// data of its own; the shared models do. Editors of other areas open through
// `performSegue` by name; the presenter's preparation hands them the screen's
// callbacks (prepareForSegue).
class FixtureArrangerViewController : public QWidget,
                                      public SelectColorDelegate,
                                      public EditParameterEffectPopoverDelegate,
                                      public FixtureDelegate,
                                      public KeyboardDelegate,
                                      public AreaDelegate,
                                      public LayerDelegate,
                                      public FixtureGroupButtonDelegate,
                                      private CurrentCanvas,
                                      private ToolModeListener,
                                      private ProjectCanvas,
                                      private ClockDisplay,
                                      private TipsOverlay {
public:
    // The fixture model, painter and store are the view model's, so they cannot disagree.
    struct Shared {
        FixtureViewModel& viewModel;
        UndoModel& undo;
        TimelineViewModel& timeline;
        TimeViewModel& time;
        // The scene settings opened for the current scene.
        SceneSettingViewModel& sceneSettings;
        // The colour the colour editors start from.
        ColorMixingViewModel& colorMixing;
        // The tips overlay's model: the screen shows its tips and hides the overlay.
        TipsViewModel& tips;
        // The other screens' views that follow the canvas; null in a canvas shown alone.
        Required<CanvasNeighbourViews*> neighbours;
    };
    template <class F>
    using Call = Required<std::function<F>>;
    // What the screen switches reach in the neighbouring models.
    struct ScreenLinks {
        Call<void(bool)> setCanUpdateLighting;
        // The scene name shown for the current scene index; then the first scene loaded.
        Call<void()> updateSceneName, selectFirstScene;
        // The layer list: no row selected and its effects stopped; its rows drawn again.
        Call<void()> deselectLayer, reloadLayerTable;
        // Scheduled effects and layers emptied and the effects stopped.
        Call<void()> stopScheduledEffects;
        // Play and write: show channels, write buttons, area cells, calendar year and
        // setting channels on entering; the show data reset on leaving.
        Call<void()> enterPlayWrite, leavePlayWrite;
        Call<void()> reloadWizardData;
        Call<bool()> currentEffectIsMatrix;
        // The area list marks the area chosen elsewhere.
        Call<void(int64_t index)> areaSelected;
        // Each current layer's effect loaded again and scheduled.
        Call<void()> reloadLayerEffects;
        // The colour editors report: the mix into the current layer's first colour,
        // the mixes into the running effect, the slider's channel value.
        Call<void(const ColorMix&)> updateColorMix;
        Call<void()> applyColorMixesToCurrentEffect;
        Call<void(int value)> setChannelValue;
    };
    // The callbacks the screen does its job with, every one given: a list that leaves one out
    // does not compile.
    struct Links {
        // Segues: the editors are other screens'; a name with no editor does nothing.
        Call<void(const QString& id, QWidget* sender, QPoint anchor)> performSegue;
        // Opens the side menu; nothing when the screen is in none.
        Call<void()> openLeftMenu;
        // Starts live DMX output unless it runs; rebuilds the area list.
        Call<void()> startLiveOutput, rebuildAreaList;
        // Plays or pauses the scene's effects; ends effect editing in the engine.
        Call<void()> playPause, endEffectEditing;
        // A long press on the selection: the effect becomes a basic one and a
        // layer is made for the selected fixtures.
        Call<void()> useBasicEffect, createLayerForSelectedFixtures;
        // The area change after "Continue": a new area, or the one the property list chose.
        Call<void()> insertNewArea, changeArea;
        // Shuts the property popover, then runs what follows.
        Call<void(std::function<void()>)> dismissPresented;
        Call<void(bool)> showCalendar;
        Call<bool()> sceneSettingIsShown;
        Call<void()> endCalendarEditing;
        // Rows of the area and layer lists, which set their containers' height.
        Call<int()> areaRows, layerRows;
        ScreenLinks screens;
        // The newer-cloud-version alert's host and cloud; opening the downloaded
        // project is the screen's own.
        Required<std::string> cloudHost;
        Required<CloudVersionAlertModel::Cloud> cloud;
        // The running matrix effect's picture follows the canvas's zoom and moves.
        Call<void(const ZoomViewModel& zoom)> updateMatrixImageForZoom;
        Call<void(double dx, double dy)> notifyImageFrame;
        Call<void(const ZoomViewModel& zoom)> pinchMatrixImage;
    };
    FixtureArrangerViewController(Shared shared, Links links, QWidget* parent = nullptr);
    ~FixtureArrangerViewController() override;

    // Loads the selected project onto the canvas; again when another is chosen.
    // Whoever makes the screen calls it once.
    void setUpCanvas();
    void setUpCanvasOverlays();

    // Tool-bar actions.
    void addFixturePopUp(QToolButton* sender);
    void toogleTimeLineDesignView(int segment);
    void setMiniViewShown(bool shown);
    void playPauseScene();
    void finishEffectEditing();
    void showSelectFixtureToast(bool show);
    // The tool bars of an empty selection.
    void showSelectFixtureMode() override;
    // The fixture editors' shape control: the selection's shape, saved and redrawn.
    void shapeTypeChanged(int segment, int segments) override;
    FixtureViewModel& fixtureViewModel() override { return m_shared.viewModel; }
    uint64_t shownProject() const override { return m_selectionOpening.asked(); }
    bool answeredInTime(uint64_t asked) override;
    void longTap(QPoint at);

    // Screen modes.
    void applyDesignScreenToggle();
    void applyPlayAndWriteScreenToggle();
    void applyWizardScreenToggle();
    // Back from the wizard to the design screen.
    void closeWizard();
    void applyEffectEditViews(bool show);
    // The edited layer's name over the effect editor.
    void showEffectTitle();
    void applyAreaChange(int64_t index);
    // The current scene's name when it is one of the current area's; empty otherwise.
    std::string currentSceneName();
    // Fixture views made fresh for the scene: scene fill, in dictionary order.
    static std::vector<TessaroTouchMoveView::Ref> showSceneFillOnFixtureViews(
        const std::vector<FixtureModel::Entry>& fixtures);

    // What the screen hands an editor before it shows, and how it answers its popover.
    void prepareForSegue(const QString& id, QWidget* destination);
    // The area and layer lists' rows the screen's height holds.
    int visibleSelectorRows() const;
    CanvasNeighbourViews* neighbours() const { return m_shared.neighbours; }
    // The popovers the screen answers: asked before they shut, heard once they have.
    static bool answersPopover(const QString& id);
    bool popoverShouldDismiss(const QString& id);
    void popoverPresented(const QString& id, PopoverWidget* popover);

    // Selector containers rise half a row per row (at most 8) from one base.
    void resizeLayerContainer(double height) override;
    void layoutSelectorViews(double height) override;
    void selectGroupFixtures(const TessaroGroup& group) override;
    // Every view of the current area (of all areas in one named "Global"), in address order.
    void selectAllFixtures();
    // In address order; the area "Global" holds every fixture.
    void selectAllFixturesOfCurrentArea();
    // The scene selector names the current area's scene at this index.
    void updateSceneName(int64_t index);
    void showAddedToFavoritesToast();
    // Scene settings popover for the current area's current scene.
    void sceneSettingButtonAction();
    // The slider popover's percentage as the first selected fixture's channel value.
    void parameterValueChanged(int value);
    // The single-channel slider popover's values.
    void popoverValueChanged(int value) override { parameterValueChanged(value); }
    // The fixture properties editor lifts the screen over the keyboard and back.
    void slideViewDown() override;
    void slideViewUp() override;
    // Colour editors' delegate.
    void deleteSelectedColor() override {}
    void selectedColorChanged(const ColorMix& color) override;
    void colorSelectionClosed() override { finishEffectEditing(); }
    // The colour mix the colour editors start from: full red and dimmer.
    static ColorMix defaultColorMix();

    // The cloud holds a newer version of the open project: discard or duplicate.
    QMessageBox* showCloudProjectFoundAlert(const std::string& url, const std::string& secondText,
                                            const std::string& cloudId);
    void calendarButtonAction();
    // Moving fixtures that effects use to another area asks first.
    QMessageBox* showAreaChangeWarning(bool newArea);
    // Popovers: the scene settings stay until their own close; closing the
    // last slider or channel popover ends effect editing.
    bool popoverShouldDismiss();
    void popoverDidDismiss(QWidget* popover);

    // Side containers: half shown or whole at the right edge.
    void slideOutContainer(QWidget* container);
    void slideInContainer(QWidget* container);
    // The timeline editor moves the mini canvas up from the bottom.
    void moveMiniView(double offset);

    // Minimap panel.
    void swipeMiniView(double dx, bool ended);
    void tapMiniView();
    // The panel's two rest positions, reached in 0.1 s.
    void openMiniView();
    void collapseMiniView();

    FixtureArrangerCanvas* canvas = nullptr;
    std::unique_ptr<FixtureArrangerCommands> commands;

    // Outlets.
    QToolButton *selectSingleButton, *selectBoxButton, *deselectBoxButton, *selectWarpButton;
    QToolButton *selectionModeButton, *fixtureOptionButton, *patchButton;
    QToolButton *arrangeFixturesXButton, *arrangeFixturesYButton, *arrangeFixturesHorizontalButton,
        *arrangeFixturesVerticalButton, *arrangeFixturesCircleButton;
    QToolButton *resetZoomButton, *undoButton, *redoButton, *fixtureLabelButton, *snapFixtureButton;
    QToolButton *addMonoButton, *addColourButton, *addMatrixButton, *addStripButton,
        *addCustomButton;
    QToolButton *calendarButton, *yearCalendarButton;
    QToolButton *timelineButton, *backFromTimelineButton, *playButton, *backToStartButton,
        *wizardButton, *backFromWizardButton, *menuButton;
    QLabel *areaTitleLabel, *timeLabel, *wizardTitleLabel, *selectFixtureToastView;
    // The current area's name: beside the project's on the fixtures screen, alone on the
    // design screen.
    ElidedButton *areaButton, *areaSelectorMain;
    QWidget *fixtureArrangerToolbar, *addFixtureGroupView, *titleBar;
    QWidget *timelineContainerView, *playAndWriteContainer, *wizardContainer, *areaContainerView,
        *layerContainerView;
    // The design screen's panels: the effect editor, scene choice, add-effect group.
    QWidget *sceneEditContainerView, *sceneSelectionContainerView, *createFixtureView,
        *selectFixtureView;
    QWidget* tipsContainerView;
    TipsViewController* tips;
    QLabel *effectTitleLabel, *matrixEffectView;
    QToolButton *addEffectButton, *settingDesignViewButton, *sceneSelector;
    MiniViewController* miniView;
    QWidget *boxView, *warpBoxView;
    GridLineView* gridLineView;

    QPoint anchorColorSlider;

    CloudVersionAlertModel cloudVersion;
    QPointer<QWidget> presentedPopover;

    AddFixtureType addFixtureType = AddFixtureType::COLOUR;
    std::vector<CHANNEL_TYPE> currentFixtureType;
    std::string addFixtureTitle;
    bool selectFixtureToastViewIsShow = false;
    int timelineToggleValue = 0;
    // The phone lays the mini canvas out above its bottom bars.
    void setPhoneIdiom(bool phone);

protected:
    void resizeEvent(QResizeEvent*) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the fixture view model and the tool mode tell the canvas shown.
    void addMiniViews() override { m_paintMiniView = true; }
    void removeMiniViews() override;
    void toggleDesignScreen() override { applyDesignScreenToggle(); }
    void togglePlayAndWriteScreen() override { applyPlayAndWriteScreenToggle(); }
    void toggleWizardScreen() override { applyWizardScreenToggle(); }
    void showEffectEditViews(bool show) override { applyEffectEditViews(show); }
    void showFixtureProperties() override;
    void drawLine(CanvasPoint from, CanvasPoint to) override;
    void projectLoaded() override { painter().updateFixturesImage(false); }
    void updateMode() override { commands->updateModeButtons(); }
    // What the store tells the canvas showing its project.
    void loadProjectViews() override { m_shared.viewModel.loadProjectViews(); }
    void updateArea(int64_t index) override { applyAreaChange(index); }
    void editedAreaName() override;
    void showProjectTitle();
    // Both area titles name the current area.
    void showAreaName(const TessaroArea* area);
    // The clock in the title bar.
    void updatePlayPauseImage() override;
    void updatePlayTime() override;
    void showTips(bool on) override { tipsContainerView->setVisible(on); }

    static constexpr int kTimelineHeight = 260, kMiniViewHeight = 230, kSelectorWidth = 300;
    void layOut();
    void placeSideLists();
    void setVisible(QWidget* w, bool shown) {
        if (w) w->setVisible(shown);
    }
    void sceneFillPass();
    void placeSelector(QWidget* container, int rows, double height);
    void setHidden(std::initializer_list<QWidget*> widgets, bool hidden);
    void setCanUpdateLighting(bool on);
    void showTip(void (TipsViewModel::*tip)() const);
    // The canvas's answers, which reach this screen's widgets and models.
    FixtureArrangerCanvas::Links canvasLinks();
    // The minimap gets each painted image too.
    void refreshPaintedImage(const QImage& image);
    void slideMiniView(double centerX);
    // The box round every fixture view, in canvas points; none without fixtures.
    std::optional<CanvasRect> fixturesBox() const;
    FixtureFrames framesOf(const CanvasTouchController::Frames& frames) const;

    // The downloaded newer cloud version replaces the open project on the canvas.
    void openProjectWithOrbuid(const std::string& cloudId);

    FixtureModel& fixtureModel() const { return m_shared.viewModel.fixtureModel(); }
    FixturePainter& painter() const { return m_shared.viewModel.fixturePainter(); }
    ProjectManager& projects() const { return m_shared.viewModel.projectManager(); }

    Shared m_shared;
    Links m_links;
    // The selection is chosen on the canvas all the time: a question about it is of the
    // opening shown as it is asked.
    EditedRowOpening m_selectionOpening{projects()};
    // The canvas's zoom is the view model's while the screen lives.
    std::unique_ptr<ListenerSlot<ZoomViewModel>::Registration> m_zoomLink;
    std::map<QToolButton*, FixtureArrangerCommands::ModeButton> m_modeButtons;
    QImage m_lastImage;
    bool m_paintMiniView = false;
    bool m_phone = false;
    static constexpr int kTitleBarHeight = 48, kToolRowHeight = 44;
    // The favourites notice stands this far above the bottom bars: the fitted fixtures and the
    // phone's effect editor end above it.
    static constexpr int kNoticeAboveBars = 40;
    // A phone's bar row: a finger's room and a point above and below.
    static constexpr int kPhoneRowHeight = 46;
    QHBoxLayout* m_titleBar = nullptr;
    QHBoxLayout* m_sceneRow = nullptr;
    QHBoxLayout* m_toolRow = nullptr;
    QHBoxLayout* m_secondToolRow = nullptr;
    QHBoxLayout* m_thirdToolRow = nullptr;
    int m_below = kTitleBarHeight + kToolRowHeight;
    // Places the title bar and the tool bar as their shown items need, and the panels
    // that start below them.
    void placeTitleBar();
    int miniTop(double offset) const;
    // Where the phone's minimap stands on the screen showing now.
    int phoneMiniViewY() const;
    // Between the bars that show, inset so a fitted fixture is clear of them and of the
    // area list's edge; what the zoom fits into.
    CanvasRect visibleCanvasRect() const;
    void updateVisibleCanvasRect();

    // Attached while the screen lives; declared after what their answers use.
    ListenerSlot<CurrentCanvas>::Registration m_canvasLink;
    ListenerSlot<ToolModeListener>::Registration m_modeLink;
    ListenerSlot<ProjectCanvas>::Registration m_projectLink;
    ListenerSlot<ClockDisplay>::Registration m_clockLink;
    ListenerSlot<TipsOverlay>::Registration m_tipsLink;
};

}  // namespace Plendra
