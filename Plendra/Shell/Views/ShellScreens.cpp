#include "Shell/Views/ShellScreens.h"

#include "Canvas/PlayWriteScreenContext.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/QorManager.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/AppModels.h"
#include "Shell/Views/CanvasSegues.h"
#include "Shell/Views/DeviceInfoPopover.h"
#include "Shell/Views/MainWindow.h"
#include "Shell/Views/PatchSegues.h"
#include "Shell/Views/PlayWriteNavigation.h"
#include "Shell/Views/SceneSegues.h"
#include "Shell/Views/ScreenPopovers.h"
#include "Shell/Views/SlideContainerController.h"

namespace Plendra {

namespace {

// Whether a device of the link's list is open.
bool anyDeviceOpen(QorManager& link) {
    for (const auto& d : link.devices())
        if (d && d->isOpen()) return true;
    return false;
}

// What the play and write screens work with: the process's models.
PlayWriteScreenContext playWriteScreenOf(const AppModels& models) {
    return {.model = models.playWrite,
            .store = models.store,
            .writer = models.writer,
            .sceneSettings = &models.sceneSettings,
            .screens = &models.engine.fixtureViewModel,
            .calendar = &models.calendar,
            .editCalendar = &models.editCalendar,
            .anyDeviceOpen = [&link = models.link] { return anyDeviceOpen(link); }};
}

}  // namespace

CanvasScreenSlot ShellScreens::installSegues(Presenter& presenter, const AppModels& models,
                                             Idiom idiom, std::function<void()> openLeftMenu) {
    // The fixture editors the canvas opens; it hands itself over to them as their delegate.
    installPatchSegues(presenter, models, idiom);
    // The patch screen's kind and universe popovers.
    installPatchScreenPopovers(presenter);
    // The scene editors, with the calendar screens their calendar row opens.
    installSceneSegues(presenter, models);
    // The colour picker, the one-channel slider, the effect chooser and the patch screen.
    installCanvasSegues(presenter, models, idiom == Idiom::Phone);
    // The canvas an open project shows, and its advanced colour screen.
    return installCanvasScreen(presenter, models, idiom, std::move(openLeftMenu));
}

ShellScreens::ShellScreens(MainWindow& window, MenuViewModel& menu, const AppModels& models,
                           Idiom idiom)
    : m_canvas(installSegues(*window.presenter(), models, idiom,
                             [&window] { window.container()->toggleMenu(); })),
      // The menu's play and write row, with the play and write screens' popovers.
      m_playWrite(*PlayWriteNavigation::install(menu, window.navigation(), window.presenter(),
                                                idiom, playWriteScreenOf(models))) {
    // The information popover of the menu's device rows.
    installDeviceInfoPopover(*window.presenter(), menu, *window.menuView());
}

FixtureArrangerViewController* ShellScreens::canvas() const { return *m_canvas; }

}  // namespace Plendra
