#pragma once

namespace Plendra {

class Presenter;

// The patch screen's popovers: the patch kind ("PatchSelectionSegue") and the universe
// ("UniverseSelectionSegue"), each answering the patch screen that opened it. Segues already
// known to the presenter stay as they are.
void installPatchScreenPopovers(Presenter& presenter);

// The play and write screens' popovers: the write progress ("WritingProgressionSegue") and the
// phone's area list ("PlayWriteSelectAreaSegue"), over the screen that opened them.
void installPlayWriteScreenPopovers(Presenter& presenter);

}  // namespace Plendra
