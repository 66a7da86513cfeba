/*
 * Counts one hold up on construction and one down on release, whose nulled pointer makes repeats
 * harmless.
 */
#include "Presentation/Views/PopoverHold.h"

namespace Plendra {

PopoverHold::PopoverHold(PopoverWidget* popover) : m_popover(popover) {
    if (m_popover) ++m_popover->m_holds;
}

PopoverHold::~PopoverHold() { release(); }

void PopoverHold::release() {
    if (m_popover) --m_popover->m_holds;
    m_popover = nullptr;
}

}  // namespace Plendra
