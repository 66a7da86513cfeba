/*
 * Builds the arranger screen, with its bars, canvas, side panels, minimap and overlays, and keeps
 * it in step with the shared models. Buttons and gestures go out to the command object, the models
 * or the owner's links; changes come back through the registrations made in the constructor. The
 * screen toggles set the model flags, show or hide widgets, ask the painter for a new image and
 * call placeTitleBar, because the bars that show decide which part of the canvas is free. layOut
 * places everything for a size, and m_phone changes the rows, the sizes and which panels take the
 * full width.
 */
#include "Canvas/Views/FixtureArrangerViewController.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "Canvas/Views/CanvasNeighbourViews.h"
#include "Controls/Views/AppPictures.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/MultipleChannelTypePopUpViewController.h"
#include "Controls/Views/SelectColorViewController.h"
#include "Ground/LocalizedTexts.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineEditorTimeViewModel.h"
#include "Playback/TimelineViewModel.h"
#include "Presentation/TipsViewModel.h"
#include "Presentation/Views/AlertHelper.h"
#include "Presentation/Views/ElidedLabel.h"
#include "Presentation/Views/PassThroughView.h"
#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/ReplacedProjectAlert.h"
#include "Presentation/Views/TipsViewController.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Selection/SelectedFixtureTexts.h"
#include "Stage/FixtureValuesHelper.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroProject.h"
#include "Store/TessaroScene.h"
#include "Store/UndoModel.h"

namespace Plendra {

namespace {

using Mode = FixtureArrangerCommands::ModeButton;

QString text(const char* key) { return QString::fromStdString(lookUpText(key)); }

// The object name is set before the picture is asked for, since decorateByObjectName works from
// it. A button whose name has no picture keeps its text.
QToolButton* button(QWidget* parent, const char* name, const QString& title) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(title);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AppPictures::decorateByObjectName(b);
    b->setMinimumHeight(36);
    return b;
}

// The height a side list last asked for, else the one it has.
double wantedHeight(const QWidget* list) {
    // placeSelector stores the height asked for before it clips the list. A list that asked for
    // 400 and was cut to 250 still answers 400 here, so it can grow back when there is room again.
    const QVariant wanted = list->property("wantedHeight");
    return wanted.isValid() ? wanted.toDouble() : list->height();
}

// A named bar that lays its buttons out in a row.
QHBoxLayout* toolBar(QWidget* parent, const char* name, QWidget*& bar) {
    // The bar comes back through the reference parameter, which is the class's own member, while
    // the returned row is there for the caller to fill.
    bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 6, 2);
    return row;
}

// A named bar of two rows of buttons, the second empty but on the phone.
std::pair<QHBoxLayout*, QHBoxLayout*> twoRowBar(QWidget* parent, const char* name, QWidget*& bar,
                                                int margin) {
    bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The rows start without a parent; addLayout hands them to the column, which owns them from
    // then on. The first of the pair lies on top.
    const std::pair<QHBoxLayout*, QHBoxLayout*> both{new QHBoxLayout, new QHBoxLayout};
    for (QHBoxLayout* row : {both.first, both.second}) {
        row->setContentsMargins(6, margin, 6, margin);
        rows->addLayout(row);
    }
    return both;
}

// Whether a row holds a widget that is not hidden.
bool showsAny(const QLayout* row) {
    // Asks for hidden and not for visible: before the window is first shown no child counts as
    // visible, though it will show. Stretches have no widget and are passed over, so a row of
    // stretches alone answers false.
    for (int i = 0; i < row->count(); ++i)
        if (QWidget* w = row->itemAt(i)->widget(); w && !w->isHidden()) return true;
    return false;
}

// Panels start hidden, so a screen has to show the ones it wants. They lie over the canvas and
// fill their background, or the fixtures would be seen through them.
QWidget* panel(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    w->hide();
    return w;
}

QString tint(bool on) {
    // The tint is a grey level from 0 to 1, rounded to a byte: 0.5 gives 128. The one argument
    // replaces all three markers, so red, green and blue are equal.
    const int g = int(FixtureArrangerCommands::toggleTint(on) * 255 + 0.5);
    return QStringLiteral("color: rgb(%1,%1,%1);").arg(g);
}

}  // namespace

