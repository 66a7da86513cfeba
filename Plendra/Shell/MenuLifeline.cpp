#include "Shell/MenuLifeline.h"

namespace Plendra {

void MenuLifeline::with(const std::function<void(MenuViewModel&)>& call) {
    std::lock_guard lock(m_mutex);
    if (m_menu) call(*m_menu);
}

void MenuLifeline::cut() {
    std::lock_guard lock(m_mutex);
    m_menu = nullptr;
    m_alive = false;
}

}  // namespace Plendra
