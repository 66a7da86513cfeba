#include "Shell/MenuLibraryListeners.h"

#include "Qorvane/Qor.h"
#include "Shell/MenuViewModel.h"

namespace Plendra {
namespace {

class MenuEnumerate : public Qorvane::CallBackEnumerate {
public:
    explicit MenuEnumerate(MenuViewModel& menu) : m_menu(menu) {}
    void onBusError(Qorvane::Qor_BusType, const std::shared_ptr<Qorvane::Qor_ErrorCode>&) override {
    }
    void onDeviceFound(Qorvane::Qor_BusType, Qorvane::Qor_SupportState, const std::string&,
                       const std::string&) override {}
    void onEndEnumerate(const std::shared_ptr<Qorvane::Qor_ErrorCode>&) override {
        m_menu.onEndEnumerate();
    }

private:
    MenuViewModel& m_menu;
};

class MenuHotPlug : public Qorvane::CallBackHotPlug {
public:
    explicit MenuHotPlug(MenuViewModel& menu) : m_menu(menu) {}
    bool onDeviceArrival(const std::shared_ptr<Qorvane::Qor_Device>&, Qorvane::Qor_SupportState,
                         Qorvane::Qor_BusType, const std::string&, const std::string&) override {
        return true;
    }
    bool onDeviceLeft(const std::shared_ptr<Qorvane::Qor_Device>&, Qorvane::Qor_BusType) override {
        return true;
    }
    void onDeviceListChanged() override { m_menu.onDeviceListChanged(); }

private:
    MenuViewModel& m_menu;
};

}  // namespace

void registerMenuListeners(MenuViewModel& menu) {
    auto& qor = Qorvane::Qor::libQRV();
    qor.addCallBackEnumerate(std::make_shared<MenuEnumerate>(menu));
    qor.addCallBackHotPlug(std::make_shared<MenuHotPlug>(menu));
}

}  // namespace Plendra
