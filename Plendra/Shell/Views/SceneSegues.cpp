#include "Shell/Views/SceneSegues.h"

#include <QPointer>

#include "Canvas/Views/PlayWriteViewControllerBase.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Presentation/Views/Presenter.h"
#include "Scenes/Views/EditScenePopoverViewController.h"
#include "Scenes/Views/SceneAreaTableViewController.h"
#include "Scenes/Views/SceneSettingsViewController.h"
#include "Scenes/Views/SceneTableViewController.h"
#include "Scenes/Views/SceneTableViewControllerPhone.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Shell/AppModels.h"
#include "Shell/Views/CalendarSegues.h"
#include "Shell/Views/SegueOnce.h"
#include "Store/ProjectManager.h"

namespace Plendra {

namespace {

// Shuts the popover holding `shown` only: another one may have replaced it.
std::function<void(QWidget*)> unwindIfShown(Presenter& presenter) {
    return [&presenter](QWidget* shown) {
        QWidget* top = presenter.presented();
        if (shown && top && (top == shown || top->isAncestorOf(shown))) presenter.unwind();
    };
}

using Dismissed = std::function<void(QWidget*)>;

// A popover list that closes itself once a row is chosen.
template <class Make>
void addPicker(Presenter& presenter, const char* id, Make make) {
    addSegueOnce(
        presenter, id, Presenter::Style::Popover,
        [&presenter, make](QWidget*) -> QWidget* { return make(unwindIfShown(presenter)); });
}

// The scene's settings; from the play/write screen, which keeps its scenes, without delete.
QWidget* sceneSettingsScreen(Presenter& presenter, const AppModels& models, QWidget* sender) {
    const bool fromPlayWrite = qobject_cast<PlayWriteViewControllerBase*>(sender) != nullptr;
    return new SceneSettingsViewController(
        {models.sceneSettings, models.store, fromPlayWrite,
         [&presenter] { presenter.perform(QStringLiteral("CalendarTriggeringSegue"), nullptr); },
         unwindIfShown(presenter)});
}

// The current area's scenes; a chosen one loads and the timeline and canvas follow.
SceneTableViewController::Links sceneListLinks(const AppModels& models, Dismissed dismissed) {
    EffectEngine& engine = models.engine;
    return {models.scenes, models.store, [&engine] { engine.timelineViewModel.reloadTimeline(); },
            [&engine] { engine.fixturePainter.updateFixturesImage(false); }, std::move(dismissed)};
}

// The project's areas; a chosen one loads its first scene and the timeline follows.
QWidget* areaListScreen(const AppModels& models, Dismissed dismissed) {
    EffectEngine& engine = models.engine;
    return new SceneAreaTableViewController(
        {models.scenes, models.store, [&engine] { engine.timelineViewModel.reloadTimeline(); },
         std::move(dismissed)});
}

// The play/write screen's scene being edited, with the count of its area's scenes.
QWidget* editScenePopover(Presenter& presenter, PlayWriteViewModel& model) {
    int64_t scenes = 0;
    if (model.editScene) {
        const auto area = size_t(model.editScene->second);
        if (area < model.areaCellViewModels.size())
            scenes = int64_t(model.areaCellViewModels[area].scenes.size());
    }
    return new EditScenePopoverViewController(model, scenes, unwindIfShown(presenter));
}

}  // namespace

void installSceneSegues(Presenter& presenter, const AppModels& models) {
    // The settings' calendar row opens the scene's trigger list.
    installCalendarSegues(presenter, models);
    addSegueOnce(presenter, "SceneSettingSegue", Presenter::Style::Popover,
                 [&presenter, &models](QWidget* sender) {
                     return sceneSettingsScreen(presenter, models, sender);
                 });
    // The canvas's scene button; the phone's scene bar opens its own two segues.
    addPicker(presenter, "SceneSelectionSegue", [&models](Dismissed dismissed) {
        return new SceneTableViewController(sceneListLinks(models, std::move(dismissed)));
    });
    addPicker(presenter, "SceneSelectionPhone", [&models](Dismissed dismissed) {
        return new SceneTableViewControllerPhone(sceneListLinks(models, std::move(dismissed)));
    });
    const auto areas = [&models](Dismissed dismissed) {
        return areaListScreen(models, std::move(dismissed));
    };
    addPicker(presenter, "SceneAreaSegue", areas);
    addPicker(presenter, "AreaSelectionPhone", areas);
    addSegueOnce(presenter, "EditScenePopoverSegue", Presenter::Style::Popover,
                 [&presenter, &model = models.playWrite](QWidget*) {
                     return editScenePopover(presenter, model);
                 });
}

}  // namespace Plendra
