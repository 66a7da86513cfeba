/*
 * Turns the two buttons of a layer row's popover into calls on the delegate, which shows the
 * rename or delete question. Each handler reads the delegate first, then dismisses, then calls, so
 * the question opens after the popover has been told to go. A null delegate leaves just the
 * dismissal.
 */
#include "Scenes/Views/EditLayerViewController.h"

#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

EditLayerViewController::EditLayerViewController(EditLayerDelegate* editLayerDelegate,
                                                 QWidget* parent)
    : RowEditPopover("Delete", true, SceneViews::darkGrey(), parent),
      editLayerDelegate(editLayerDelegate) {
    connect(editNameButton(), &QPushButton::clicked, this,
            &EditLayerViewController::editLayerNameSelected);
    connect(deleteAreaButton(), &QPushButton::clicked, this,
            &EditLayerViewController::deleteLayerSelected);
}

void EditLayerViewController::editLayerNameSelected() {
    EditLayerDelegate* delegate = editLayerDelegate;
    dismiss();
    if (delegate) delegate->showEditLayerNameAlert();
}

void EditLayerViewController::deleteLayerSelected() {
    EditLayerDelegate* delegate = editLayerDelegate;
    dismiss();
    if (delegate) delegate->showDeleteLayerAlert();
}

}  // namespace Plendra
