#include "Patch/Views/PatchScreenPhone.h"

namespace Plendra {

PatchScreenPhone::PatchScreenPhone(ProjectManager& manager, PatchViewModel::Neighbours neighbours,
                                   Presenter* presenter, QWidget* parent)
    : PatchScreen(Layout::Phone, manager, std::move(neighbours), presenter, parent) {}

}  // namespace Plendra