// The registrations are made before the body creates the widgets, and the handlers behind them use
// those widgets, so they can do their work only after the constructor. The body's order matters
// too: the canvas comes before the command object, which keeps references to its zoom and warp
// models, and the widgets come before the first layOut.
FixtureArrangerViewController::FixtureArrangerViewController(Shared shared, Links links,
                                                             QWidget* parent)
    : QWidget(parent),
      cloudVersion{
          links.cloudHost, links.cloud,
          // The download may come after the screen has gone.
          [self = QPointer<FixtureArrangerViewController>(this)](const std::string& cloudId) {
              if (self) self->openProjectWithOrbuid(cloudId);
          },
          [self = QPointer<FixtureArrangerViewController>(this)](const std::string& message) {
              if (self)
                  AlertHelper::show(self, text("Warning"), QString::fromStdString(message),
                                    text("Ok"));
          }},
      m_shared(shared),
      m_links(std::move(links)),
      m_canvasLink(shared.viewModel.attach(static_cast<CurrentCanvas&>(*this))),
      m_modeLink(shared.viewModel.fixtureModel().attach(static_cast<ToolModeListener&>(*this))),
      m_projectLink(shared.viewModel.projectManager().attach(static_cast<ProjectCanvas&>(*this))),
      m_clockLink(shared.time.attach(static_cast<ClockDisplay&>(*this))),
      m_tipsLink(shared.tips.attach(static_cast<TipsOverlay&>(*this))) {
    setObjectName(QStringLiteral("FixtureArrangerViewController"));
    // canvasLinks gives callbacks that use widgets and commands made further down; they are looked
    // up when a callback runs, not now. The canvas shares the view model's snap grid, so a change
    // to that grid, such as its size in layOut, is a change to the canvas's grid as well.
    canvas = new FixtureArrangerCanvas(fixtureModel(), painter(), canvasLinks(), this,
                                       &shared.viewModel.gridSnapView);
    canvas->setObjectName(QStringLiteral("paintedFixturesView"));
    // Made in place: a registration does not move.
    m_zoomLink.reset(
        new ListenerSlot<ZoomViewModel>::Registration(shared.viewModel.attach(canvas->zoom)));
    commands = std::make_unique<FixtureArrangerCommands>(
        fixtureModel(), shared.viewModel, canvas->zoom, canvas->warp, painter(), shared.undo,
        FixtureArrangerCommands::Links{
            // The tool bar shows the mode however it was chosen: its button, the mode
            // popover or a tap that left warp.
            .showModeButtons =
                [this](std::optional<Mode>, const std::string& image) {
                    // The check marks are worked out again from the model's mode, and the
                    // callback's own mode argument is not used. A click on a checkable button has
                    // already flipped its mark, so a second click on the current mode would
                    // otherwise leave that button unchecked.
                    for (auto [b, mode] : m_modeButtons)
                        b->setChecked(FixtureArrangerCommands::modeOf(mode) ==
                                      fixtureModel().currentFixtureModeType);
                    selectionModeButton->setText(QString::fromStdString(image));
                    AppPictures::decorate(selectionModeButton, image);
                },
            .showMiniView =
                [this](bool shown) {
                    miniView->setVisible(shown);
                    // While the minimap shows, the wheel and pinches on the big canvas zoom
                    // nothing; hiding it gives them back.
                    canvas->zoomGesturesEnabled = !shown;
                },
            .updateMatrixImageForZoom =
                [this] {
                    if (m_links.updateMatrixImageForZoom)
                        m_links.updateMatrixImageForZoom(canvas->zoom);
                },
            .notifyImageFrame = m_links.notifyImageFrame.value(),
            .updatePattern = [this] { canvas->warp.refitWarpBox(); }});

    // The phone's scene buttons take the title bar's second row (see setPhoneIdiom).
    std::tie(m_titleBar, m_sceneRow) = twoRowBar(this, "titleBar", titleBar, 4);
    QHBoxLayout* bar = m_titleBar;
    menuButton = button(titleBar, "menuButton", QStringLiteral("☰"));
    areaTitleLabel = new ElidedLabel(titleBar);
    areaTitleLabel->setObjectName(QStringLiteral("areaTitleLabel"));
    wizardTitleLabel = new QLabel(text("Scene Wizard"), titleBar);
    wizardTitleLabel->hide();
    areaButton = new ElidedButton({}, titleBar);
    areaButton->setObjectName(QStringLiteral("areaButton"));
    areaSelectorMain = new ElidedButton({}, titleBar);
    areaSelectorMain->setObjectName(QStringLiteral("areaSelectorMain"));
    for (ElidedButton* b : {areaButton, areaSelectorMain}) b->setFlat(true);
    areaSelectorMain->hide();  // the design screen's
    bar->addWidget(menuButton);
    bar->addWidget(areaTitleLabel);
    bar->addWidget(areaButton);
    bar->addWidget(areaSelectorMain);
    bar->addWidget(wizardTitleLabel);
    // What is added before this stretch stands at the left end of the bar, what is added after it
    // at the right.
    bar->addStretch(1);
    playButton = button(titleBar, "playButton", QStringLiteral("▶"));
    // Its tool tip: an arrow to a bar, which the app's font has (it lacks the skip-back sign).
    backToStartButton = button(titleBar, "backToStartButton", QStringLiteral("⇤"));
    timeLabel = new QLabel(titleBar);
    timeLabel->setTextFormat(Qt::RichText);  // its parts escaped, its middle part lighter
    timelineButton = button(titleBar, "timelineButton", text("Timeline"));
    backFromTimelineButton = button(titleBar, "backFromTimelineButton", text("Back"));
    calendarButton = button(titleBar, "calendarButton", text("Calendar"));
    calendarButton->setCheckable(true);
    yearCalendarButton = button(titleBar, "yearCalendarButton", {});
    yearCalendarButton->hide();
    calendarButton->hide();
    sceneSelector = button(titleBar, "sceneSelector", {});
    settingDesignViewButton = button(titleBar, "settingDesignViewButton", text("Scene Settings"));
    wizardButton = button(titleBar, "wizardButton", text("Wizard"));
    backFromWizardButton = button(titleBar, "backFromWizardButton", text("Back"));
    // The order in this list is the order on screen from left to right. Hidden widgets keep their
    // place and take no room.
    for (QWidget* w : std::initializer_list<QWidget*>{
             sceneSelector, playButton, backToStartButton, timeLabel, calendarButton,
             yearCalendarButton, timelineButton, backFromTimelineButton, settingDesignViewButton,
             wizardButton, backFromWizardButton})
        bar->addWidget(w);
    backFromTimelineButton->hide();
    backFromWizardButton->hide();

    // The phone's arrangement and fixture buttons take a second row (see setPhoneIdiom).
    std::tie(m_toolRow, m_secondToolRow) =
        twoRowBar(this, "fixtureArrangerToolbar", fixtureArrangerToolbar, 2);
    QHBoxLayout* tools = m_toolRow;
    m_thirdToolRow = new QHBoxLayout;
    m_thirdToolRow->setContentsMargins(6, 2, 6, 2);
    // The cast holds because twoRowBar gives each of its bars a vertical box layout. The bar's
    // layout owns the third row from here on.
    static_cast<QBoxLayout*>(fixtureArrangerToolbar->layout())->addLayout(m_thirdToolRow);
    selectSingleButton = button(fixtureArrangerToolbar, "selectSingleButton", text("Pencil"));
    selectBoxButton = button(fixtureArrangerToolbar, "selectBoxButton", text("Select"));
    deselectBoxButton = button(fixtureArrangerToolbar, "deselectBoxButton", text("Deselect"));
    selectWarpButton = button(fixtureArrangerToolbar, "selectWarpButton", text("Warp"));
    // It has no text of its own yet: showModeButtons gives it the name and picture of the current
    // mode.
    selectionModeButton = button(fixtureArrangerToolbar, "selectionModeButton", {});
    arrangeFixturesXButton = button(fixtureArrangerToolbar, "arrangeFixturesXButton", "|");
    arrangeFixturesYButton = button(fixtureArrangerToolbar, "arrangeFixturesYButton", "—");
    arrangeFixturesHorizontalButton =
        button(fixtureArrangerToolbar, "arrangeFixturesHorizontalButton", "⋯");
    arrangeFixturesVerticalButton =
        button(fixtureArrangerToolbar, "arrangeFixturesVerticalButton", "⋮");
    arrangeFixturesCircleButton =
        button(fixtureArrangerToolbar, "arrangeFixturesCircleButton", "○");
    resetZoomButton = button(fixtureArrangerToolbar, "resetZoomButton", text("Fit"));
    undoButton = button(fixtureArrangerToolbar, "undoButton", text("Undo"));
    redoButton = button(fixtureArrangerToolbar, "redoButton", text("Redo"));
    fixtureLabelButton = button(fixtureArrangerToolbar, "fixtureLabelButton", text("Labels"));
    snapFixtureButton = button(fixtureArrangerToolbar, "snapFixtureButton", text("Grid"));
    fixtureOptionButton = button(fixtureArrangerToolbar, "fixtureOptionButton", text("Edit"));
    // Edit and Patch act on a selection, so they stay off until selectionChanged reports one.
    fixtureOptionButton->setEnabled(false);
    patchButton = button(fixtureArrangerToolbar, "patchButton", text("Patch"));
    patchButton->setEnabled(false);
    for (QToolButton* b : {selectSingleButton, selectBoxButton, deselectBoxButton, selectWarpButton,
                           selectionModeButton, arrangeFixturesXButton, arrangeFixturesYButton,
                           arrangeFixturesHorizontalButton, arrangeFixturesVerticalButton,
                           arrangeFixturesCircleButton, resetZoomButton, undoButton, redoButton,
                           fixtureLabelButton, snapFixtureButton, fixtureOptionButton, patchButton})
        tools->addWidget(b);
    tools->addStretch(1);
    for (QToolButton* b :
         {selectSingleButton, selectBoxButton, deselectBoxButton, selectWarpButton})
        b->setCheckable(true);

    // The fixtures screen adds fixtures where the design screen adds effects.
    auto* adds = toolBar(this, "createFixtureView", createFixtureView);
    addMonoButton = button(createFixtureView, "addMonoButton", text("Mono"));
    addColourButton = button(createFixtureView, "addColourButton", text("Colour"));
    addMatrixButton = button(createFixtureView, "addMatrixButton", text("Matrix"));
    addStripButton = button(createFixtureView, "addStripButton", text("Strip"));
    addCustomButton = button(createFixtureView, "addCustomButton", text("Custom"));
    // A second name for the same widget: code that hides or shows one of them does so for both.
    selectFixtureView = createFixtureView;
    auto* effects = toolBar(this, "addFixtureGroupView", addFixtureGroupView);
    addEffectButton = button(addFixtureGroupView, "addEffectButton", text("Add Effect"));
    effects->addWidget(addEffectButton);
    addFixtureGroupView->hide();
    // The anchor is in the button's own coordinates, the middle of its upper edge, because this
    // bar lies at the bottom of the screen. The buttons of the upper bars give the middle of their
    // lower edge.
    connect(addEffectButton, &QToolButton::clicked, this, [this] {
        if (m_links.performSegue)
            m_links.performSegue(QStringLiteral("EffectSelectionSegue"), addEffectButton,
                                 QPoint(addEffectButton->width() / 2, 0));
    });
    for (QToolButton* b :
         {addMonoButton, addColourButton, addMatrixButton, addStripButton, addCustomButton}) {
        adds->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { addFixturePopUp(b); });
    }

    timelineContainerView = panel(this, "timelineContainerView");
    playAndWriteContainer = panel(this, "playAndWriteContainer");
    wizardContainer = panel(this, "wizardContainer");
    areaContainerView = panel(this, "areaContainerView");
    // The canvas opens on the fixtures screen, which shows its area list; the other
    // screens hide it as they come.
    areaContainerView->show();
    layerContainerView = panel(this, "layerContainerView");
    sceneEditContainerView = panel(this, "sceneEditContainerView");
    sceneSelectionContainerView = panel(this, "sceneSelectionContainerView");
    tipsContainerView = new PassThroughView(this);
    tipsContainerView->setObjectName(QStringLiteral("tipsContainerView"));
    tips = new TipsViewController(m_shared.tips, tipsContainerView);
    tipsContainerView->hide();  // until the side menu's tips switch shows them
    matrixEffectView = new QLabel(this);
    matrixEffectView->setObjectName(QStringLiteral("matrixEffectView"));
    // The picture lies over the fixtures; presses pass through it to the canvas.
    matrixEffectView->setAttribute(Qt::WA_TransparentForMouseEvents);
    matrixEffectView->setScaledContents(true);
    matrixEffectView->hide();
    effectTitleLabel = new QLabel(titleBar);
    effectTitleLabel->setObjectName(QStringLiteral("effectTitleLabel"));
    effectTitleLabel->hide();
    // The titles and the clock stand on the canvas's dark ground.
    for (QLabel* l : {areaTitleLabel, wizardTitleLabel, timeLabel, effectTitleLabel})
        l->setStyleSheet(QStringLiteral("color: white"));
    for (ElidedButton* b : {areaButton, areaSelectorMain})
        b->setStyleSheet(QStringLiteral("color: white"));
    // Place 3 comes after the menu button, the area title and the area button, which hold 0 to 2,
    // and so before the design screen's area selector.
    bar->insertWidget(3, effectTitleLabel);
    miniView = new MiniViewController(this);
    connect(miniView, &MiniViewController::swiped, this,
            [this](double dx, bool ended) { swipeMiniView(dx, ended); });
    connect(miniView, &MiniViewController::tapped, this, [this] { tapMiniView(); });

    // The selection box, the warp box and the grid lines are children of the canvas, so frames
    // given in canvas coordinates need no conversion. The two boxes let the mouse through;
    // otherwise a drag that starts on one of them would not reach the canvas.
    boxView = new QWidget(canvas);
    boxView->setAttribute(Qt::WA_TransparentForMouseEvents);
    warpBoxView = new QWidget(canvas);
    warpBoxView->setAttribute(Qt::WA_TransparentForMouseEvents);
    gridLineView = new GridLineView(canvas);

    selectFixtureToastView = AlertHelper::makeMessageLabel(text("Select some fixtures"), {});
    selectFixtureToastView->setParent(this);
    selectFixtureToastView->setObjectName(QStringLiteral("selectFixtureToastView"));
    selectFixtureToastView->hide();

    // This table serves twice: here for the clicks, and in showModeButtons for the check marks. A
    // new mode button needs an entry to get either.
    m_modeButtons = {{selectWarpButton, Mode::Warp},
                     {deselectBoxButton, Mode::DeselectBox},
                     {selectBoxButton, Mode::SelectBox},
                     {selectSingleButton, Mode::SelectSingle}};
    // The mode is copied into each callback, since the loop variable is gone when the click comes.
    for (auto [b, mode] : m_modeButtons)
        connect(b, &QToolButton::clicked, this, [this, m = mode] { commands->modeChanged(m); });
    using A = FixtureArrangerCommands::ArrangeButton;
    const std::pair<QToolButton*, A> arrangements[] = {
        {arrangeFixturesXButton, A::X},
        {arrangeFixturesYButton, A::Y},
        {arrangeFixturesVerticalButton, A::Vertical},
        {arrangeFixturesHorizontalButton, A::Horizontal},
        {arrangeFixturesCircleButton, A::Circle}};
    for (auto [b, a] : arrangements)
        connect(b, &QToolButton::clicked, this, [this, a = a] { commands->arrangeFixtures(a); });
    connect(resetZoomButton, &QToolButton::clicked, this, [this] { commands->resetZoom(); });
    // An undone add takes its fixtures, and the tools of their selection, away.
    auto afterHistory = [this] {
        // The selection is read afresh from the fixtures after the step, because undo and redo can
        // change which of them exist. Reporting it through the same callback as a tap keeps Edit,
        // Patch and Warp in step.
        if (canvas->touch.selectionChanged)
            canvas->touch.selectionChanged(
                !FixtureValuesHelper::selectedFixtureViews(fixtureModel()).empty());
    };
    connect(undoButton, &QToolButton::clicked, this, [this, afterHistory] {
        commands->undo();
        afterHistory();
    });
    connect(redoButton, &QToolButton::clicked, this, [this, afterHistory] {
        commands->redo();
        afterHistory();
    });
    connect(fixtureLabelButton, &QToolButton::clicked, this,
            [this] { fixtureLabelButton->setStyleSheet(tint(commands->toggleLabels())); });
    connect(snapFixtureButton, &QToolButton::clicked, this,
            [this] { snapFixtureButton->setStyleSheet(tint(commands->toggleSnapGrid())); });
    // Segment 1 is the timeline and 0 the design; toogleTimeLineDesignView compares against these
    // numbers.
    connect(timelineButton, &QToolButton::clicked, this, [this] { toogleTimeLineDesignView(1); });
    connect(backFromTimelineButton, &QToolButton::clicked, this,
            [this] { toogleTimeLineDesignView(0); });
    connect(playButton, &QToolButton::clicked, this, [this] { playPauseScene(); });
    connect(calendarButton, &QToolButton::clicked, this, [this] {
        // The click has already flipped the checkable button. It is put back first, because
        // calendarButtonAction takes the state before the click and inverts it: closed, checked by
        // the click, unchecked here, then checked and opened by the action.
        calendarButton->setChecked(!calendarButton->isChecked());  // the action inverts it
        calendarButtonAction();
    });
    connect(settingDesignViewButton, &QToolButton::clicked, this,
            [this] { sceneSettingButtonAction(); });
    // The selection's editor: a popover beside the button, the edit screen on a phone.
    connect(fixtureOptionButton, &QToolButton::clicked, this, [this] {
        // The segue's source is the whole screen here, so the point under the button is mapped
        // into the screen's coordinates. Where a button is itself the source, as with the scene
        // button, the point stays in that button's own.
        if (m_links.performSegue)
            m_links.performSegue(
                m_phone ? QStringLiteral("EditFixtureSegue")
                        : QStringLiteral("FixturePropertyViewSegue"),
                this,
                fixtureOptionButton->mapTo(
                    this, QPoint(fixtureOptionButton->width() / 2, fixtureOptionButton->height())));
    });
    // The selection modes and select-all, in a popover under the mode button.
    connect(selectionModeButton, &QToolButton::clicked, this, [this] {
        if (m_links.performSegue)
            m_links.performSegue(
                QStringLiteral("SelectFixtureModeSegue"), this,
                selectionModeButton->mapTo(
                    this, QPoint(selectionModeButton->width() / 2, selectionModeButton->height())));
    });
    // The scene button lists the current area's scenes.
    connect(sceneSelector, &QToolButton::clicked, this, [this] {
        if (m_links.performSegue)
            m_links.performSegue(QStringLiteral("SceneSelectionSegue"), sceneSelector,
                                 QPoint(sceneSelector->width() / 2, sceneSelector->height()));
    });
    // The patch screen places the selected fixtures on the DMX grid.
    connect(patchButton, &QToolButton::clicked, this, [this] {
        if (m_links.performSegue) m_links.performSegue(QStringLiteral("PatchSegue"), this, {});
    });
    connect(yearCalendarButton, &QToolButton::clicked, this, [this] {
        if (m_links.performSegue)
            m_links.performSegue(
                QStringLiteral("SelectYearCalendarSegue"), yearCalendarButton,
                QPoint(yearCalendarButton->width() / 2, yearCalendarButton->height()));
    });
    connect(menuButton, &QToolButton::clicked, this, [this] {
        if (m_links.openLeftMenu) m_links.openLeftMenu();
    });
    connect(wizardButton, &QToolButton::clicked, this, [this] {
        // The design screen is left before the wizard opens. applyDesignScreenToggle hides the
        // wizard's panel and title, so run in the other order it would close what was just shown.
        auto& vm = m_shared.viewModel;
        vm.showDesignScreen = false;
        vm.toggleDesignScreen();
        vm.showWizardScreen = true;
        vm.toggleWizardScreen();
    });
    connect(backFromWizardButton, &QToolButton::clicked, this, [this] { closeWizard(); });
    connect(backToStartButton, &QToolButton::clicked, this,
            [this] { m_shared.time.stopPlayback(); });
    // The scene's buttons belong to the design screen, not to the fixtures screen.
    setHidden({playButton, backToStartButton, timeLabel, timelineButton, wizardButton,
               sceneSelector, settingDesignViewButton, addFixtureGroupView, areaSelectorMain},
              !shared.viewModel.sceneMode);
    setHidden({areaButton}, shared.viewModel.sceneMode);
    // A widget that was never shown gets its resize event only when it shows, so the layout for
    // the starting size is run by hand.
    resize(1280, 800);
    layOut();
}

