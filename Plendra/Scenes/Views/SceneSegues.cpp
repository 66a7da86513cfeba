/*
 * Registers two popovers with a presenter under fixed segue names: the scene settings screen and
 * the edit-scene popover. Each factory runs when its segue is performed, builds a fresh widget on
 * the shared models and gives it a dismissed callback. That callback unwinds the presenter only
 * while the same widget is still on show.
 */
#include "Scenes/Views/SceneSegues.h"

#include <QPointer>

#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/Views/PlayWriteScreenBase.h"
#include "Scenes/SceneSettingViewModel.h"
#include "Scenes/Views/EditScenePopover.h"
#include "Scenes/Views/SceneSettingsScreen.h"
#include "Shell/Views/Presenter.h"
#include "Store/ProjectManager.h"
#include "Timeline/Views/CalendarSegues.h"

namespace Plendra {

namespace {

// Shuts the popover holding `shown` only: another one may have replaced it.
std::function<void()> unwindIfShown(Presenter& presenter, QWidget* shown) {
    // The QPointer turns null when the widget is destroyed, so a late call does nothing. The
    // presented widget may be the content itself or a container around it, hence the ancestor
    // test.
    QPointer<QWidget> self(shown);
    return [&presenter, self] {
        QWidget* top = presenter.presented();
        if (self && top && (top == self || top->isAncestorOf(self))) presenter.unwind();
    };
}

}  // namespace

// May be called more than once for a presenter: a segue name that is already present keeps its
// first factory.
void installSceneSegues(Presenter& presenter) {
    // The settings' calendar row opens the scene's trigger list.
    installCalendarSegues(presenter);
    if (!presenter.hasSegue(QStringLiteral("SceneSettingSegue")))
        presenter.addSegue(
            QStringLiteral("SceneSettingSegue"), Presenter::Style::Popover,
            [&presenter](QWidget* sender) -> QWidget* {
                // The play/write screen keeps its scenes: no delete from there.
                const bool fromPlayWrite = qobject_cast<PlayWriteScreenBase*>(sender) != nullptr;
                // A null sender, or one of another type, fails the cast above, and the screen then
                // opens as if not from play/write.
                auto* screen = new SceneSettingsScreen(
                    {SceneSettingViewModel::shared(), ProjectManager::shared(), fromPlayWrite,
                     [&presenter] {
                         presenter.perform(QStringLiteral("CalendarTriggeringSegue"), nullptr);
                     }});
                // Set after construction because the callback needs the finished screen's pointer.
                screen->dismissed = unwindIfShown(presenter, screen);
                return screen;
            });
    if (!presenter.hasSegue(QStringLiteral("EditScenePopoverSegue")))
        presenter.addSegue(QStringLiteral("EditScenePopoverSegue"), Presenter::Style::Popover,
                           [&presenter](QWidget*) -> QWidget* {
                               auto& model = PlayWriteViewModel::shared();
                               // The count stays 0 when no scene is being edited or the area index
                               // is out of range. A negative index becomes a huge size_t and fails
                               // the same bound test, so the vector is never read outside its end.
                               int64_t scenes = 0;
                               if (model.editScene) {
                                   const auto area = size_t(model.editScene->second);
                                   if (area < model.areaCellViewModels.size())
                                       scenes =
                                           int64_t(model.areaCellViewModels[area].scenes.size());
                               }
                               auto* popover = new EditScenePopover(model, scenes);
                               popover->dismissed = unwindIfShown(presenter, popover);
                               return popover;
                           });
}

}  // namespace Plendra
