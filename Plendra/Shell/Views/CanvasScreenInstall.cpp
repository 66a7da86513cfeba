/*
 * Registers with the presenter how the canvas screen is opened, and builds that screen when its
 * segue is performed. A shared maker holds the presenter, the models and the idiom; on each
 * opening it builds the canvas, hands it a table of callbacks into the models, attaches listeners
 * for calls coming back from them, and fills in the panels. Control thus runs from canvas to
 * models through the callbacks, and from models to canvas through the listeners. The canvas made
 * last is shared through one slot, which the colour screen's closing callback and the caller also
 * read. The presenter and the models are held by reference throughout and must outlive the segues.
 */
#include "Shell/Views/CanvasScreenInstall.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Canvas/FixtureViewEngineLinks.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Canvas/Views/UndrawnFixturesNotice.h"
#include "Controls/Views/ColorMixingViewController.h"
#include "Effects/BasicEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ProcessWide.h"
#include "Ground/ShellSettings.h"
#include "HardwareLink/DMXManager.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Patch/AddFixtureViewModel.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Presentation/TipsViewModel.h"
#include "Presentation/Views/Presenter.h"
#include "Scenes/SceneOptionsViewModelPhone.h"
#include "Scenes/Views/SceneOptionsViewControllerPhone.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Shell/AppModels.h"
#include "Shell/CloudVersionLinks.h"
#include "Shell/Views/CanvasNeighbours.h"
#include "Shell/Views/CanvasPanelsInstall.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "Wayfernlink/Endpoints.h"

