#pragma once

#include <QPushButton>
#include <QWidget>

#include "Patch/PatchSelectionDelegate.h"

namespace Plendra {

// Patch to DMX or not: reports the choice, then closes its popover.
class PatchSelectionViewController : public QWidget {
    Q_OBJECT
public:
    // Without a delegate a choice only closes the popover.
    explicit PatchSelectionViewController(PatchSelectionDelegate* patchSelectionDelegate,
                                          QWidget* parent = nullptr);
    QPushButton* dmx512Button;
    QPushButton* dontPatchButton;
    PatchSelectionDelegate* const patchSelectionDelegate;

    void dmx512Selected();
    void dontPatchSelected();

private:
    void choose(PatchType type);
};

}  // namespace Plendra
