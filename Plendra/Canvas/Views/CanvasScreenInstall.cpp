/*
 * Registers the canvas screen with the presenter and connects the menu to it. The canvas is built
 * when its segue is performed, fed from the shared EffectEngine and given callbacks for output,
 * playback and further segues. Menu toggles and hooks work on the engine's shared view model, so
 * they need no open canvas; the zoom reset alone goes to the canvas itself.
 */
#include "Canvas/Views/CanvasScreenInstall.h"

#include <QPointer>

#include "Canvas/FixtureViewEngineLinks.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "HardwareLink/DMXManager.h"
#include "Shell/MenuViewModel.h"
#include "Shell/Views/Presenter.h"
#include "Store/TessaroFileManager.h"

namespace Plendra {

void installCanvasScreen(Presenter& presenter, MenuViewModel& menu,
                         std::function<void()> openLeftMenu) {
    // Shared between the segue, which fills it, and the zoom hook, which reads it; both outlive
    // this call. The QPointer turns null when the canvas is deleted.
    auto screen = std::make_shared<QPointer<FixtureArrangerViewController>>();
    presenter.addSegue(
        QStringLiteral("FixtureArrangerSegue"), Presenter::Style::Push,
        [screen, openLeftMenu, &presenter](QWidget*) -> QWidget* {
            EffectEngine& engine = EffectEngine::shared();
            // Initialised the first time the segue runs and reused afterwards, so the handle lasts
            // beyond the canvas it was fetched for.
            static const auto files = TessaroFileManager::shared();
            linkFixtureViewsToEngine(engine.fixtureViewModel, engine, *files);
            auto* canvas = new FixtureArrangerViewController(
                {engine.fixtureModel, engine.fixtureViewModel, engine.fixturePainter,
                 UndoModel::shared(), &ProjectManager::shared(), &engine.timelineViewModel});
            canvas->openLeftMenu = openLeftMenu;
            canvas->startLiveOutput = [] { DMXManager::startDMXTimer(); };
            canvas->playPause = [&engine] { engine.manager().playPause(); };
            // Editors of other screens open by name once they register.
            canvas->performSegue = [&presenter](const QString& id, QWidget* sender, QPoint at) {
                // An id that is not registered is ignored. The check runs at each call, so a segue
                // added after the canvas was built is found too.
                if (presenter.hasSegue(id)) presenter.perform(id, sender, at);
            };
            *screen = canvas;
            return canvas;
        });

    // The menu's screen flags reach the canvas's shared model.
    auto copy = [&menu] {
        // Copies all three flags whichever toggle was used, so the model matches the menu before a
        // handler runs.
        FixtureViewModel& vm = EffectEngine::shared().fixtureViewModel;
        vm.showDesignScreen = menu.showDesignScreen;
        vm.showPlayAndWriteScreen = menu.showPlayAndWriteScreen;
        vm.showWizardScreen = menu.showWizardScreen;
        return &vm;
    };
    menu.toggleDesignScreen = [copy] {
        // The flags are copied in the initialiser, ahead of the test, so they arrive even when no
        // toggle handler is set.
        if (auto* vm = copy(); vm->toggleDesignScreen) vm->toggleDesignScreen();
    };
    menu.togglePlayAndWriteScreen = [copy] {
        if (auto* vm = copy(); vm->togglePlayAndWriteScreen) vm->togglePlayAndWriteScreen();
    };
    menu.toggleWizardScreen = [copy] {
        if (auto* vm = copy(); vm->toggleWizardScreen) vm->toggleWizardScreen();
    };
    menu.hooks.resetCanvasZoom = [screen] {
        // Does nothing before the canvas is first opened or after it is destroyed.
        if (*screen) (*screen)->commands->resetZoom();
    };
    menu.hooks.resetSnapGrid = [] {
        auto& grid = EffectEngine::shared().fixtureViewModel.gridSnapView;
        grid.gridUnit = FixtureSnapGridView::baseGridUnit;
        grid.minX = grid.minY = 0;
    };
    menu.hooks.propagateEditMode = [&menu] {
        FixtureViewModel& vm = EffectEngine::shared().fixtureViewModel;
        // Set before propagateEditMode, which takes no argument and so has to find the new value
        // in the model.
        vm.editMode = menu.editMode;
        vm.propagateEditMode();
    };
}

}  // namespace Plendra
