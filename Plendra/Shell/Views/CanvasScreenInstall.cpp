#include "Shell/Views/CanvasScreenInstall.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Canvas/FixtureViewEngineLinks.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Controls/Views/ColorMixingViewController.h"
#include "EffectEditors/Views/EffectColorViewController.h"
#include "Effects/BasicEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ShellSettings.h"
#include "HardwareLink/DMXManager.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Patch/AddFixtureViewModel.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Presentation/Views/Presenter.h"
#include "Scenes/SceneOptionsViewModelPhone.h"
#include "Scenes/Views/SceneOptionsBarPhone.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Shell/Views/CanvasNeighbours.h"
#include "Shell/Views/CanvasPanelsInstall.h"
#include "Shell/Views/CanvasSegues.h"
#include "Shell/Views/PatchSegues.h"
#include "Shell/Views/SceneSegues.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroProject.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "Wayfernlink/Endpoints.h"

namespace Plendra {

namespace {

// The newer-cloud-version alert over the cloud project manager: the token only
// for the configured cloud host, the download parsed into the store, then the
// downloaded project opened or both kept.
void linkCloudVersion(FixtureArrangerViewController& canvas) {
    auto& cloud = TessaroWayfernProjectManager::shared();
    ProjectManager& pm = ProjectManager::shared();
    auto api = Wayfernlink::Url::parse(Wayfernlink::Endpoints::shared().apiServer());
    canvas.cloudVersion.cloudHost = api ? api->host : std::string();
    auto& links = canvas.cloudVersion.cloud;
    links.accessToken = [&cloud] {
        return cloud.cloud.accessToken ? cloud.cloud.accessToken() : std::string();
    };
    links.loadFile = [&cloud](const std::string& token, const std::string& url, auto done) {
        if (cloud.cloud.loadFile) cloud.cloud.loadFile(token, url, std::move(done));
    };
    links.parseDownloadedProject = [&cloud, &pm](bool ok, const std::string& text,
                                                 const std::string& name, const std::string& uid,
                                                 auto then) {
        cloud.parseDownloadedProject(ok, text, pm.now(), name, uid, [then](bool parsed) {
            if (parsed && then) then();
        });
    };
    links.setCurrentOrbuid = [&pm](std::optional<std::string> uid) {
        if (pm.currentProject) pm.currentProject->setOrbuid(uid);
    };
    QPointer<FixtureArrangerViewController> self(&canvas);
    links.openProjectWithOrbuid = [&pm, self](const std::string& uid) {
        if (!self) return;
        self->commands->resetZoom();
        const auto projects = pm.projectsInOrder();
        for (size_t i = 0; i < projects.size(); ++i)
            if (projects[i]->orbuid() == uid) {
                pm.projectPosition = int64_t(i);
                self->setUpCanvas();
                return;
            }
    };
    links.renameProjectWithOrbuid = [&pm, &cloud](const std::string& uid) {
        for (TessaroProject* p : pm.projectsInOrder())
            if (p->orbuid() == uid) {
                p->setName(pm.uniqueProjectName(p->name().value_or("")));
                pm.saveContext();
                cloud.renameProject(*p);
                return;
            }
    };
    links.uploadCurrentProject = [&pm, &cloud] {
        if (!pm.currentProject) return;
        pm.currentProject->setDate(pm.now());
        cloud.uploadProject(*pm.currentProject);
    };
    cloud.showVersionMoreRecentMessage = [self](const std::string& url, const std::string& name,
                                                const std::string& uid) {
        if (self) self->showCloudProjectFoundAlert(url, name, uid);
    };
}

// The calendar button shows the play and write screen's calendar; a scene
// setting popover open over it keeps the calendar editing until it closes.
void linkCalendar(FixtureArrangerViewController& canvas) {
    canvas.showCalendar = [](bool on) {
        auto& model = PlayWriteViewModel::shared();
        if (model.showCalendar) model.showCalendar(on);
    };
    canvas.sceneSettingIsShown = [] { return SceneSettingViewModel::shared().sceneScettingIsShow; };
    canvas.endCalendarEditing = [] {
        auto& editor = EditCalendarTriggerViewModel::shared();
        if (editor.endEditing) editor.endEditing();
    };
}

// The phone's scene and area buttons above the canvas open the two pickers.
void linkPhoneSceneBar(FixtureArrangerViewController& canvas) {
    auto* bar = new SceneOptionsBarPhone(SceneOptionsViewModelPhone::shared());
    auto* layout = new QVBoxLayout(canvas.sceneSelectionContainerView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    QPointer<FixtureArrangerViewController> self(&canvas);
    auto open = [self](const char* id, QPushButton* button) {
        if (self && self->performSegue)
            self->performSegue(QString::fromLatin1(id), button,
                               QPoint(button->width() / 2, button->height()));
    };
    bar->openScenePicker = [open, bar] { open("SceneSelectionSegue", bar->sceneSelector()); };
    bar->openAreaPicker = [open, bar] { open("SceneAreaSegue", bar->areaSelector()); };
}

}  // namespace

CanvasScreenSlot installCanvasScreen(Presenter& presenter, std::function<void()> openLeftMenu) {
    installPatchSegues(presenter);
    // The fixture edit screen's delete puts the canvas back to its selection tools.
    setShowSelectFixtureMode([](QWidget* sender) {
        if (auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender))
            canvas->showSelectFixtureMode();
    });
    installSceneSegues(presenter);
    installCanvasSegues(presenter, ShellSettings::fromEnvironment().idiom == Idiom::Phone);
    auto screen = std::make_shared<QPointer<FixtureArrangerViewController>>();
    presenter.addSegue(
        QStringLiteral("FixtureArrangerSegue"), Presenter::Style::Push,
        [screen, openLeftMenu, &presenter](QWidget*) -> QWidget* {
            EffectEngine& engine = EffectEngine::shared();
            static const auto files = TessaroFileManager::shared();
            linkFixtureViewsToEngine(engine.fixtureViewModel, engine, *files);
            auto* neighbours = new CanvasNeighbours(engine.fixtureModel);
            auto* canvas = new FixtureArrangerViewController(
                {engine.fixtureModel, engine.fixtureViewModel, engine.fixturePainter,
                 UndoModel::shared(), &ProjectManager::shared(), &engine.timelineViewModel,
                 &engine.timeViewModel, neighbours});
            neighbours->setParent(canvas);
            canvas->openLeftMenu = openLeftMenu;
            canvas->startLiveOutput = [] { DMXManager::startDMXTimer(); };
            canvas->rebuildAreaList = [] {
                auto& areas = AreaSelectorViewModel::shared();
                areas.areaCellViewModels.clear();
                if (areas.reloadAreaTableViewClosure) areas.reloadAreaTableViewClosure();
                areas.buildAreaCells();
            };
            engine.fixtureViewModel.links.refreshAreaCells = [] {
                AreaSelectorViewModel::shared().refreshAreaCells();
            };
            QPointer<FixtureArrangerViewController> self(canvas);
            canvas->insertNewArea = [] {
                auto& areas = AreaSelectorViewModel::shared();
                areas.insertArea(areas.nextAreaName());
            };
            canvas->changeArea = [] { FixturePropertyViewModel::shared().changeArea(); };
            AddFixtureViewModel::shared().zoomDelegate = [self] {
                if (self) self->commands->resetZoom();
            };
            canvas->dismissPresented = [&presenter](std::function<void()> then) {
                if (presenter.presented()) presenter.unwind();
                then();
            };
            auto warn = [self](bool newArea) {
                if (self) self->showAreaChangeWarning(newArea);
            };
            FixturePropertyViewModel::shared().showEffectsWillChangeMessage = warn;
            AreaSelectorViewModel::shared().showEffectsWillChangeMessage = warn;
            AreaSelectorViewModel::shared().slideOutAreaContainer = [self] {
                if (self) self->slideOutContainer(self->areaContainerView);
            };
            AreaSelectorViewModel::shared().slideInAreaContainer = [self] {
                if (self) self->slideInContainer(self->areaContainerView);
            };
            canvas->playPause = [&engine] { engine.manager().playPause(); };
            canvas->useBasicEffect = [&engine] {
                engine.manager().currentEffect = std::make_shared<BasicEffect>(engine);
            };
            canvas->createLayerForSelectedFixtures = [] {
                auto& layers = LayerSelectorViewModel::shared();
                layers.layerTypeCreated = EffectType::BASIC;
                layers.createLayerForSelectedFixtures();
            };
            canvas->endEffectEditing = [&engine] {
                Tarnwick::Fixture::deleteAll();
                engine.manager().currentEffect = std::make_shared<ColorEffect>(engine);
                engine.manager().startScheduledEffects();
            };
            // Editors of other screens open by name once they register.
            canvas->performSegue = [&presenter](const QString& id, QWidget* sender, QPoint at) {
                if (presenter.hasSegue(id)) presenter.perform(id, sender, at);
            };
            linkCloudVersion(*canvas);
            const bool phone = ShellSettings::fromEnvironment().idiom == Idiom::Phone;
            canvas->setPhoneIdiom(phone);
            canvas->colorMixing = &ColorMixingViewModel::shared();
            installCanvasPanels(*canvas, engine, ProjectManager::shared(), phone);
            if (phone) linkPhoneSceneBar(*canvas);
            linkCalendar(*canvas);
            // The effect colour editor opens the advanced colour screen by name.
            for (QWidget* child : canvas->findChildren<QWidget*>())
                if (auto* colors = dynamic_cast<EffectColorViewController*>(child))
                    colors->presenter = &presenter;
            // The running matrix effect's picture follows the canvas's zoom and moves.
            auto& matrix = engine.matrixImageViewModel;
            canvas->commands->updateMatrixImageForZoom = [&matrix, self] {
                if (self) matrix.updateForZoom(self->canvas->zoom);
            };
            canvas->commands->notifyImageFrame = [&matrix](double dx, double dy) {
                matrix.notifyImageFrame(dx, dy);
            };
            *screen = canvas;
            // Every collaborator is set before the project opens: live output starts with it.
            for (const std::string& name : canvas->missingCollaborators())
                qCritical("The canvas screen's %s is not set", name.c_str());
            canvas->setUpCanvas();
            return canvas;
        });

    // The advanced colour screen; opened from a fixture, closing it ends the editing.
    if (!presenter.hasSegue(QStringLiteral("AdvancedColorSegue")))
        ColorMixingViewController::addSegue(
            presenter, ColorMixingViewModel::shared(), ProjectManager::shared(),
            ShellSettings::fromEnvironment().idiom, [screen](ColorMixingViewController* colors) {
                colors->endEffectEditing = [screen] {
                    if (*screen) (*screen)->finishEffectEditing();
                };
            });
    return screen;
}

}  // namespace Plendra
