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
    explicit PatchSelectionPopover(QWidget* parent = nullptr);
    QPushButton* dmx512Button;
    QPushButton* dontPatchButton;
    std::function<void(PatchType)> patchTypeSelected;

private:
    void choose(PatchType type);
};

}  // namespace Plendra
