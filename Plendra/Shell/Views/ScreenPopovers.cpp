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
#include "Shell/Views/SegueOnce.h"

namespace Plendra {

namespace {

// The patch screen holding the button that asked.
PatchViewController* patchScreenOf(QWidget* sender) {
    for (QWidget* w = sender; w; w = w->parentWidget())
        if (auto* screen = qobject_cast<PatchViewController*>(w)) return screen;
    return nullptr;
}

// The patch kind, over the patch screen that asked.
QWidget* patchKindPopover(QWidget* sender) {
    auto* screen = patchScreenOf(sender);
    return screen ? new PatchSelectionViewController(screen) : nullptr;
}

// The universe, over the patch screen that asked.
QWidget* universePopover(QWidget* sender) {
    auto* screen = patchScreenOf(sender);
    return screen ? new UniverseSelectionViewController(screen) : nullptr;
}

// The write progress of the play and write screen that asked, in its areas' colours.
QWidget* writeProgressPopover(QWidget* sender) {
    auto* screen = qobject_cast<PlayWriteViewControllerBase*>(sender);
    if (!screen) return nullptr;
    const PlayWriteScreenContext& context = screen->context();
    auto* popover = new WritingProgressionPopoverViewController;
    popover->colorAreaArray =
        WritingProgressionViewModel::writtenAreaColors(context.model.areaCellViewModels);
    popover->load(context.store, context.writer);
    screen->progressPopover = popover;
    return popover;
}

// The phone's area list of the play and write screen that asked.
QWidget* playWriteAreaList(QWidget* sender) {
    auto* screen = qobject_cast<PlayWriteViewControllerPhone*>(sender);
    if (!screen) return nullptr;
    return new PlayWriteSelectAreaViewController(screen->context().model, screen->controller);
}

}  // namespace

void installPatchScreenPopovers(Presenter& presenter) {
    addSegueOnce(presenter, "PatchSelectionSegue", Presenter::Style::Popover, &patchKindPopover);
    addSegueOnce(presenter, "UniverseSelectionSegue", Presenter::Style::Popover, &universePopover);
}

void installPlayWriteScreenPopovers(Presenter& presenter) {
    addSegueOnce(presenter, "WritingProgressionSegue", Presenter::Style::Popover,
                 &writeProgressPopover);
    addSegueOnce(presenter, "PlayWriteSelectAreaSegue", Presenter::Style::Popover,
                 &playWriteAreaList);
}

}  // namespace Plendra
