#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "HardwareLink/OutputNoticeSlot.h"

namespace Plendra {

class MenuViewModel;

// The menu as library threads and posted work reach it: cut when the menu goes, so a
// search ending or a list change reported at quit finds nothing instead of a freed menu. The
// output's notices reach the menu through it too.
class MenuLifeline final : public OutputNoticeSlot::Listener {
public:
    explicit MenuLifeline(MenuViewModel& menu) : m_menu(&menu) {}

    // Calls with the menu while it lives; the menu waits for a call under way before it goes.
    void with(const std::function<void(MenuViewModel&)>& call);
    // On the thread that destroys the menu.
    void cut();
    bool alive() const { return m_alive.load(); }

    void outputDeviceLost(const std::string& name, bool told,
                          const std::shared_ptr<Qorvane::Qor_Device>& device) override;
    void outputDeviceBack() override;
    void outputDeviceNotBack(const std::string& name, int64_t code,
                             const std::shared_ptr<Qorvane::Qor_Device>& device) override;
    void outputRefused(const std::string& name, const std::string& why) override;
    void enumerationRefused(const std::string& why) override;

private:
    std::recursive_mutex m_mutex;
    MenuViewModel* m_menu;
    std::atomic<bool> m_alive{true};
};

}  // namespace Plendra
