/*
 * Passes two library events on to the menu: the end of a search and a change in the device list.
 * Both listeners hold the menu's lifeline rather than the menu, so the library can keep them for
 * longer than the menu exists; once the lifeline is cut, their calls do nothing. The menu's own
 * handlers then post the work to the main thread.
 */
#include "Shell/MenuLibraryListeners.h"

#include "Qorvane/Qor.h"
#include "Shell/MenuViewModel.h"

namespace Plendra {
namespace {

class MenuEnumerate : public Qorvane::CallBackEnumerate {
public:
    explicit MenuEnumerate(std::shared_ptr<MenuLifeline> menu) : m_menu(std::move(menu)) {}
    void onBusError(Qorvane::Qor_BusType, const std::shared_ptr<Qorvane::Qor_ErrorCode>&) override {
    }
    void onDeviceFound(Qorvane::Qor_BusType, Qorvane::Qor_SupportState, const std::string&,
                       const std::string&) override {}
    void onEndEnumerate(const std::shared_ptr<Qorvane::Qor_ErrorCode>&) override {
        m_menu->with([](MenuViewModel& menu) { menu.onEndEnumerate(); });
    }

private:
    const std::shared_ptr<MenuLifeline> m_menu;
};

class MenuHotPlug : public Qorvane::CallBackHotPlug {
public:
    explicit MenuHotPlug(std::shared_ptr<MenuLifeline> menu) : m_menu(std::move(menu)) {}
    // Arrivals and departures are only acknowledged; the menu redraws from onDeviceListChanged
    // below.
    bool onDeviceArrival(const std::shared_ptr<Qorvane::Qor_Device>&, Qorvane::Qor_SupportState,
                         Qorvane::Qor_BusType, const std::string&, const std::string&) override {
        return true;
    }
    bool onDeviceLeft(const std::shared_ptr<Qorvane::Qor_Device>&, Qorvane::Qor_BusType) override {
        return true;
    }
    void onDeviceListChanged() override {
        m_menu->with([](MenuViewModel& menu) { menu.onDeviceListChanged(); });
    }

private:
    const std::shared_ptr<MenuLifeline> m_menu;
};

}  // namespace

MenuListeners menuListeners(const MenuViewModel& menu) {
    return {std::make_shared<MenuEnumerate>(menu.lifeline()),
            std::make_shared<MenuHotPlug>(menu.lifeline())};
}

// Call once per menu: each call makes a new pair and adds it, and no handle is kept to remove it.
void registerMenuListeners(const MenuViewModel& menu) {
    auto& qor = Qorvane::Qor::libQRV();
    const MenuListeners listeners = menuListeners(menu);
    qor.addCallBackEnumerate(listeners.enumerate);
    qor.addCallBackHotPlug(listeners.hotPlug);
}

}  // namespace Plendra