namespace Plendra {

namespace {

// The phone's scene and area buttons above the canvas open the two pickers.
void linkPhoneSceneBar(FixtureArrangerViewController& canvas, Presenter& presenter,
                       SceneOptionsViewModelPhone& options) {
    // Turns a segue name into a button handler. The name is looked up at the tap, so a picker
    // registered after this bar still opens, and a tap with none registered does nothing. The
    // handler keeps the bare `id` pointer, so pass string literals only. The anchor is the middle
    // of the button's bottom edge: a button 120 wide and 40 high gives (60, 40).
    auto open = [&presenter](const char* id) {
        return [&presenter, id](QPushButton* button) {
            const QString segue = QString::fromLatin1(id);
            if (presenter.hasSegue(segue))
                presenter.perform(segue, button, QPoint(button->width() / 2, button->height()));
        };
    };
    auto* bar = new SceneOptionsViewControllerPhone(options,
                                                    {.openScenePicker = open("SceneSelectionPhone"),
                                                     .openAreaPicker = open("AreaSelectionPhone")});
    // Constructing the layout on the container installs it there, so the container must not have a
    // layout yet. Adding the bar then makes it the container's child, which deletes it with the
    // canvas.
    auto* layout = new QVBoxLayout(canvas.sceneSelectionContainerView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
}

// The canvas's fixture views in the process's engine and library; the area list counts
// them again.
class CanvasFixtureViewLinks final : public FixtureViewEngineLinks {
public:
    // `models.files` is dereferenced here, so it must be set before the first canvas is made.
    explicit CanvasFixtureViewLinks(const AppModels& models)
        : FixtureViewEngineLinks(models.engine.fixtureViewModel, models.engine, *models.files,
                                 models.lightUp),
          m_areas(models.areas) {}
    void refreshAreaCells() override { m_areas.refreshAreaCells(); }

private:
    // Held by an object kept for the process, so the area list model must live as long.
    AreaSelectorViewModel& m_areas;
};

// What the canvas screen answers the shared models; a child of the screen, so attached for
// the screen's life.
class CanvasScreenListeners final : public QObject,
                                    AddFixtureViewModel::ZoomDelegate,
                                    FixturePropertyViewModel::AreaChangeWarning,
                                    AreaSelectorViewModel::Listener,
                                    TessaroWayfernProjectManager::NewerVersion {
public:
    // The canvas is the QObject parent and deletes this object, so the maker keeps no pointer to
    // it. The four registrations are members and end with it, which lets the next canvas attach
    // its own listeners to the same models.
    CanvasScreenListeners(FixtureArrangerViewController& canvas, AddFixtureViewModel& adding,
                          FixturePropertyViewModel& properties, AreaSelectorViewModel& areas,
                          TessaroWayfernProjectManager& cloud)
        : QObject(&canvas),
          m_self(&canvas),
          m_zoomLink(adding.attach(*this)),
          m_propertiesLink(properties.attach(*this)),
          m_areasLink(areas.attach(*this)),
          m_cloudLink(cloud.attach(*this)) {}

private:
    void resetZoom() override {
        if (m_self) m_self->commands->resetZoom();
    }
    // The area list's and the property list's both.
    void showEffectsWillChangeMessage(bool newArea) override {
        if (m_self) m_self->showAreaChangeWarning(newArea);
    }
    void slideOutAreaContainer() override {
        if (m_self) m_self->slideOutContainer(m_self->areaContainerView);
    }
    void slideInAreaContainer() override {
        if (m_self) m_self->slideInContainer(m_self->areaContainerView);
    }
    void showVersionMoreRecentMessage(const std::string& url, const std::string& name,
                                      const std::string& uid) override {
        if (m_self) m_self->showCloudProjectFoundAlert(url, name, uid);
    }

    // Turns null when the canvas is destroyed, and each override checks it, so a late call from a
    // model is dropped. Keep it declared above the registrations: it is then set before a model
    // can call in, and destroyed after they have ended.
    const QPointer<FixtureArrangerViewController> m_self;
    ListenerSlot<AddFixtureViewModel::ZoomDelegate>::Registration m_zoomLink;
    ListenerSlot<FixturePropertyViewModel::AreaChangeWarning>::Registration m_propertiesLink;
    ListenerSlot<AreaSelectorViewModel::Listener>::Registration m_areasLink;
    ListenerSlot<TessaroWayfernProjectManager::NewerVersion>::Registration m_cloudLink;
};

// Made with the first canvas and kept for the process: the engine's fixture views, which the
// links attach to the engine and the library, outlive every canvas screen.
void keepFixtureViewLinks(const AppModels& models) {
    // Later canvases reuse the first object, so the models given with the first canvas stay in
    // use; another `models` passed here afterwards has no effect on it.
    if (!ProcessWide<CanvasFixtureViewLinks>::made())
        ProcessWide<CanvasFixtureViewLinks>::keep(new CanvasFixtureViewLinks(models),
                                                  "CanvasFixtureViewLinks");
}

// Makes the canvas screen for an open project over the process's models; its segue forwards
// here. The screen made last is kept in `screen`.
class CanvasScreenMaker {
public:
    CanvasScreenMaker(Presenter& presenter, const AppModels& models, Idiom idiom,
                      std::function<void()> openLeftMenu, CanvasScreenSlot screen)
        : m_presenter(presenter),
          m_models(models),
          m_idiom(idiom),
          m_openLeftMenu(std::move(openLeftMenu)),
          m_screen(std::move(screen)) {}

    FixtureArrangerViewController* make() const;

private:
    FixtureArrangerViewController::Links links() const;

    // Both references are used again at every opening of the screen, long after
    // installCanvasScreen has returned.
    Presenter& m_presenter;
    const AppModels& m_models;
    const Idiom m_idiom;
    const std::function<void()> m_openLeftMenu;
    const CanvasScreenSlot m_screen;
};

// The callbacks capture the models and the presenter through local references, not `this`, so they
// do not depend on the maker staying alive.
FixtureArrangerViewController::Links CanvasScreenMaker::links() const {
    const AppModels& models = m_models;
    Presenter& presenter = m_presenter;
    EffectEngine& engine = models.engine;
    auto& matrix = engine.matrixImageViewModel;
    // Read once for each canvas. An address that does not parse leaves `api` empty, and
    // `cloudHost` becomes an empty string.
    const auto api = Wayfernlink::Url::parse(Wayfernlink::Endpoints::shared().apiServer());
    AreaSelectorViewModel& areas = models.areas;
    LayerSelectorViewModel& layers = models.layers;
    FixturePropertyViewModel& properties = models.fixtureProperties;
    // Designated initialisers must follow the order in which Links declares its members; a new
    // callback goes in at its declared place.
    return {
        // Editors of other screens open by name once they register.
        .performSegue =
            [&presenter](const QString& id, QWidget* sender, QPoint at) {
                if (presenter.hasSegue(id)) presenter.perform(id, sender, at);
            },
        .openLeftMenu = m_openLeftMenu,
        .startLiveOutput = [] { DMXManager::startDMXTimer(); },
        .rebuildAreaList =
            [&areas] {
                // The reload runs while the list is empty, and the new cells are built only after
                // it.
                areas.areaCellViewModels.clear();
                areas.reloadAreaTableViewClosure();
                areas.buildAreaCells();
            },
        .playPause = [&engine] { engine.manager().playPause(); },
        .endEffectEditing =
            [&engine] {
                // The edited effect gives way to a fresh ColorEffect before the scheduled effects
                // start, so it is no longer the current one when they do.
                Tarnwick::Fixture::deleteAll();
                engine.manager().currentEffect = std::make_shared<ColorEffect>(engine);
                engine.manager().startScheduledEffects();
            },
        .useBasicEffect =
            [&engine] { engine.manager().currentEffect = std::make_shared<BasicEffect>(engine); },
        .createLayerForSelectedFixtures =
            [&layers] {
                // Set before the call, so that a type left from an earlier creation is not in
                // force.
                layers.layerTypeCreated = EffectType::BASIC;
                layers.createLayerForSelectedFixtures();
            },
        .insertNewArea = [&areas] { areas.insertArea(areas.nextAreaName()); },
        // The phone's edit screen closed for the question without its Done, which puts the
        // area shown back over the moved fixtures: the move does it there.
        .changeArea =
            [&properties, &store = models.store, phone = m_idiom == Idiom::Phone] {
                properties.changeArea();
                if (phone) store.ensureCurrentArea();
            },
        .dismissPresented =
            [&presenter](std::function<void()> then) {
                // `then` runs whether or not something was presented, and must not be empty:
                // calling an empty std::function throws.
                if (presenter.presented()) presenter.unwind();
                then();
            },
        // The calendar button shows the play and write screen's calendar; a scene
        // setting popover open over it keeps the calendar editing until it closes.
        .showCalendar = [&model = models.playWrite](bool on) { model.showCalendar(on); },
        .sceneSettingIsShown = [&settings =
                                    models.sceneSettings] { return settings.sceneScettingIsShow; },
        .endCalendarEditing = [&editor = models.editCalendar] { editor.endEditing(); },
        .areaRows = [&areas] { return int(areas.areaCellViewModels.size()); },
        .layerRows = [&layers] { return int(layers.layerCellViewModels.size()); },
        .screens = canvasScreenLinks(models),
        .cloudHost = api ? api->host : std::string(),
        .cloud = cloudVersionLinks(models.cloud, models.store),
        .updateMatrixImageForZoom =
            [&matrix](const ZoomViewModel& zoom) { matrix.updateForZoom(zoom); },
        .notifyImageFrame = [&matrix](double dx, double dy) { matrix.notifyImageFrame(dx, dy); },
        .pinchMatrixImage = [&matrix](const ZoomViewModel& zoom) { matrix.applyPinchZoom(zoom); },
    };
}

// Builds one canvas per call. The steps depend on each other: what the canvas is constructed with
// comes first, what needs a finished canvas follows, and setUpCanvas closes the sequence.
FixtureArrangerViewController* CanvasScreenMaker::make() const {
    const AppModels& models = m_models;
    EffectEngine& engine = models.engine;
    keepFixtureViewLinks(models);
    // Needed by the canvas's constructor, so it is made without a parent and handed to the canvas
    // for ownership straight afterwards.
    auto* neighbours = new CanvasNeighbours(engine.fixtureModel, models.fixtureProperties,
                                            models.phoneSceneOptions);
    auto* canvas = new FixtureArrangerViewController(
        {engine.fixtureViewModel, models.store.undoModel(), engine.timelineViewModel,
         engine.timeViewModel, models.sceneSettings, models.colorMixing, models.tips, neighbours},
        links());
    neighbours->setParent(canvas);
    new CanvasScreenListeners(*canvas, models.addFixture, models.fixtureProperties, models.areas,
                              models.cloud);
    new UndrawnFixturesNotice(*canvas, engine.fixtureViewModel, models.files);
    const bool phone = m_idiom == Idiom::Phone;
    // Told before the panels go in and the canvas is set up, so both find the idiom already in
    // place.
    canvas->setPhoneIdiom(phone);
    installCanvasPanels(*canvas, m_presenter, models, phone, neighbours->groupEditors());
    if (phone) linkPhoneSceneBar(*canvas, m_presenter, models.phoneSceneOptions);
    *m_screen = canvas;
    // Runs last, with the panels and the phone's bar in place and the slot already pointing at
    // this canvas. If an older canvas is destroyed later, the slot still holds this one.
    canvas->setUpCanvas();
    return canvas;
}

}  // namespace

// No canvas is made here: the returned slot holds null until the segue is first performed, and
// null again once the canvas made last is destroyed. Callers must check it at each use.
CanvasScreenSlot installCanvasScreen(Presenter& presenter, const AppModels& models, Idiom idiom,
                                     std::function<void()> openLeftMenu) {
    // The shared pointer keeps the slot itself alive for all its holders; the QPointer inside only
    // follows the canvas and does not own it.
    auto screen = std::make_shared<QPointer<FixtureArrangerViewController>>();
    auto maker = std::make_shared<const CanvasScreenMaker>(presenter, models, idiom,
                                                           std::move(openLeftMenu), screen);
    // The lambda's copy of `maker` keeps it alive as long as the segue stays registered. Every
    // performance makes a new canvas.
    presenter.addSegue(QStringLiteral("FixtureArrangerSegue"), Presenter::Style::Push,
                       [maker](QWidget*) -> QWidget* { return maker->make(); });
    // The advanced colour screen; opened from a fixture, closing it ends the editing.
    if (!presenter.hasSegue(QStringLiteral("AdvancedColorSegue")))
        ColorMixingViewController::addSegue(
            presenter, models.colorMixing, idiom,
            {
                .applyColorMixesToCurrentEffect =
                    [&engine = models.engine] {
                        engine.manager().applyColorMixesToCurrentEffect();
                    },
                .endEffectEditing =
                    [screen] {
                        // The slot is read when the colour screen closes, not when the segue is
                        // added, so the call reaches the canvas made last and is skipped if there
                        // is none. If the segue was registered before this function ran, that
                        // earlier one stays and this callback is not installed.
                        if (*screen) (*screen)->finishEffectEditing();
                    },
            });
    return screen;
}

}  // namespace Plendra
