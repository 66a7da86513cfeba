/*
 * Passes its arguments on to PatchScreen and fixes the layout to Phone, adding no behaviour of its
 * own.
 */
#include "Patch/Views/PatchScreenPhone.h"

namespace Plendra {

PatchScreenPhone::PatchScreenPhone(ProjectManager& manager, PatchViewModel::Neighbours neighbours,
                                   Presenter* presenter, Leave leave, QWidget* parent)
    : PatchScreen(Layout::Phone, manager, std::move(neighbours), presenter, std::move(leave),
                  parent) {}

}  // namespace Plendra
