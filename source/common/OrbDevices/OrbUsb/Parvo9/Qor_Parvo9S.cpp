#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9S.h"

#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9S::Pid, &Qor_Parvo9S::create);
    return true;
}();

}  // namespace

const std::vector<std::string>& Qor_Parvo9S::buttonNames() {
    static const std::vector<std::string> names = {"Next", "Previous", "Dimmer", "Func"};
    return names;
}

Qor_Parvo9S::Qor_Parvo9S(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo9S"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Parvo9MBase(std::move(transfer), bus) {}

Qor_Parvo9S::~Qor_Parvo9S() = default;

Qor_Device* Qor_Parvo9S::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo9S(std::move(transfer), bus);
}
