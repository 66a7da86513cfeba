#pragma once

#include "Patch/PatchType.h"

namespace Plendra {

// Told the patching chosen in the patch choice popover.
class PatchSelectionDelegate {
public:
    virtual ~PatchSelectionDelegate() = default;
    virtual void patchTypeSelected(PatchType type) = 0;
};

}  // namespace Plendra