FixtureArrangerViewController::~FixtureArrangerViewController() = default;

void FixtureArrangerViewController::closeWizard() { m_shared.viewModel.closeWizardScreen(); }

// Finds the project by its cloud id in the manager's order, stores its index as the selected
// position and sets the canvas up for it. With an id that matches no project, the open project
// stays and just the zoom is reset.
void FixtureArrangerViewController::openProjectWithOrbuid(const std::string& cloudId) {
    commands->resetZoom();
    ProjectManager& pm = projects();
    const auto projects = pm.projectsInOrder();
    for (size_t i = 0; i < projects.size(); ++i)
        if (projects[i]->orbuid() == cloudId) {
            pm.projectPosition = int64_t(i);
            setUpCanvas();
            return;
        }
}

// Opens the project at projectPosition, so the caller sets that first, and then brings the screen
// to a known state: overlays hidden, area list rebuilt, grid at its base, zoom fitted, box
// selection on and titles renewed.
void FixtureArrangerViewController::setUpCanvas() {
    ProjectManager& pm = projects();
    FixtureViewModel& vm = m_shared.viewModel;
    pm.makeRGBChannels();
    vm.fixtureFrame = {0, 0, double(width()), double(height())};
    pm.openSelectedProject();
    setUpCanvasOverlays();
    if (m_links.startLiveOutput) m_links.startLiveOutput();
    if (m_links.rebuildAreaList) m_links.rebuildAreaList();
    // The selection is dropped only when the canvas was touched and no edit is going on; in edit
    // mode the edited fixtures stay selected.
    if (!vm.touchedCanvas || vm.editMode) {
    } else {
        canvas->touch.deselectFixtureViews();
    }
    // Pinches rescale and shift the shared grid, so it goes back to its base unit and origin here,
    // or the last project's grid would show under the new one.
    auto& grid = vm.gridSnapView;
    grid.gridUnit = FixtureSnapGridView::baseGridUnit;
    grid.minX = grid.minY = 0;
    commands->resetZoom();
    commands->modeChanged(Mode::SelectBox);
    showProjectTitle();
    showAreaName(pm.currentArea);
}

void FixtureArrangerViewController::showProjectTitle() {
    // With no open project, or one without a name, the title is empty.
    const ProjectManager& pm = projects();
    areaTitleLabel->setText(pm.currentProject
                                ? QString::fromStdString(pm.currentProject->name().value_or(""))
                                : QString());
}

FixtureFrames FixtureArrangerViewController::framesOf(
    const CanvasTouchController::Frames& frames) const {
    // Entries and frames are matched by index and the shorter list sets the end, so the frames
    // have to be in the dictionary's order. An entry without a stored fixture is left out, which
    // can make the result shorter than the input. The zoom is the view's at the time of the call,
    // and stands beside the frame because a frame's numbers mean something only at a known zoom.
    FixtureFrames out;
    const auto& entries = fixtureModel().fixturesDictionary;
    for (size_t i = 0; i < entries.size() && i < frames.size(); ++i)
        if (auto* f = FixtureViewModel::storedFixtureOf(entries[i].storedFixture))
            out.push_back({f,
                           {frames[i].x, frames[i].y, frames[i].width, frames[i].height,
                            entries[i].view->currentZoom}});
    return out;
}

// Both flags fall together. refreshPaintedImage then returns at once, so finished images no longer
// reach the minimap even if it is visible.
void FixtureArrangerViewController::removeMiniViews() {
    m_paintMiniView = false;
    m_shared.timeline.paintMiniView = false;
}

// A fixture the store made: the tools and properties of the selection.
void FixtureArrangerViewController::showFixtureProperties() {
    if (canvas->touch.selectionChanged)
        canvas->touch.selectionChanged(
            !FixtureValuesHelper::selectedFixtureViews(fixtureModel()).empty());
}

void FixtureArrangerViewController::drawLine(CanvasPoint from, CanvasPoint to) {
    canvas->addPencilSegment({from.x, from.y}, {to.x, to.y});
}

void FixtureArrangerViewController::showEffectTitle() {
    const ProjectManager& pm = projects();
    effectTitleLabel->setText(
        pm.currentLayer ? QString::fromStdString(pm.currentLayer->name().value_or("")) : QString());
}

// The same name goes to two widgets: the fixtures screen's button shows it bare, the design
// screen's selector in the form areaSelectorTitle gives it. A null area leaves an empty name.
void FixtureArrangerViewController::showAreaName(const TessaroArea* area) {
    const std::string name = area ? area->name().value_or("") : std::string();
    areaButton->setText(QString::fromStdString(name));
    areaSelectorMain->setText(QString::fromStdString(CanvasPanels::areaSelectorTitle(name)));
}

// A renamed area: the design screen's title too, which no area change would refresh.
void FixtureArrangerViewController::editedAreaName() { showAreaName(projects().currentArea); }

void FixtureArrangerViewController::updatePlayTime() {
    const TimeViewModel& time = m_shared.time;
    // The middle part lighter, as the clock shows it.
    timeLabel->setText(QStringLiteral("<span style='font-weight:500'>%1<span "
                                      "style='font-weight:300'>%2</span> %3</span>")
                           .arg(QString::fromStdString(time.timePart1).toHtmlEscaped(),
                                QString::fromStdString(time.timePart2).toHtmlEscaped(),
                                QString::fromStdString(time.timePart3).toHtmlEscaped()));
}

void FixtureArrangerViewController::updatePlayPauseImage() {
    const TimeViewModel& time = m_shared.time;
    // Its tool tip tells what the picture shows: the clock plays, stopped by the square.
    playButton->setText(time.playPauseImageName == "stop" ? QStringLiteral("■")
                                                          : QStringLiteral("▶"));
    AppPictures::decorate(playButton, time.playPauseImageName);
}

// Runs while the canvas is still being built, so nothing here may use the canvas directly; the
// callbacks reach it through this once they run. Capturing vm by reference binds to the shared
// model itself, which is still there after this function's local name has gone.
FixtureArrangerCanvas::Links FixtureArrangerViewController::canvasLinks() {
    FixtureViewModel& vm = m_shared.viewModel;
    return {
        .touch = {.registerUndo =
                      [this](const auto& before, const auto& after) {
                          m_shared.undo.registerUndo(framesOf(before), framesOf(after));
                      },
                  .selectionChanged =
                      [this](bool any) {
                          // The one place where the tools of a selection go on and off. Code that
                          // changes the selection without a touch calls this same callback, so
                          // Warp, Edit, Patch, the toast and the neighbours agree.
                          selectWarpButton->setEnabled(any);
                          fixtureOptionButton->setEnabled(any);
                          patchButton->setEnabled(any);
                          if (any) showSelectFixtureToast(false);
                          if (m_shared.neighbours) m_shared.neighbours->selectionChanged(any);
                      },
                  .drawLine = [&vm](CanvasPoint a, CanvasPoint b) { vm.drawLine(a, b); },
                  .updateBox =
                      [this](CanvasRect r) {
                          // A drag up or to the left gives negative sizes, which normalized turns
                          // round: x 100 with width -40 becomes x 60 with width 40.
                          boxView->setGeometry(
                              QRectF(r.x, r.y, r.width, r.height).normalized().toRect());
                          boxView->show();
                      },
                  .hideBox = [this] { boxView->hide(); },
                  .leaveWarp = [this] { commands->modeChanged(Mode::SelectBox); },
                  // The running matrix effect's picture stays on the fixtures it shows.
                  .movedAll =
                      [this](CanvasPoint d) {
                          // The link takes the movement of the view, the opposite of the
                          // fixtures': fixtures moved by (5, 0) are reported as (-5, 0). The
                          // canvas's zoom animation turns the sign in the same way.
                          if (m_links.notifyImageFrame) m_links.notifyImageFrame(-d.x, -d.y);
                      },
                  .inOneSelection = [&vm](const auto& changes) { vm.inOneSelection(changes); }},
        // A warp zoom scales the selection: the box follows it.
        .warp = {.updateWarpBox = [this] { canvas->warp.refitWarpBox(); },
                 .showHideWarp =
                     [this](bool hide, CanvasRect r) {
                         // With nothing selected there is nothing to frame and the call changes
                         // nothing, not even for hide. A caller that needs the views gone in that
                         // case hides them itself, as setUpCanvasOverlays does.
                         if (FixtureValuesHelper::selectedFixtureViews(fixtureModel()).empty())
                             return;
                         const QRect frame = QRectF(r.x, r.y, r.width, r.height).toRect();
                         warpBoxView->setGeometry(frame);
                         gridLineView->setGeometry(frame);
                         gridLineView->update();
                         warpBoxView->setVisible(!hide);
                         gridLineView->setVisible(!hide);
                         if (m_shared.neighbours) m_shared.neighbours->warpShown(!hide);
                     }},
        .secondaryClick =
            [this](QPoint p) {
                if (!m_shared.viewModel.sceneMode || m_shared.viewModel.showEffectEditorViews)
                    return;
                longTap(p);
            },
        .longPress = [this](QPoint p) { longTap(p); },
        .visibleRect = [this] { return visibleCanvasRect(); },
        // Labels and the grid follow the shared flags; the minimap gets the image too.
        .labelOf =
            [](const FixtureModel::Entry& e) {
                // A view without a stored fixture gets the label's default values.
                FixtureImageRenderer::Label label;
                if (auto* f = FixtureViewModel::storedFixtureOf(e.storedFixture)) {
                    label.patched = f->patching();
                    label.address = f->address();
                    label.name = f->name().value_or("");
                }
                return label;
            },
        .beforeRender =
            [this](FixtureImageRenderer& r) {
                // The shared flags are copied before each image, so they are the ones that count.
                // A toggle therefore just sets the model's flag and asks for a new image, as the
                // screen switches do when they clear showSnapGrid.
                r.showLabel = m_shared.viewModel.showLabel;
                r.showSnapGrid = m_shared.viewModel.showSnapGrid;
                canvas->touch.showSnapGrid = m_shared.viewModel.showSnapGrid;
                r.showMiniView = m_shared.viewModel.showMiniView;
            },
        .imageReady = [this](const QImage& image) { refreshPaintedImage(image); },
        .pinched =
            [this](const ZoomViewModel& zoom) {
                if (m_links.pinchMatrixImage) m_links.pinchMatrixImage(zoom);
            },
    };
}

