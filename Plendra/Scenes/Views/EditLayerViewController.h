#pragma once

#include "Scenes/EditLayerDelegate.h"
#include "Scenes/Views/RowEditPopover.h"

namespace Plendra {

// The edit popover of a layer row: Edit Name and Delete on dark grey.
class EditLayerViewController : public RowEditPopover {
    Q_OBJECT
public:
    explicit EditLayerViewController(EditLayerDelegate* editLayerDelegate,
                                     QWidget* parent = nullptr);
    // The list clears it when it goes before the popover.
    EditLayerDelegate* editLayerDelegate;

    void editLayerNameSelected();
    void deleteLayerSelected();
};

}  // namespace Plendra
