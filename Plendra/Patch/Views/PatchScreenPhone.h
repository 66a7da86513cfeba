#pragma once

#include "Patch/Views/PatchScreen.h"

namespace Plendra {

// The phone layout: smaller cells, "Back" and "Save" in its bar, back to the fixture edit
// screen.
class PatchScreenPhone : public PatchScreen {
    Q_OBJECT
public:
    PatchScreenPhone(ProjectManager& manager, PatchViewModel::Neighbours neighbours,
                     Presenter* presenter, Leave leave, QWidget* parent = nullptr);
};

}  // namespace Plendra
