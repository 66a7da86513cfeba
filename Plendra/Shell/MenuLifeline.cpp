/*
 * Guards the menu pointer with one mutex, so that calls from other threads never overlap the
 * menu's destruction. Each notice goes through with(), which holds the lock for the whole call;
 * cut() takes the same lock, so it waits for a call in progress on another thread, and later calls
 * find null.
 */
#include "Shell/MenuLifeline.h"

#include "Shell/MenuViewModel.h"

namespace Plendra {

// The mutex is recursive, so a call may come back into with() on the same thread.
void MenuLifeline::with(const std::function<void(MenuViewModel&)>& call) {
    std::lock_guard lock(m_mutex);
    if (m_menu) call(*m_menu);
}

void MenuLifeline::outputDeviceLost(const std::string& name, bool told,
                                    const std::shared_ptr<Qorvane::Qor_Device>& device) {
    with(
        [&name, told, &device](MenuViewModel& menu) { menu.outputDeviceLost(name, told, device); });
}

void MenuLifeline::outputDeviceBack() {
    with([](MenuViewModel& menu) { menu.outputDeviceBack(); });
}

void MenuLifeline::outputDeviceNotBack(const std::string& name, int64_t code,
                                       const std::shared_ptr<Qorvane::Qor_Device>& device) {
    with([&](MenuViewModel& menu) { menu.outputDeviceNotBack(name, code, device); });
}

void MenuLifeline::outputRefused(const std::string& name, const std::string& why) {
    with([&name, &why](MenuViewModel& menu) { menu.outputRefused(name, why); });
}

void MenuLifeline::enumerationRefused(const std::string& why) {
    with([&why](MenuViewModel& menu) { menu.enumerationRefused(why); });
}

void MenuLifeline::cut() {
    std::lock_guard lock(m_mutex);
    m_menu = nullptr;
    // Read without the lock by work posted to the main thread, which is dropped once this is
    // false.
    m_alive = false;
}

}  // namespace Plendra
