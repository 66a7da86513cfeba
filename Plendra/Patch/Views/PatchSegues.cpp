/*
 * Registers the canvas's add-fixture and select-mode popovers with a presenter, each as a factory
 * that builds the content widget. The factories fetch the shared models and managers when they
 * run, so what they show follows the state at that moment. Each name is checked on its own, so a
 * presenter that knows one segue still gets the other.
 */
#include "Patch/Views/PatchSegues.h"

#include <QPointer>
#include <memory>

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Effects/EffectEngine.h"
#include "Patch/AddFixtureViewModel.h"
#include "Patch/Views/AddFixtureScreen.h"
#include "Patch/Views/CustomFixtureScreen.h"
#include "Patch/Views/SelectFixtureModePopover.h"
#include "Shell/Views/Presenter.h"
#include "Store/TessaroFileManager.h"

namespace Plendra {

void installPatchSegues(Presenter& presenter) {
    if (!presenter.hasSegue(QStringLiteral("AddFixtureSegue")))
        presenter.addSegue(
            QStringLiteral("AddFixtureSegue"), Presenter::Style::Popover,
            [](QWidget* sender) -> QWidget* {
                auto& model = AddFixtureViewModel::shared();
                // Only the canvas brings fixture types along; with any other sender the shared
                // model keeps those it already held. The cells are reloaded after both types are
                // set.
                if (auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender)) {
                    model.addFixtureType = canvas->addFixtureType;
                    model.currentFixtureType = canvas->currentFixtureType;
                    model.reloadSelectionCells();
                }
                FixtureOptionList::Library library;
                library.deleteFile = [](const std::string& type) {
                    return TessaroFileManager::shared()->deleteLibraryFile(type);
                };
                library.isUsed = [](const std::string& type) {
                    return ProjectManager::shared().isFixtureTypeUsed(type);
                };
                // The custom kind's editor is pushed inside the add popover's own stack.
                auto self = std::make_shared<QPointer<QWidget>>();
                AddFixtureScreen::Canvas canvas;
                // The screen does not exist yet when this callback is made, so it captures a
                // shared holder that is filled in once the screen is built. The holder is a
                // QPointer: it turns null when the screen is destroyed, and a later call then does
                // nothing.
                canvas.openCustomFixtureEditor = [self, &model] {
                    if (*self)
                        CustomFixtureScreen::pushOnto(*self, model, ProjectManager::shared());
                };
                // Created after the sender's types were copied, because model.addFixtureType
                // decides the last argument: 4 for MATRIX, 3 for the rest.
                auto* screen = new AddFixtureScreen(
                    model, canvas, library, model.addFixtureType == AddFixtureType::MATRIX ? 4 : 3);
                *self = screen;
                // The presenter gets the navigation stack, while the holder keeps the screen
                // inside it, which is what the custom editor is pushed onto.
                return AddFixtureScreen::inNavigationStack(screen);
            });
    if (!presenter.hasSegue(QStringLiteral("SelectFixtureModeSegue")))
        presenter.addSegue(QStringLiteral("SelectFixtureModeSegue"), Presenter::Style::Popover,
                           [](QWidget*) -> QWidget* {
                               auto& engine = EffectEngine::shared();
                               // The design screen flag is read once here, so the popover does not
                               // follow a later change.
                               return new SelectFixtureModePopover(
                                   engine.fixtureModel,
                                   engine.fixtureViewModel.showDesignScreen.load());
                           });
}

}  // namespace Plendra
