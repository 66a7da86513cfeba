/*
 * Closes the popover on either button and then passes the choice to the delegate, which asks the
 * actual question. Nothing is renamed or deleted here. The delegate is copied to a local before
 * dismiss, so the call afterwards reads no member of a popover that is already closing.
 */
#include "Scenes/Views/EditAreaViewController.h"

namespace Plendra {

EditAreaViewController::EditAreaViewController(bool isGlobalArea,
                                               EditAreaDelegate* editAreaDelegate, QWidget* parent)
    : RowEditPopover("Delete Area", !isGlobalArea, Qt::white, parent),
      isGlobalArea(isGlobalArea),
      editAreaDelegate(editAreaDelegate) {
    connect(editNameButton(), &QPushButton::clicked, this,
            &EditAreaViewController::editAreaNameSelected);
    connect(deleteAreaButton(), &QPushButton::clicked, this,
            &EditAreaViewController::deleteAreaSelected);
}

void EditAreaViewController::editAreaNameSelected() {
    EditAreaDelegate* delegate = editAreaDelegate;
    dismiss();
    if (delegate) delegate->showRenameAreaAlert();
}

void EditAreaViewController::deleteAreaSelected() {
    EditAreaDelegate* delegate = editAreaDelegate;
    dismiss();
    if (delegate) delegate->showDeleteAreaAlert();
}

}  // namespace Plendra
