#include "Shell/Views/ScreenPopovers.h"

#include "Canvas/Views/PlayWriteSelectAreaViewController.h"
#include "Canvas/Views/PlayWriteViewControllerPhone.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/Views/WritingProgressionPopoverViewController.h"
#include "HardwareLink/WritingProgressionViewModel.h"
#include "Patch/Views/PatchSelectionViewController.h"
#include "Patch/Views/PatchViewController.h"
#include "Patch/Views/UniverseSelectionViewController.h"
#include "Presentation/Views/Presenter.h"

namespace Plendra {

namespace {

void addOnce(Presenter& presenter, const char* id, Presenter::Factory factory) {
    const QString name = QString::fromLatin1(id);
    if (!presenter.hasSegue(name))
        presenter.addSegue(name, Presenter::Style::Popover, std::move(factory));
}

// The patch screen holding the button that asked.
PatchViewController* patchScreenOf(QWidget* sender) {
    for (QWidget* w = sender; w; w = w->parentWidget())
        if (auto* screen = qobject_cast<PatchViewController*>(w)) return screen;
    return nullptr;
}

}  // namespace

void installPatchScreenPopovers(Presenter& presenter) {
    addOnce(presenter, "PatchSelectionSegue", [](QWidget* sender) -> QWidget* {
        auto* screen = patchScreenOf(sender);
        if (!screen) return nullptr;
        return new PatchSelectionViewController(screen);
    });
    addOnce(presenter, "UniverseSelectionSegue", [](QWidget* sender) -> QWidget* {
        auto* screen = patchScreenOf(sender);
        if (!screen) return nullptr;
        return new UniverseSelectionViewController(screen);
    });
}

void installPlayWriteScreenPopovers(Presenter& presenter) {
    addOnce(presenter, "WritingProgressionSegue", [](QWidget* sender) -> QWidget* {
        auto* screen = qobject_cast<PlayWriteViewControllerBase*>(sender);
        if (!screen) return nullptr;
        const PlayWriteScreenContext& context = screen->context();
        auto* popover = new WritingProgressionPopoverViewController;
        popover->colorAreaArray =
            WritingProgressionViewModel::writtenAreaColors(context.model.areaCellViewModels);
        popover->load(context.store, context.writer);
        screen->progressPopover = popover;
        return popover;
    });
    addOnce(presenter, "PlayWriteSelectAreaSegue", [](QWidget* sender) -> QWidget* {
        auto* screen = qobject_cast<PlayWriteViewControllerPhone*>(sender);
        if (!screen) return nullptr;
        return new PlayWriteSelectAreaViewController(screen->context().model, screen->controller);
    });
}

}  // namespace Plendra