// Receives each finished image of the main canvas. A minimap that is hidden or switched off costs
// nothing here; otherwise it gets the picture, the part of the canvas no bar covers, and the box
// round all fixtures.
void FixtureArrangerViewController::refreshPaintedImage(const QImage& image) {
    if (!m_paintMiniView || !miniView->isVisible()) return;
    miniView->updateMiniPaintedFixturesView(image, canvas->zoom.screenVisibleRect, fixturesBox());
}

std::optional<CanvasRect> FixtureArrangerViewController::fixturesBox() const {
    const auto& entries = fixtureModel().fixturesDictionary;
    if (entries.empty()) return std::nullopt;
    // The limits start beyond any real coordinate, so the first box replaces all four. Boxes from
    // 10 to 30 and from 50 to 90 give a left of 10 and a width of 80. Without fixtures the limits
    // would stay inverted, which is why the empty case returns before this.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const auto& e : entries) {
        // The rotated box is taken, since a turned fixture reaches beyond its unturned frame.
        const CanvasRect b = e.view->rotatedBoundingBox();
        left = std::min(left, b.x), top = std::min(top, b.y);
        right = std::max(right, b.maxX()), bottom = std::max(bottom, b.maxY());
    }
    return CanvasRect{left, top, right - left, bottom - top};
}

void FixtureArrangerViewController::setUpCanvasOverlays() {
    boxView->setStyleSheet(QStringLiteral("background: rgba(100,100,100,26);"));
    boxView->hide();
    warpBoxView->setStyleSheet(
        QStringLiteral("background: rgb(175,175,175); border-radius: 10px;"));
    // The flag is set along with the hidden views, so the warp model and the screen agree. The
    // callback at the end passes the same state on to the neighbours when fixtures are selected.
    canvas->warp.hideWarp = true;
    warpBoxView->hide();
    gridLineView->hide();
    if (canvas->warp.showHideWarp) canvas->warp.showHideWarp(true, canvas->warp.warpBoxFrame);
}

// Notes what kind of fixture to add before the popover opens, because the popover works from these
// fields. Each kind starts with red, green and blue channels, and the mono button replaces them
// with a single dimmer.
void FixtureArrangerViewController::addFixturePopUp(QToolButton* sender) {
    currentFixtureType = {CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN, CHANNEL_TYPE::BLUE};
    const std::pair<QToolButton*, AddFixtureType> kinds[] = {
        {addMonoButton, AddFixtureType::MONO},
        {addColourButton, AddFixtureType::COLOUR},
        {addMatrixButton, AddFixtureType::MATRIX},
        {addStripButton, AddFixtureType::STRIP},
        {addCustomButton, AddFixtureType::CUSTOM}};
    // A sender that is not in the table leaves the last kind in place.
    for (auto [b, kind] : kinds)
        if (sender == b) addFixtureType = kind;
    if (sender == addMonoButton) currentFixtureType = {CHANNEL_TYPE::DIMMER};
    static const std::map<AddFixtureType, const char*> kTitles = {
        {AddFixtureType::COLOUR, "Add Color Fixture"},
        {AddFixtureType::MATRIX, "Add Matrix"},
        {AddFixtureType::STRIP, "Add Strip"},
        {AddFixtureType::CUSTOM, "Add Custom"},
        {AddFixtureType::MONO, "Add Monochrome Fixture"}};
    // at throws for a kind without a title, so a new kind needs an entry in both tables.
    addFixtureTitle = lookUpText(kTitles.at(addFixtureType));
    commands->prepareAddFixture(canvas->height());
    if (m_links.performSegue)
        m_links.performSegue(QStringLiteral("AddFixtureSegue"), this,
                             QPoint(width() / 2 - 200, height() / 2));
}

// Switches the design screen between its timeline, segment 1, and its layers, segment 0. The value
// is kept here and in the timeline model. Opening reloads the timeline; closing clears its
// selected row and resets its editor, so the next opening does not start in the middle of an old
// edit.
void FixtureArrangerViewController::toogleTimeLineDesignView(int segment) {
    timelineToggleValue = segment;
    timelineContainerView->setVisible(segment != 0);
    {
        TimelineViewModel* timeline = &m_shared.timeline;
        timeline->timelineToggleValue = segment;
        if (segment == 1) {
            timeline->reloadTimeline();
        } else {
            // Back on the design: no timeline row stays selected or edited.
            timeline->selectedEffectIndex.reset();
            if (auto* editor = timeline->timelineEditorTimeViewModel()) {
                editor->showCollectionView = false;
                editor->resetTimeScale();
            }
        }
    }
    showTip(segment == 1 ? &TipsViewModel::showTimelineTip : &TipsViewModel::showDesignTip);
    setHidden({backFromTimelineButton}, segment != 1);
    setHidden({timelineButton, menuButton, addEffectButton}, segment == 1);
    setMiniViewShown(segment == 1);
    // This has to come before the phone's step below: it sets m_below for the bars that now show.
    placeTitleBar();
    // On the phone the minimap opens under the scene bar, wherever the bars end, and the
    // layer list's button stands under it.
    if (m_phone && segment == 1) {
        // The scene bar starts at m_below and is 44 high, so 52 leaves a gap of 8 under it.
        // setMiniViewShown placed the lists by the minimap's old position, so they are placed
        // again after the move.
        miniView->move(miniView->x(), m_below + 52);
        placeSideLists();
    }
    painter().updateFixturesImage(false);
}

void FixtureArrangerViewController::placeSideLists() {
    // The open minimap takes the right edge: the area and layer lists stand beside it, or on
    // the phone, where it takes the width, under it.
    const bool mini = miniView->isVisibleTo(this);
    // On the tablet an open minimap 350 wide pushes the lists 348 to the left. On the phone this x
    // does not last: placeSelector works out its own from the right edge.
    const int x = width() - kSelectorWidth - (mini && !m_phone ? miniView->width() - 10 + 8 : 0);
    // The x is set first because placeSelector keeps a tablet list's x and changes just its y and
    // height. Passing wantedHeight, and not the present height, lets a clipped list grow back.
    for (QWidget* list : {areaContainerView, layerContainerView}) list->move(x, list->y());
    placeSelector(areaContainerView, m_links.areaRows ? m_links.areaRows() : 0,
                  wantedHeight(areaContainerView));
    placeSelector(layerContainerView, m_links.layerRows ? m_links.layerRows() : 0,
                  wantedHeight(layerContainerView));
}

void FixtureArrangerViewController::setMiniViewShown(bool shown) {
    // The command object comes first: it switches the minimap through the showMiniView link, and
    // placeSideLists reads whether the minimap shows. A minimap that had been collapsed comes back
    // at its open position.
    commands->setMiniViewShown(shown);
    placeSideLists();
    if (shown && miniView->isVisible()) {
        miniView->move(int(CanvasPanels::miniViewOpenCenterX(width(), miniView->width()) -
                           miniView->width() / 2.0),
                       miniView->y());
        miniView->raise();
        painter().updateFixturesImage(false);
    }
}

void FixtureArrangerViewController::playPauseScene() {
    ProjectManager& pm = projects();
    // A scene without layers has nothing to play, so the alert takes the place of the start and
    // the clock is not touched.
    if (pm.currentLayers.empty()) {
        AlertHelper::showAlert("Empty Scene", "Add an effect to play the scene", this);
        return;
    }
    if (m_links.playPause) m_links.playPause();
    // The timeline's sliders are off while the clock plays.
    TimelineViewModel& timeline = m_shared.timeline;
    // Read after the link has run, because that call is what changes the play mode.
    timeline.effectsArePlayed = m_shared.time.playMode == PlayMode::PLAYING;
    timeline.disabledSliders();
}

// Saves while the edited layer is still current and then lets go of it. The editor flag and the
// edit mode are both cleared, since they have separate effects: the first keeps longTap from
// acting, and the second keeps the selection alive through setUpCanvas and the design toggle.
void FixtureArrangerViewController::finishEffectEditing() {
    projects().saveContext();
    projects().setCurrentLayer(nullptr);
    if (m_links.endEffectEditing) m_links.endEffectEditing();
    FixtureViewModel& vm = m_shared.viewModel;
    vm.showEffectEditorViews = false;
    vm.showEffectEditViews(false);
    // Setting the flag alone changes just the view model; propagateEditMode passes it on.
    vm.editMode = false;
    vm.propagateEditMode();
}

void FixtureArrangerViewController::showSelectFixtureMode() {
    // Reports an empty selection without deselecting a single fixture. Callers that want the
    // fixtures deselected as well do that separately, and a caller that selects others does so
    // after this call.
    if (canvas->touch.selectionChanged) canvas->touch.selectionChanged(false);
}

void FixtureArrangerViewController::showSelectFixtureToast(bool show) {
    // The timer has the toast as its context, so a toast that has been destroyed is not touched.
    // The toast is a child of this screen and goes with it.
    auto fade = [this](int delay) {
        auto* effect = selectFixtureToastView;
        QTimer::singleShot(delay, effect, [this, effect] {
            effect->hide();
            selectFixtureToastViewIsShow = false;
        });
    };
    if (show) {
        selectFixtureToastViewIsShow = true;
        selectFixtureToastView->show();
        selectFixtureToastView->raise();
        // Left alone the toast stays 4.5 s. A selection made meanwhile takes it away half a second
        // later, and lowering the flag first makes only the first of several selection reports
        // start that short timer.
        fade(4500);
    } else if (selectFixtureToastViewIsShow) {
        selectFixtureToastViewIsShow = false;
        fade(500);
    }
}

// Opens the colour editor for a selected fixture under the press and makes a layer for the whole
// selection. It works on the design screen and while no effect editor is open. A press on empty
// canvas, or on a fixture that is not selected, does nothing.
void FixtureArrangerViewController::longTap(QPoint at) {
    FixtureViewModel& vm = m_shared.viewModel;
    if (!vm.sceneMode || vm.showEffectEditorViews) return;
    const CanvasPoint p{double(at.x()), double(at.y())};
    for (const auto& v : FixtureValuesHelper::selectedFixtureViews(fixtureModel())) {
        // The turned outline, where a strip turned upright is drawn.
        if (!v->hitTest(p, 0)) continue;
        // The editor points at the fixture's centre and not at the finger, wherever on the fixture
        // the press fell.
        anchorColorSlider = QPoint(int(v->center().x), int(v->center().y));
        // The kind of channels the selected fixtures have decides which colour editor opens.
        const int kind = SelectedFixtureTexts::selectedFixturesChannelKind(fixtureModel());
        if (m_links.performSegue)
            m_links.performSegue(QString::fromLatin1(SelectedFixtureTexts::colorEditorSegue(kind)),
                                 this, anchorColorSlider);
        if (m_links.useBasicEffect) m_links.useBasicEffect();
        // A selection whose shared name has no R starts from plain red channels.
        const std::string name = SelectedFixtureTexts::selectedFixturesName(fixtureModel());
        if (name.find('R') == std::string::npos) projects().defaultColorMix = ColorMix{};
        if (m_links.createLayerForSelectedFixtures) m_links.createLayerForSelectedFixtures();
        // The layer is the whole selection's: another selected fixture under the same press
        // would make it again, with a second editor over the first.
        return;
    }
}

namespace {

// Scene fill on one view and its cells, then its look for its selection state.
void showSceneFill(TessaroTouchMoveView& v) {
    // The fill mode goes on the view and its cells before the selection mode is set. Setting that
    // mode to the value it already has looks idle, but it is what renews the look for the new
    // fill. It also stamps the time of selection afresh, which is why sceneFillPass sorts first.
    v.tessaroFillMode = TessaroFillMode::Scene;
    for (const auto& cell : v.cells()) cell->tessaroFillMode = TessaroFillMode::Scene;
    v.setTessaroSelectedMode(v.tessaroSelectedMode);
}

}  // namespace

