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

// A popover list that closes itself once a row is chosen.
template <class Make>
void addPicker(Presenter& presenter, const char* id, Make make) {
    const QString name = QString::fromLatin1(id);
    if (presenter.hasSegue(name)) return;
    presenter.addSegue(name, Presenter::Style::Popover, [&presenter, make](QWidget*) -> QWidget* {
        return make(unwindIfShown(presenter));
    });
}

}  // namespace

void installSceneSegues(Presenter& presenter, const AppModels& models) {
    ProjectManager& pm = models.store;
    EffectEngine& engine = models.engine;
    // The settings' calendar row opens the scene's trigger list.
    installCalendarSegues(presenter, models);
    if (!presenter.hasSegue(QStringLiteral("SceneSettingSegue")))
        presenter.addSegue(
            QStringLiteral("SceneSettingSegue"), Presenter::Style::Popover,
            [&presenter, &settings = models.sceneSettings, &pm](QWidget* sender) -> QWidget* {
                // The play/write screen keeps its scenes: no delete from there.
                const bool fromPlayWrite =
                    qobject_cast<PlayWriteViewControllerBase*>(sender) != nullptr;
                auto* screen = new SceneSettingsViewController(
                    {settings, pm, fromPlayWrite,
                     [&presenter] {
                         presenter.perform(QStringLiteral("CalendarTriggeringSegue"), nullptr);
                     },
                     unwindIfShown(presenter)});
                return screen;
            });
    // The canvas's scene button: the current area's scenes; a chosen one loads.
    using Dismissed = std::function<void(QWidget*)>;
    // The phone's scene bar opens its own two segues.
    auto scenes = [&selection = models.scenes, &pm, &engine](Dismissed dismissed) {
        return SceneTableViewController::Links{
            selection, pm, [&engine] { engine.timelineViewModel.reloadTimeline(); },
            [&engine] { engine.fixturePainter.updateFixturesImage(false); }, std::move(dismissed)};
    };
    addPicker(presenter, "SceneSelectionSegue", [scenes](Dismissed dismissed) {
        return new SceneTableViewController(scenes(std::move(dismissed)));
    });
    addPicker(presenter, "SceneSelectionPhone", [scenes](Dismissed dismissed) {
        return new SceneTableViewControllerPhone(scenes(std::move(dismissed)));
    });
    auto areas = [&selection = models.scenes, &pm, &engine](Dismissed dismissed) {
        return new SceneAreaTableViewController(
            {selection, pm, [&engine] { engine.timelineViewModel.reloadTimeline(); },
             std::move(dismissed)});
    };
    addPicker(presenter, "SceneAreaSegue", areas);
    addPicker(presenter, "AreaSelectionPhone", areas);
    if (!presenter.hasSegue(QStringLiteral("EditScenePopoverSegue")))
        presenter.addSegue(
            QStringLiteral("EditScenePopoverSegue"), Presenter::Style::Popover,
            [&presenter, &model = models.playWrite](QWidget*) -> QWidget* {
                int64_t scenes = 0;
                if (model.editScene) {
                    const auto area = size_t(model.editScene->second);
                    if (area < model.areaCellViewModels.size())
                        scenes = int64_t(model.areaCellViewModels[area].scenes.size());
                }
                return new EditScenePopoverViewController(model, scenes, unwindIfShown(presenter));
            });
}

}  // namespace Plendra
