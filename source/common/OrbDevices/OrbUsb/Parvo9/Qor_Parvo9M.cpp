#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9M.h"

#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9M::Pid, &Qor_Parvo9M::create);
    return true;
}();

}  // namespace

const std::vector<std::string>& Qor_Parvo9M::buttonNames() {
    static const std::vector<std::string> names = {"Next", "Previous", "Dimmer"};
    return names;
}

Qor_Parvo9M::Qor_Parvo9M(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo9M"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Parvo9MBase(std::move(transfer), bus) {}

Qor_Parvo9M::~Qor_Parvo9M() = default;

Qor_Device* Qor_Parvo9M::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo9M(std::move(transfer), bus);
}

bool Qor_Parvo9M::readPort(unsigned int& value) {
    if (!updateAllIoPort()) return false;
    const State state = getState();
    value = static_cast<uint8_t>(~state[1]) * 256u + static_cast<uint8_t>(~state[0]);
    return true;
}
