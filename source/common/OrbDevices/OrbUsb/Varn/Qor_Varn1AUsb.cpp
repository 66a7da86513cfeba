#include "OrbDevices/OrbUsb/Varn/Qor_Varn1AUsb.h"

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"

namespace {

// The factory builds this model for its product id from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Varn1AUsbTraits::Pid, &Qor_Varn1AUsb::create);
    return true;
}();

}  // namespace

Qor_Varn1AUsb::Qor_Varn1AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object(Qor_Varn1AUsbTraits::Name),
      Qor_NsaSpecificationTemplateForZuv<Qor_Varn1A>(this),
      Qor_OrbRtc(this),
      Qor_OrbEthernetInterface(this),
      Qor_OrbInternetInterface(this),
      Base(std::move(transfer), bus),
      Qor_OrbUsbDali(this) {}

// Every close has dropped the lines already.
Qor_Varn1AUsb::~Qor_Varn1AUsb() { _daliLines.clear(); }

Qor_Device* Qor_Varn1AUsb::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Varn1AUsb(std::move(transfer), bus);
}

size_t Qor_Varn1AUsb::getOutputCount() {
    return getDeviceFirmwareVersion() < Qor_Varn1A::OutputFirmware
               ? 0
               : Qor_Varn1A::outputDescription.size();
}

Qor_DaliOut* Qor_Varn1AUsb::getDalioutUniverse(uint32_t index) {
    if (index >= _daliLines.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return nullptr;
    }
    return _daliLines[index].get();
}

void Qor_Varn1AUsb::pOpenedFully() {
    _daliLines.clear();
    for (uint8_t line = 0; line < getDalioutCount(); ++line)
        _daliLines.push_back(std::make_unique<Qor_DaliOut>(line, this));
}
