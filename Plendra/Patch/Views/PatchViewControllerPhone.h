#pragma once

#include "Patch/Views/PatchViewController.h"

namespace Plendra {

// The phone layout: smaller cells, "Back" and "Save" in its bar, back to the fixture edit
// screen.
class PatchViewControllerPhone : public PatchViewController {
    Q_OBJECT
public:
    PatchViewControllerPhone(ProjectManager& manager, PatchViewModel::Neighbours neighbours,
                             Presenter* presenter, Leave leave, QWidget* parent = nullptr);
};

}  // namespace Plendra
