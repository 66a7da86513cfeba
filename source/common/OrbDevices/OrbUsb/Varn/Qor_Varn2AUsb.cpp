#include "OrbDevices/OrbUsb/Varn/Qor_Varn2AUsb.h"

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Varn/Qor_VarnRotarySwitch.h"

namespace {

// The factory builds this model for its product id from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Varn2AUsbTraits::Pid, &Qor_Varn2AUsb::create);
    return true;
}();

}  // namespace

Qor_Varn2AUsb::Qor_Varn2AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object(Qor_Varn2AUsbTraits::Name),
      Qor_NsaSpecificationTemplateForZuv<Qor_Varn2A>(this),
      Qor_OrbRtc(this),
      Qor_OrbEthernetInterface(this),
      Qor_OrbInternetInterface(this),
      Base(std::move(transfer), bus) {}

Qor_Varn2AUsb::~Qor_Varn2AUsb() = default;

Qor_Device* Qor_Varn2AUsb::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Varn2AUsb(std::move(transfer), bus);
}

std::string Qor_Varn2AUsb::getSliderName(unsigned int index) const {
    return Qor_VarnRotarySwitch::name(index);
}

unsigned int Qor_Varn2AUsb::getSliderMax(unsigned int index) const {
    return Qor_VarnRotarySwitch::maximum(index);
}

bool Qor_Varn2AUsb::readSliderState(unsigned int index, bool& flag, unsigned int& value) {
    return Qor_VarnRotarySwitch::read(index, getState()[2], flag, value);
}
