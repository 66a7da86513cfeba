#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>

#include "Patch/PatchType.h"

namespace Plendra {

// Patch to DMX or not: reports the choice, then closes its popover.
class PatchSelectionPopover : public QWidget {
    Q_OBJECT
public:
    // The choice goes to `patchTypeSelected` (nullptr: nowhere).
    explicit PatchSelectionPopover(std::function<void(PatchType)> patchTypeSelected,
                                   QWidget* parent = nullptr);
    QPushButton* dmx512Button;
    QPushButton* dontPatchButton;

private:
    void choose(PatchType type);

    const std::function<void(PatchType)> m_patchTypeSelected;
};

}  // namespace Plendra
