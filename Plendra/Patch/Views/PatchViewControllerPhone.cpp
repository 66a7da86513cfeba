/*
 * Forwards its arguments to the protected PatchViewController constructor with the layout fixed to
 * Phone, which selects the 35 pixel cells, the second control row and the phone's return segue.
 */
#include "Patch/Views/PatchViewControllerPhone.h"

namespace Plendra {

PatchViewControllerPhone::PatchViewControllerPhone(ProjectManager& manager,
                                                   PatchViewModel::Neighbours neighbours,
                                                   Presenter* presenter, Leave leave,
                                                   QWidget* parent)
    : PatchViewController(Layout::Phone, manager, std::move(neighbours), presenter,
                          std::move(leave), parent) {}

}  // namespace Plendra