std::vector<TessaroTouchMoveView::Ref> FixtureArrangerViewController::showSceneFillOnFixtureViews(
    const std::vector<FixtureModel::Entry>& fixtures) {
    // Unlike sceneFillPass this goes in the dictionary's order and does not ask for scene mode.
    // Entering the wizard or play and write runs both.
    std::vector<TessaroTouchMoveView::Ref> views;
    for (const auto& e : fixtures) {
        showSceneFill(*e.view);
        views.push_back(e.view);
    }
    return views;
}

void FixtureArrangerViewController::sceneFillPass() {
    // Oldest selection first, so the fresh stamps keep the selection order.
    auto views = fixtureModel().views();
    FixtureValuesHelper::sortFixtureViewsByTimeSelected(views);
    for (const auto& v : views)
        if (m_shared.viewModel.sceneMode) showSceneFill(*v);
}

void FixtureArrangerViewController::setHidden(std::initializer_list<QWidget*> widgets,
                                              bool hidden) {
    for (QWidget* w : widgets) setVisible(w, !hidden);
}

void FixtureArrangerViewController::setCanUpdateLighting(bool on) {
    if (m_links.screens.setCanUpdateLighting) m_links.screens.setCanUpdateLighting(on);
}

void FixtureArrangerViewController::showTip(void (TipsViewModel::*tip)() const) {
    (m_shared.tips.*tip)();
}

// Switches between the design screen and the fixtures screen. Both ways start from box selection,
// a fitted zoom, the timeline closed, and the minimap, the wizard and play and write hidden. The
// widgets of one screen are then hidden as the other's show, and at the end the selection is
// dropped unless an edit is running.
void FixtureArrangerViewController::applyDesignScreenToggle() {
    FixtureViewModel& vm = m_shared.viewModel;
    ProjectManager& pm = projects();
    const bool d = vm.showDesignScreen;
    // The fixtures' properties belong to the fixtures screen: they close with it.
    if (d && m_shared.neighbours) m_shared.neighbours->designScreenShown();
    fixtureModel().currentFixtureModeType = FixtureModeType::SELECT_BOX;
    fixtureModel().updateMode();
    commands->modeChanged(Mode::SelectBox);
    commands->resetZoom();
    // Set before sceneFillPass, which acts only in scene mode: going to the design screen fills
    // the views, going back leaves them alone.
    vm.sceneMode = d;
    sceneFillPass();
    setHidden({playButton, backToStartButton, timeLabel, addFixtureGroupView, areaSelectorMain,
               sceneSelector, layerContainerView, timelineButton, sceneSelectionContainerView},
              !d);
    timelineToggleValue = 0;
    m_shared.timeline.timelineToggleValue = 0;
    setHidden({settingDesignViewButton, wizardButton}, !d);
    setHidden({timelineContainerView, wizardTitleLabel, backFromTimelineButton}, true);
    // The label toggle sits above the design screen's bottom bar, else beside the grid.
    const int labelY =
        d ? addFixtureGroupView->y() - 30 : snapFixtureButton->geometry().center().y();
    fixtureLabelButton->move(fixtureLabelButton->x(), labelY - fixtureLabelButton->height() / 2);
    setVisible(snapFixtureButton, !d);
    snapFixtureButton->setStyleSheet(tint(false));
    setHidden({selectWarpButton, arrangeFixturesXButton, arrangeFixturesYButton,
               arrangeFixturesHorizontalButton, arrangeFixturesVerticalButton,
               arrangeFixturesCircleButton, areaTitleLabel, areaContainerView, fixtureOptionButton,
               patchButton, areaButton},
              d);
    showSelectFixtureMode();
    setHidden({selectFixtureView, createFixtureView}, d);
    // The flag goes off together with the button's tint. The canvas picks it up from the model
    // before its next image.
    vm.showSnapGrid = false;
    setMiniViewShown(false);
    setHidden({playAndWriteContainer, wizardContainer}, true);
    vm.updateEnabledFixtureViews();
    if (d) {
        // The lights are held still while the design screen opens and playback stops; the way back
        // allows them again after the selection and the layer have been cleared.
        setCanUpdateLighting(false);
        m_shared.time.stopPlayback();
        if (m_links.screens.updateSceneName) m_links.screens.updateSceneName();
        showTip(&TipsViewModel::showDesignTip);
        if (pm.currentArea) {
            // The area is set to itself on purpose: going through the setter and reloading the
            // areas renews what depends on them.
            pm.setCurrentArea(pm.currentArea);
            pm.reloadCurrentAreas();
        }
        m_shared.timeline.reloadTimeline();
        if (m_links.screens.selectFirstScene) m_links.screens.selectFirstScene();
    } else {
        // The layer table's selection goes before the current layer does, so no row stays marked
        // for a layer that is no longer current.
        if (m_links.screens.deselectLayer) m_links.screens.deselectLayer();
        pm.setCurrentLayer(nullptr);
        miniView->hide();
        showTip(&TipsViewModel::showFixtureTip);
    }
    vm.touchedCanvas = true;
    if (!vm.editMode) canvas->touch.deselectFixtureViews();
    if (!d) {
        setCanUpdateLighting(true);
        if (m_links.screens.reloadLayerTable) m_links.screens.reloadLayerTable();
    }
    painter().updateFixturesImage(false);
    // The bars of the new screen may leave the canvas another visible part: fit into it.
    const CanvasRect before = canvas->zoom.screenVisibleRect;
    placeTitleBar();
    if (!(canvas->zoom.screenVisibleRect == before)) commands->resetZoom();
}

// Opens or closes play and write. Opening hides the tool bar, the area list and the design
// screen's buttons, shows the panel with the minimap and fills the fixtures for a scene; closing
// drops the selection, makes sure there is a current area and closes an open calendar.
void FixtureArrangerViewController::applyPlayAndWriteScreenToggle() {
    FixtureViewModel& vm = m_shared.viewModel;
    ProjectManager& pm = projects();
    const bool p = vm.showPlayAndWriteScreen;
    fixtureModel().currentFixtureModeType = FixtureModeType::SELECT_BOX;
    fixtureModel().updateMode();
    setCanUpdateLighting(false);
    setMiniViewShown(p);
    setHidden({fixtureArrangerToolbar, areaContainerView}, p);
    // The design screen's bottom bar and layer list would lie over the panel; a later
    // design toggle shows them again.
    if (p) setHidden({addFixtureGroupView, layerContainerView}, true);
    setVisible(playAndWriteContainer, p);
    // Edit mode is on for as long as this screen shows and is passed on at once.
    vm.editMode = p;
    vm.propagateEditMode();
    // Area 0 holds all fixtures, so entering and leaving both work on the full set and not on the
    // area last chosen.
    pm.selectArea(0);
    setHidden({createFixtureView}, p);
    setHidden({wizardContainer, wizardTitleLabel}, true);
    setHidden({areaTitleLabel}, !p);
    // There is no calendar on the phone.
    setHidden({calendarButton}, !p || m_phone);
    setHidden({playButton, backToStartButton, timeLabel, areaSelectorMain, sceneSelector,
               settingDesignViewButton, wizardButton, timelineButton, sceneSelectionContainerView},
              p);
    vm.showSnapGrid = false;
    snapFixtureButton->setStyleSheet(tint(false));
    if (p) {
        // The offset 70 also appears in phoneMiniViewY and in layOut's height for this panel. The
        // three have to match, or the panel and the minimap would overlap.
        if (m_phone) moveMiniView(70);
        if (m_links.screens.enterPlayWrite) m_links.screens.enterPlayWrite();
        if (m_links.screens.stopScheduledEffects) m_links.screens.stopScheduledEffects();
        // sceneFillPass does nothing outside scene mode, so the flag goes up first.
        vm.sceneMode = true;
        sceneFillPass();
        showSceneFillOnFixtureViews(fixtureModel().fixturesDictionary);
        showTip(&TipsViewModel::showPlayWriteTip);
    } else {
        vm.touchedCanvas = true;
        canvas->touch.deselectFixtureViews();
        pm.ensureCurrentArea();
        if (m_links.screens.leavePlayWrite) m_links.screens.leavePlayWrite();
        // The action inverts the button, so it is called only when the calendar is open; otherwise
        // leaving would open it.
        if (calendarButton->isChecked()) calendarButtonAction();  // closes the calendar
    }
    painter().updateFixturesImage(false);
    placeTitleBar();
}

// Opens or closes the wizard. Opening shows its panel with the minimap and back button, stops
// scheduled effects and fills the fixtures for a scene. Closing forgets the layers, goes back to
// the area of all fixtures and ends edit mode. The wizard's title and the area's title take turns
// in the same bar.
void FixtureArrangerViewController::applyWizardScreenToggle() {
    FixtureViewModel& vm = m_shared.viewModel;
    const bool w = vm.showWizardScreen;
    // Every screen switch leaves the canvas in box selection.
    fixtureModel().currentFixtureModeType = FixtureModeType::SELECT_BOX;
    fixtureModel().updateMode();
    setCanUpdateLighting(false);
    setHidden({createFixtureView}, w);
    setVisible(wizardContainer, w);
    // The phone's wizard takes the width and lists the areas itself.
    if (m_phone && w) setHidden({areaContainerView}, true);
    setMiniViewShown(w);
    setVisible(backFromWizardButton, w);
    if (w) {
        // The offset 100 is shared with phoneMiniViewY and with the wizard panel's height in
        // placeTitleBar; a change in one needs the same change in the others.
        if (m_phone) moveMiniView(100);
        if (m_links.screens.reloadWizardData) m_links.screens.reloadWizardData();
        if (m_links.screens.stopScheduledEffects) m_links.screens.stopScheduledEffects();
        vm.sceneMode = true;
        sceneFillPass();
        showSceneFillOnFixtureViews(fixtureModel().fixturesDictionary);
        showTip(&TipsViewModel::showWizardTip);
    } else {
        projects().currentLayers.clear();
        projects().selectArea(0);
        vm.editMode = false;
        vm.propagateEditMode();
    }
    setVisible(wizardTitleLabel, w);
    setVisible(areaTitleLabel, !w);
    painter().updateFixturesImage(false);
    placeTitleBar();
}

// Swaps the design screen's controls for the effect editor and back. The timeline button stays in
// place but is disabled, so the bar keeps its width there.
void FixtureArrangerViewController::applyEffectEditViews(bool show) {
    setHidden(
        {playButton, backToStartButton, timeLabel, areaSelectorMain, sceneSelector, menuButton,
         sceneSelectionContainerView, addEffectButton, settingDesignViewButton, wizardButton},
        show);
    setHidden({effectTitleLabel, sceneEditContainerView}, !show);
    // The phone's editor takes the width: the layer list waits behind it.
    if (m_phone) setVisible(layerContainerView, !show && m_shared.viewModel.showDesignScreen);
    showEffectTitle();
    timelineButton->setEnabled(!show);
    // Hidden first and shown again just for a matrix effect, so the picture of an earlier matrix
    // effect does not stay over the fixtures of another kind.
    matrixEffectView->hide();
    if (m_links.screens.currentEffectIsMatrix && m_links.screens.currentEffectIsMatrix())
        matrixEffectView->setVisible(show);
    if (!show) {
        // The layer is deselected before the table reloads, so the table comes back with no row
        // marked.
        if (m_links.screens.deselectLayer) m_links.screens.deselectLayer();
        if (m_links.screens.reloadLayerTable) m_links.screens.reloadLayerTable();
    }
    painter().updateFixturesImage(false);
    placeTitleBar();
}

