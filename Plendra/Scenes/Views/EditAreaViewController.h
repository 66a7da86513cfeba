#pragma once

#include "Scenes/EditAreaDelegate.h"
#include "Scenes/Views/RowEditPopover.h"

namespace Plendra {

// The edit popover of an area row: Edit Name, and Delete Area for every area but the
// first, which is one button high.
class EditAreaViewController : public RowEditPopover {
    Q_OBJECT
public:
    EditAreaViewController(bool isGlobalArea, EditAreaDelegate* editAreaDelegate,
                           QWidget* parent = nullptr);
    const bool isGlobalArea;
    // The list clears it when it goes before the popover.
    EditAreaDelegate* editAreaDelegate;

    void editAreaNameSelected();
    void deleteAreaSelected();
};

}  // namespace Plendra