void FixtureArrangerViewController::applyAreaChange(int64_t index) {
    ProjectManager& pm = projects();
    // The negative test comes first: cast to an unsigned type, -1 would be a huge number. An index
    // outside the list changes nothing.
    if (index < 0 || size_t(index) >= pm.currentAreas.size()) return;
    if (m_links.screens.areaSelected) m_links.screens.areaSelected(index);
    TessaroArea* area = pm.currentAreas[size_t(index)];
    FixtureViewModel& vm = m_shared.viewModel;
    // The area is set before the views are updated, because which fixtures are enabled follows
    // from the active area.
    vm.activatedArea = area;
    vm.updateEnabledFixtureViews();
    vm.touchedCanvas = true;
    canvas->warp.refitWarpBox();
    showAreaName(area);
    const RgbaColor c = FixtureViewModel::areaColor(area->color());
    titleBar->setStyleSheet(QStringLiteral("#titleBar { border-bottom: 4px solid rgb(%1,%2,%3); }")
                                .arg(int(c.red * 255))
                                .arg(int(c.green * 255))
                                .arg(int(c.blue * 255)));
    // Each fixture loses its selection and its tag. Those with a scene fill also have their cells
    // painted black, so colours of the last area's effects do not linger in the new one.
    for (auto& e : fixtureModel().fixturesDictionary) {
        e.view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
        e.view->tag = 0;
        if (e.view->tessaroFillMode == TessaroFillMode::Scene)
            for (const auto& cell : e.view->effectViews())
                cell->fixtureFillColor = RgbaColor::black();
    }
    if (m_links.screens.deselectLayer) m_links.screens.deselectLayer();
    if (m_links.screens.reloadLayerEffects) m_links.screens.reloadLayerEffects();
    canvas->touch.deselectFixtureViews();
    // Nothing is selected now: the tools that act on a selection, and the group bar, follow.
    showSelectFixtureMode();
    painter().updateFixturesImage(false);
    // The phone's bar names the new area, then the scene it brought.
    if (m_phone && m_shared.neighbours) {
        // The area's name goes first and the scene's second, since choosing an area can bring
        // another scene with it.
        m_shared.neighbours->areaNameShown(area->name().value_or(""));
        m_shared.neighbours->sceneNameShown(currentSceneName());
    }
}

std::string FixtureArrangerViewController::currentSceneName() {
    ProjectManager& pm = projects();
    const auto scenes = pm.scenesOfCurrentArea();
    // The current scene may belong to an area that is no longer the current one. It is named only
    // if the current area lists it; otherwise the result is empty.
    if (!pm.currentScene ||
        std::find(scenes.begin(), scenes.end(), pm.currentScene) == scenes.end())
        return {};
    return pm.currentScene->name().value_or("");
}

void FixtureArrangerViewController::calendarButtonAction() {
    if (m_phone) return;  // there is no calendar on the phone
    // The button's check mark is the state itself: checked means the calendar is open. The action
    // inverts it and passes the new value on, so it must find the value from before the click,
    // which the click handler restores.
    const bool on = !calendarButton->isChecked();
    calendarButton->setChecked(on);
    if (m_links.showCalendar) m_links.showCalendar(on);
    yearCalendarButton->setVisible(on);
    calendarButton->setStyleSheet(
        on ? QStringLiteral("background: rgb(51,51,51); color: white;")
           : QStringLiteral("background: rgb(226,226,226); color: rgb(87,87,87);"));
}

// Asks before an area change takes fixtures out of their effects. The box opens without blocking,
// so the answer comes later, and the box deletes itself once closed. Only Continue acts; No,
// Escape or closing the window leave everything as it was.
QMessageBox* FixtureArrangerViewController::showAreaChangeWarning(bool newArea) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, text("Fixture Area"),
                                text("Changing fixture area will remove these fixtures from "
                                     "effects, do you want to continue?"),
                                QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(text("No"), QMessageBox::RejectRole);
    QPushButton* go = box->addButton(text("Continue"), QMessageBox::AcceptRole);
    QPointer<FixtureArrangerViewController> self(this);
    // shownProject is read when the question is put and compared when it is answered. If another
    // project has taken its place meanwhile, the answer is not applied to fixtures it was not
    // about.
    connect(box, &QMessageBox::finished, this, [self, box, go, newArea, asked = shownProject()] {
        if (!self || box->clickedButton() != go) return;
        if (!self->answeredInTime(asked)) return;
        const auto& act = newArea ? self->m_links.insertNewArea : self->m_links.changeArea;
        if (act) act();
    });
    // For a move to a listed area the property popover closes first.
    if (!newArea && m_links.dismissPresented)
        m_links.dismissPresented([box] { box->open(); });
    else
        box->open();
    return box;
}

bool FixtureArrangerViewController::answeredInTime(uint64_t asked) {
    // asked is the value shownProject gave when the question opened. The last argument is the
    // wording for the notice about a replaced project.
    return ReplacedProjectAlert::answeredInTime(m_selectionOpening.stillOpen(asked), this,
                                                "its fixtures");
}

bool FixtureArrangerViewController::popoverShouldDismiss() {
    // While the scene settings show, a tap outside ends the calendar's editing and the popover
    // stays open. Otherwise it may close.
    if (m_links.sceneSettingIsShown && m_links.sceneSettingIsShown()) {
        if (m_links.endCalendarEditing) m_links.endCalendarEditing();
        return false;
    }
    return true;
}

void FixtureArrangerViewController::popoverDidDismiss(QWidget* popover) {
    // Only the popovers that popoverPresented remembered, the colour slider and the channel type
    // choice, end effect editing when they close. The null test keeps an unset pointer from
    // matching.
    if (presentedPopover && presentedPopover == popover) finishEffectEditing();
}

QMessageBox* FixtureArrangerViewController::showCloudProjectFoundAlert(
    const std::string& url, const std::string& secondText, const std::string& cloudId) {
    auto* box = new QMessageBox(QMessageBox::Warning, text("Warning: cloud project found"),
                                text("An updated version of this project is available on the "
                                     "cloud which may affect your changes"),
                                QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* discard = box->addButton(text("Discard Changes"), QMessageBox::AcceptRole);
    // Return keeps both versions: replacing the designer's changes takes a deliberate click.
    QPushButton* duplicate = box->addButton(text("Duplicate Project"), QMessageBox::RejectRole);
    box->setDefaultButton(duplicate);
    box->setEscapeButton(duplicate);
    QPointer<FixtureArrangerViewController> self(this);
    connect(box, &QMessageBox::finished, this, [self, box, discard, url, secondText, cloudId] {
        if (!self) return;
        // Only a click on the discard button replaces the local changes. Every other way of
        // closing the box, Escape included, ends in the branch that keeps both versions.
        if (box->clickedButton() == discard)
            self->cloudVersion.discardLocalChanges(url, secondText, cloudId);
        else
            self->cloudVersion.duplicateLocalProject(url, secondText, cloudId);
    });
    box->open();
    return box;
}

void FixtureArrangerViewController::slideOutContainer(QWidget* c) {
    // A null container is allowed: nothing moves, but the free part of the canvas is still worked
    // out again. That step matters because the side lists' positions decide where a fit puts the
    // fixtures.
    if (c) c->move(int(CanvasPanels::slideOutX(width(), c->width())), c->y());
    updateVisibleCanvasRect();
}

void FixtureArrangerViewController::slideInContainer(QWidget* c) {
    if (c) c->move(int(CanvasPanels::slideInX(width(), c->width())), c->y());
    updateVisibleCanvasRect();
}

void FixtureArrangerViewController::moveMiniView(double offset) {
    // The model gives a centre, while move takes the upper left corner, so half the height comes
    // off.
    const double cy = CanvasPanels::miniViewCenterY(height(), miniView->height(), offset);
    miniView->move(miniView->x(), int(cy - miniView->height() / 2.0));
}

// During the drag the minimap follows the finger by dx. When the finger lifts it slides on to the
// open or the collapsed place, so it does not rest in between. The decision uses the computed
// centre, not the widget's position, which has been cut to whole pixels.
void FixtureArrangerViewController::swipeMiniView(double dx, bool ended) {
    const double V = width(), w = miniView->width();
    const double cx = CanvasPanels::dragMiniView(V, w, miniView->geometry().center().x(), dx);
    miniView->move(int(cx - w / 2), miniView->y());
    if (!ended) return;
    if (CanvasPanels::miniViewIsOpen(V, w, cx))
        openMiniView();
    else
        collapseMiniView();
}

void FixtureArrangerViewController::tapMiniView() {
    // A tap turns the minimap's state round, read from where it stands now. There is no separate
    // flag for it to get out of step with.
    if (CanvasPanels::miniViewIsOpen(width(), miniView->width(), miniView->geometry().center().x()))
        collapseMiniView();
    else
        openMiniView();
}

void FixtureArrangerViewController::openMiniView() {
    slideMiniView(CanvasPanels::miniViewOpenCenterX(width(), miniView->width()));
}

void FixtureArrangerViewController::collapseMiniView() {
    slideMiniView(CanvasPanels::miniViewCollapsedCenterX(width(), miniView->width()));
}

void FixtureArrangerViewController::slideMiniView(double centerX) {
    // The animation belongs to the minimap and deletes itself when it stops. For 100 ms the
    // minimap is still on its way, so its position read straight after this call is the old one.
    auto* move = new QPropertyAnimation(miniView, "pos", miniView);
    move->setDuration(100);
    move->setEndValue(QPoint(int(centerX - miniView->width() / 2.0), miniView->y()));
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

// Places one side list for a number of rows and a height asked for. A tablet list keeps its x and
// is clipped above the bottom bars; a phone list shrinks to its button and the height is just
// remembered.
void FixtureArrangerViewController::placeSelector(QWidget* container, int rows, double height) {
    // The height asked for is kept: a list squeezed under the minimap grows back after it.
    container->setProperty("wantedHeight", height);
    // The phone's list containers hold only the buttons that open the lists' popovers: at the
    // right edge under the bars and the open minimap.
    if (m_phone) {
        // The button goes under the lowest of the bars that show. bottom of a QRect is the last
        // row inside it, hence the 1 added. Asking for visibility relative to this screen also
        // works before the screen itself is shown.
        int top = 0;
        for (QWidget* bar : {titleBar, fixtureArrangerToolbar, sceneSelectionContainerView,
                             static_cast<QWidget*>(miniView)})
            if (bar->isVisibleTo(this)) top = std::max(top, bar->geometry().bottom() + 1);
        const QSize button = container->sizeHint();
        container->setGeometry(width() - button.width() - 8, top + 8, button.width(),
                               button.height());
        updateVisibleCanvasRect();
        return;
    }
    const int y = int(
        CanvasPanels::selectorContainerY(LayerSelectorViewModel::sideTableViewContainerOriginalYPos,
                                         rows, LayerSelectorViewModel::sideTableViewCellHeight));
    // The layer list ends above the timeline, which may show under it, the area list (only
    // on screens without the timeline) above the bottom bars.
    const int bottom =
        this->height() - 56 - 8 - (container == areaContainerView ? 0 : kTimelineHeight + 8);
    // With y 100 and a bottom of 736, a list that asks for 900 gets 636. When y lies below the
    // bottom the height is 0 and not negative, and visibleCanvasRect passes over such a list.
    container->setGeometry(container->x(), y, container->width(),
                           std::max(0, std::min(int(height), bottom - y)));
    updateVisibleCanvasRect();
}

void FixtureArrangerViewController::resizeLayerContainer(double height) {
    placeSelector(layerContainerView, m_links.layerRows ? m_links.layerRows() : 0, height);
}

void FixtureArrangerViewController::layoutSelectorViews(double height) {
    placeSelector(areaContainerView, m_links.areaRows ? m_links.areaRows() : 0, height);
    // A list grown by an area may come over fixtures: they fit beside it again.
    if (!areaContainerView->isVisibleTo(this)) return;
    // placeSelector has just left the list out of the free part of the canvas, so a new fit puts
    // the fixtures beside it. A hidden list covers nothing and needs no fit.
    const QRect g = areaContainerView->geometry();
    for (const auto& v : fixtureModel().views()) {
        const CanvasRect b = v->rotatedBoundingBox();
        // The fixture's box is rounded outwards, so a part of a pixel under the list counts as
        // covered. One overlap is enough: the fit moves all fixtures, and the search ends.
        if (g.intersects(QRectF(b.x, b.y, b.width, b.height).toAlignedRect())) {
            commands->resetZoom();
            return;
        }
    }
}

void FixtureArrangerViewController::selectGroupFixtures(const TessaroGroup& group) {
    // The empty selection is reported before the group is selected. The other way round it would
    // switch off the tools of the new selection.
    showSelectFixtureMode();
    commands->selectGroupFixtures(group);
}

void FixtureArrangerViewController::shapeTypeChanged(int segment, int segments) {
    // A segment that stands for no shape tells the neighbours nothing; the project is saved and
    // the image renewed in either case.
    const auto shape = FixtureArrangerCommands::shapeForSegment(segment, segments);
    if (shape && m_shared.neighbours) m_shared.neighbours->shapeChosen(*shape);
    projects().saveContext();
    painter().updateFixturesImage(false);
}

void FixtureArrangerViewController::selectAllFixtures() {
    selectAllFixturesOfCurrentArea();
    // The fixtures were selected in code and not by touch, so the callback that a touch would have
    // made is called here. The warp box then follows the new selection.
    if (canvas->touch.selectionChanged)
        canvas->touch.selectionChanged(
            !FixtureValuesHelper::selectedFixtureViews(fixtureModel()).empty());
    canvas->warp.refitWarpBox();
    painter().updateFixturesImage(false);
}

void FixtureArrangerViewController::selectAllFixturesOfCurrentArea() {
    ProjectManager& pm = projects();
    TessaroArea* current = pm.currentArea;
    // The first area holds every fixture, whatever it or another area is named.
    const bool global = current && !pm.currentAreas.empty() && current == pm.currentAreas.front();
    // Pointers are sorted, so the entries stay where they are in the model. They hold as long as
    // the dictionary does not change, which is the case in this function's own steps.
    std::vector<const FixtureModel::Entry*> entries;
    for (const auto& e : fixtureModel().fixturesDictionary) entries.push_back(&e);
    auto stored = [](const FixtureModel::Entry* e) {
        return FixtureViewModel::storedFixtureOf(e->storedFixture);
    };
    // Orders by DMX address, with 0 for a view that has no stored fixture. The sort is stable, so
    // equal addresses keep the dictionary's order.
    std::stable_sort(entries.begin(), entries.end(), [&](const auto* a, const auto* b) {
        return (stored(a) ? stored(a)->address() : 0) < (stored(b) ? stored(b)->address() : 0);
    });
    double last = 0;
    // The whole loop counts as one change of selection instead of one for each fixture.
    m_shared.viewModel.inOneSelection([&] {
        for (const auto* e : entries) {
            TessaroFixture* f = stored(e);
            // Area 0 takes every fixture. Any other area takes those stored as its own; with no
            // current area, only fixtures without an area match.
            if (!global && (f ? f->area() : nullptr) != current) continue;
            e->view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
            // Two readings of the clock may be equal; the address order may not be lost.
            if (e->view->isEnabled) {
                // The stamps must rise strictly, since they are what later tells the order of
                // selection. If the last stamp is 100 and the next view also reads 100, it gets
                // the next double above 100. Disabled views are not stamped.
                last = std::max(e->view->timeSelected, std::nextafter(last, 1e300));
                e->view->timeSelected = last;
            }
        }
    });
}

void FixtureArrangerViewController::updateSceneName(int64_t index) {
    ProjectManager& pm = projects();
    // An index that is negative or past the area's scenes leaves the old name in place. A null
    // scene gives an empty one.
    if (index < 0) return;
    const auto scenes = pm.scenesOfCurrentArea();
    if (size_t(index) >= scenes.size()) return;
    const auto* scene = scenes[size_t(index)];
    const std::string name = scene ? scene->name().value_or("") : "";
    sceneSelector->setText(QString::fromStdString(name));
    if (m_phone && m_shared.neighbours) m_shared.neighbours->sceneNameShown(name);
}

void FixtureArrangerViewController::showAddedToFavoritesToast() {
    // A fresh label for each call, unlike the selection toast, which is made once. It stands
    // centred, 300 wide, above the bottom bar, and deletes itself after 2.5 s.
    auto* toast = AlertHelper::makeMessageLabel(text("Added to Favorites"), {});
    toast->setParent(this);
    toast->setGeometry(width() / 2 - 150, addFixtureGroupView->y() - kNoticeAboveBars, 300, 30);
    toast->show();
    toast->raise();
    QTimer::singleShot(2500, toast, &QObject::deleteLater);
}

void FixtureArrangerViewController::sceneSettingButtonAction() {
    ProjectManager& pm = projects();
    SceneSettingViewModel& sceneSettings = m_shared.sceneSettings;
    sceneSettings.sceneScettingIsShow = true;
    const QPoint anchor(width() / 2 - 200, height() / 2);
    // The settings model works with positions, so the current area and scene are looked up in
    // their lists. It is filled before the segue, which opens the popover that reads it. Without a
    // current area no popover opens.
    for (size_t i = 0; i < pm.currentAreas.size(); ++i) {
        if (!pm.currentArea || pm.currentAreas[i] != pm.currentArea) continue;
        sceneSettings.areaIndex = int64_t(i);
        sceneSettings.scene = pm.currentScene;
        const auto scenes = pm.scenesOfArea(i);
        for (size_t k = 0; k < scenes.size(); ++k)
            if (scenes[k] == sceneSettings.scene) sceneSettings.sceneIndex = int64_t(k);
        if (m_links.performSegue)
            m_links.performSegue(QStringLiteral("SceneSettingSegue"), this, anchor);
    }
}

void FixtureArrangerViewController::parameterValueChanged(int value) {
    // The colour goes on the effect before the channel's value does. The slider speaks in percent,
    // and the link wants a channel value, so it is converted on the way.
    if (m_links.screens.applyColorMixesToCurrentEffect)
        m_links.screens.applyColorMixesToCurrentEffect();
    if (m_links.screens.setChannelValue)
        m_links.screens.setChannelValue(CanvasPanels::channelValueFromPercent(value));
}

// Despite its name this sends the screen up, past the top of its parent: a height of 800 gives y
// -421, a little over half, so its lower part moves into the upper half. slideViewUp puts it back
// at 0.
void FixtureArrangerViewController::slideViewDown() { move(x(), int(height() / -1.9)); }

void FixtureArrangerViewController::slideViewUp() { move(x(), 0); }

void FixtureArrangerViewController::selectedColorChanged(const ColorMix& color) {
    // The mix is stored first, because the second call applies the stored mixes to the effect.
    if (m_links.screens.updateColorMix) m_links.screens.updateColorMix(color);
    if (m_links.screens.applyColorMixesToCurrentEffect)
        m_links.screens.applyColorMixesToCurrentEffect();
}

// Full red at full dimmer, the colour the pickers start from. Each call makes a new value, so a
// picker that changes its own does not alter the next one's.
ColorMix FixtureArrangerViewController::defaultColorMix() {
    ColorMix mix;
    mix.allFYXChannelTypes = ColorMix::redTypes();
    mix.red = 255;
    mix.dimmer = 255;
    mix.position = mix.index = -1;
    return mix;
}

int FixtureArrangerViewController::visibleSelectorRows() const {
    return CanvasPanels::visibleSelectorRows(height(), m_shared.viewModel.selectorCellHeight);
}

void FixtureArrangerViewController::prepareForSegue(const QString& id, QWidget* destination) {
    // The neighbours prepare first, so what is set below has the last word. A destination of
    // another type than the id suggests is left as it is.
    if (m_shared.neighbours) m_shared.neighbours->prepare(*this, id, destination);
    if (id == QLatin1String("SelectColorSegue")) {
        if (auto* picker = qobject_cast<SelectColorViewController*>(destination)) {
            // These settings go in before viewDidLoad, which builds the picker from them.
            picker->isArrowHidden = true;
            picker->colorMix = defaultColorMix();
            picker->isDeleteButtonHidden = true;
            picker->viewDidLoad();
        }
    } else if (id == QLatin1String("MultipleChannelTypePopUpSegue")) {
        if (auto* popUp = qobject_cast<MultipleChannelTypePopUpViewController*>(destination))
            popUp->isDeleteButtonHidden = true;
    } else if (id == QLatin1String("SingleChannelSliderSegue")) {
        if (auto* slider = dynamic_cast<EditParameterEffectPopoverViewController*>(destination)) {
            ColorMixingViewModel& colorMixing = m_shared.colorMixing;
            // The shared colour model is reset before load, so the slider opens on the default red
            // and not on the colour edited last.
            colorMixing.currentColorMix = defaultColorMix();
            colorMixing.updateCurrentColor();
            slider->hideButtons = false;
            slider->isDeleteButtonHidden = false;
            slider->load();
        }
    }
}

bool FixtureArrangerViewController::answersPopover(const QString& id) {
    // For these ids the screen decides whether the popover may close and hears when it has. Any
    // other popover closes freely.
    static const QStringList kDelegated = {
        QStringLiteral("AreaSelectorSegue"),        QStringLiteral("LayerSelectorSegue"),
        QStringLiteral("SelectFixtureModeSegue"),   QStringLiteral("AddFixtureSegue"),
        QStringLiteral("SingleChannelSliderSegue"), QStringLiteral("MultipleChannelTypePopUpSegue"),
        QStringLiteral("SceneSettingSegue")};
    return kDelegated.contains(id);
}

bool FixtureArrangerViewController::popoverShouldDismiss(const QString& id) {
    return !answersPopover(id) || popoverShouldDismiss();
}

void FixtureArrangerViewController::popoverPresented(const QString& id, PopoverWidget* popover) {
    // Two of the popovers edit an effect and are remembered in presentedPopover; popoverDidDismiss
    // then ends the editing when that one closes. For the rest the signal arrives and has no
    // effect.
    if (!popover || !answersPopover(id)) return;
    connect(popover, &PopoverWidget::dismissed, this,
            [this, popover] { popoverDidDismiss(popover); });
    if (id == QLatin1String("SingleChannelSliderSegue") ||
        id == QLatin1String("MultipleChannelTypePopUpSegue"))
        presentedPopover = popover;
}

void FixtureArrangerViewController::resizeEvent(QResizeEvent*) { layOut(); }

void FixtureArrangerViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Leaving the screen keeps where the fixtures were put.
    if (!event->spontaneous()) m_shared.viewModel.storeFixturePositions();
}

// Moves the buttons between the tablet's single rows and the phone's several, and then places the
// bars again. Calling it with the present idiom does nothing, so the tablet's arrangement from the
// constructor stands until a change is asked for.
void FixtureArrangerViewController::setPhoneIdiom(bool phone) {
    if (phone == m_phone) return;
    m_phone = phone;
    miniView->phone = phone;
    // A phone's width holds the menu, the playback controls and the time in the first row;
    // the scene's buttons go to a second one, where the tablet's tool bar would be.
    QBoxLayout* to = phone ? m_sceneRow : m_titleBar;
    QBoxLayout* from = phone ? m_titleBar : m_sceneRow;
    for (QWidget* w :
         std::initializer_list<QWidget*>{areaSelectorMain, sceneSelector, timelineButton,
                                         settingDesignViewButton, wizardButton}) {
        // Both rows belong to the title bar's layout, so the buttons change rows but keep their
        // parent and their connections.
        from->removeWidget(w);
        to->addWidget(w);
    }
    if (phone) m_sceneRow->addStretch(1);
    // The tool bar's seventeen buttons take three rows of a finger's room on a phone: choosing
    // and viewing, arranging, the selected fixtures' edit and patch; the toggles show without
    // their texts (which stay their tool tips and accessible names); so do the kinds to add.
    const std::vector<QToolButton*> arranging{selectWarpButton,
                                              arrangeFixturesXButton,
                                              arrangeFixturesYButton,
                                              arrangeFixturesHorizontalButton,
                                              arrangeFixturesVerticalButton,
                                              arrangeFixturesCircleButton,
                                              snapFixtureButton};
    // takeAt hands over the layout items, which are deleted here. The buttons they held live on
    // and are added again below.
    for (QHBoxLayout* row : {m_toolRow, m_secondToolRow, m_thirdToolRow})
        while (QLayoutItem* item = row->takeAt(0)) delete item;
    for (QToolButton* b :
         {selectSingleButton, selectBoxButton, deselectBoxButton, selectWarpButton,
          selectionModeButton, arrangeFixturesXButton, arrangeFixturesYButton,
          arrangeFixturesHorizontalButton, arrangeFixturesVerticalButton,
          arrangeFixturesCircleButton, resetZoomButton, undoButton, redoButton, fixtureLabelButton,
          snapFixtureButton, fixtureOptionButton, patchButton}) {
        // On the tablet every button goes into the first row. The other two then hold nothing but
        // a stretch, so showsAny is false for them and the bar stays one row high.
        QHBoxLayout* row = m_toolRow;
        if (phone && std::find(arranging.begin(), arranging.end(), b) != arranging.end())
            row = m_secondToolRow;
        else if (phone && (b == fixtureOptionButton || b == patchButton))
            row = m_thirdToolRow;
        row->addWidget(b);
    }
    for (QHBoxLayout* row : {m_toolRow, m_secondToolRow, m_thirdToolRow}) {
        row->addStretch(1);
        // A spacing of -1 gives the choice back to the widget style.
        row->setSpacing(phone ? 2 : -1);
        // A phone's row takes its bar's height: an empty row takes none.
        row->setContentsMargins(6, phone ? 0 : 2, 6, phone ? 0 : 2);
    }
    for (QBoxLayout* row : {m_titleBar, m_sceneRow})
        row->setContentsMargins(6, phone ? 0 : 4, 6, phone ? 0 : 4);
    // A button without a picture keeps its text; shown as an icon alone it would be blank.
    for (QToolButton* b : {fixtureLabelButton, snapFixtureButton, addMonoButton, addColourButton,
                           addMatrixButton, addStripButton, addCustomButton})
        if (!b->icon().isNull())
            b->setToolButtonStyle(phone ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    placeTitleBar();
}

int FixtureArrangerViewController::phoneMiniViewY() const {
    // The wizard and play and write take the width and end above the minimap, which sits low
    // while they show; elsewhere the scene bar takes the row under the tool bar.
    const FixtureViewModel& vm = m_shared.viewModel;
    // miniTop takes off a gap of 8 for the panel above, so adding 8 gives the minimap's own top.
    // The wizard is asked for first, so it wins if both flags are up.
    if (vm.showWizardScreen) return miniTop(100) + 8;
    if (vm.showPlayAndWriteScreen) return miniTop(70) + 8;
    return m_below + 52;
}

int FixtureArrangerViewController::miniTop(double offset) const {
    // Tells where a panel above the minimap has to end: 8 over its top. It uses the same formula
    // as moveMiniView, but with the constant height, because panels are placed before layOut gives
    // the minimap its size.
    return int(CanvasPanels::miniViewCenterY(height(), kMiniViewHeight, offset) -
               kMiniViewHeight / 2.0) -
           8;
}

// Sets the height of the two upper bars from the rows that show something, then m_below, where the
// panels begin. It must run after widgets were shown or hidden, and before anything reads m_below,
// such as phoneMiniViewY. Its last step works out the free part of the canvas again.
void FixtureArrangerViewController::placeTitleBar() {
    const int W = width();
    // The second row shows only on the phone's design screen, above its tool bar.
    const bool second = showsAny(m_sceneRow);
    const int title = !second   ? kTitleBarHeight
                      : m_phone ? kTitleBarHeight * 2
                                : kTitleBarHeight * 2 - 4;
    titleBar->setGeometry(0, 0, W, title);
    // On the tablet the scene bar has nothing to hold, whichever screen asked to show it.
    if (!sceneSelectionContainerView->layout()) sceneSelectionContainerView->hide();
    // The tool bar's second row holds the phone's arrangement buttons while they show.
    const int rows = 1 + showsAny(m_secondToolRow) + showsAny(m_thirdToolRow);
    const int tools = m_phone    ? rows * kPhoneRowHeight
                      : rows > 1 ? 2 * kToolRowHeight - 4
                                 : kToolRowHeight;
    fixtureArrangerToolbar->setGeometry(0, title, W, tools);
    // The panels start below the bars that show.
    m_below = m_phone ? title + (fixtureArrangerToolbar->isHidden() ? 0 : tools)
                      : kTitleBarHeight + kToolRowHeight;
    const int below = m_below;
    // The bottom bars are 48 high and stand 8 above the edge, which makes 56.
    const int barsTop = height() - 56, side = m_phone ? W : W / 3;
    // The phone's editor takes the width, so it ends above the notices shown over the bars.
    const int editEnd = m_phone ? barsTop - kNoticeAboveBars : barsTop;
    sceneEditContainerView->setGeometry(0, below, side, editEnd - 8 - below);
    sceneSelectionContainerView->setGeometry(0, below, W, 44);
    wizardContainer->setGeometry(0, below, side, (m_phone ? miniTop(100) : barsTop - 8) - below);
    updateVisibleCanvasRect();
}

CanvasRect FixtureArrangerViewController::visibleCanvasRect() const {
    // Begins with the whole screen and draws the edges in: the top under the lowest upper bar that
    // shows, the bottom above the highest lower bar, less the room for notices.
    int top = 0, bottom = height();
    for (QWidget* bar : {titleBar, fixtureArrangerToolbar, sceneSelectionContainerView})
        if (bar->isVisibleTo(this)) top = std::max(top, bar->geometry().bottom() + 1);
    for (QWidget* bar : {createFixtureView, addFixtureGroupView})
        if (bar->isVisibleTo(this))
            bottom = std::min(bottom, bar->geometry().top() - kNoticeAboveBars);
    // The tablet keeps the inset of a wider screen's canvas at the sides; the phone's width
    // leaves room for a small margin.
    const int left = m_phone ? 12 : 40, right = m_phone ? 12 : 100, margin = 16;
    // A tablet 1280 wide leaves x 40 and a width of 1140. The size does not fall below 1, so a fit
    // has a real rectangle to work with even in a tiny window.
    CanvasRect r{double(left), double(top + margin), double(std::max(1, width() - left - right)),
                 double(std::max(1, bottom - top - 2 * margin))};
    // The side lists stand over the canvas: the fixtures go beside them.
    for (QWidget* list : {areaContainerView, layerContainerView})
        if (list->isVisibleTo(this) && list->height() > 0) {
            // The list is widened by the margin on all sides before the rectangle is cleared of
            // it, so fixtures do not touch its edge. A list clipped to no height covers nothing
            // and is passed over.
            const QRect g = list->geometry().adjusted(-margin, -margin, margin, margin);
            r = CanvasPanels::clearOf(
                r, {double(g.x()), double(g.y()), double(g.width()), double(g.height())});
        }
    return r;
}

void FixtureArrangerViewController::updateVisibleCanvasRect() {
    // The zoom model keeps a copy of this rectangle, so it is renewed whenever a bar or list
    // moves. The canvas's own resize asks for the same one through the visibleRect link.
    if (canvas) canvas->zoom.screenVisibleRect = visibleCanvasRect();
}

// Places everything for the present size. The order matters: the title bar first, since it sets
// m_below; the bottom bars before the toast that stands over them; and the minimap before the side
// lists that stand beside or under it.
void FixtureArrangerViewController::layOut() {
    const int W = width(), H = height();
    const int top = kTitleBarHeight, below = top + kToolRowHeight;
    placeTitleBar();
    canvas->setGeometry(0, 0, W, H);
    // The canvas fills the whole screen and goes to the back, so the bars and panels lie over it.
    canvas->lower();
    // Before the screen first shows, no resize reaches the canvas yet.
    updateVisibleCanvasRect();
    canvas->renderer.setSize({W, H}, devicePixelRatioF());
    canvas->renderer.fixtureFrameHeight = H;
    // Panels never cover each other: the bottom bars fit the width, the side panels stand
    // between the tool bar and the bottom bars, the timeline above the bottom bars.
    const int barsTop = H - 56;
    // The bottom bars take what their buttons need, so no text in them is cut.
    const int fixtureBar = std::min(std::max(440, createFixtureView->sizeHint().width()), W - 16);
    const int groupBar = std::min(std::max(640, addFixtureGroupView->sizeHint().width()), W - 16);
    createFixtureView->setGeometry((W - fixtureBar) / 2, barsTop, fixtureBar, 48);
    addFixtureGroupView->setGeometry((W - groupBar) / 2, barsTop, groupBar, 48);
    // The matrix picture keeps the frame its model last reported.
    tipsContainerView->setGeometry(0, 0, W, H);
    tips->setGeometry(0, 0, W, H);
    const int side = m_phone ? W : W / 3;
    timelineContainerView->setGeometry(0, barsTop - 8 - kTimelineHeight, W, kTimelineHeight);
    // The tool bar is hidden while play and write shows. On the phone the side panels take
    // the width and end above the minimap, which sits low there.
    playAndWriteContainer->setGeometry(0, top, side, (m_phone ? miniTop(70) : H) - top);
    if (!m_phone)
        for (QWidget* list : {areaContainerView, layerContainerView})
            list->resize(kSelectorWidth, list->height());
    // The tablet's area list was made before the canvas had its height: it shows as many
    // rows as this height holds. The phone's keeps its own count.
    if (!m_phone && m_shared.neighbours)
        m_shared.neighbours->areaListFits(
            areaContainerView,
            CanvasPanels::visibleSelectorRows(H, m_shared.viewModel.selectorCellHeight));
    placeSelector(areaContainerView, m_links.areaRows ? m_links.areaRows() : 0,
                  wantedHeight(areaContainerView));
    placeSelector(layerContainerView, m_links.layerRows ? m_links.layerRows() : 0,
                  wantedHeight(layerContainerView));
    // The centre is turned into a left edge by taking off half of 350. A collapsed minimap opens
    // again here, because the new width has moved the place it was collapsed to.
    miniView->setGeometry(int(CanvasPanels::miniViewOpenCenterX(W, 350) - 175),
                          m_phone ? phoneMiniViewY() : below, 350, kMiniViewHeight);
    // The lists were placed above by the minimap's old geometry. Now that it has its new one they
    // are placed again.
    placeSideLists();
    selectFixtureToastView->setGeometry(W / 2 - 150, addFixtureGroupView->y() - kNoticeAboveBars,
                                        300, 30);
    // The view model's frame and the shared grid take the same size as the canvas. The line counts
    // come last, as they follow from the width and height.
    m_shared.viewModel.fixtureFrame = {0, 0, double(W), double(H)};
    auto& grid = m_shared.viewModel.gridSnapView;
    grid.viewWidth = W;
    grid.viewHeight = H;
    grid.updateLineCounts();
}

}  // namespace Plendra
