#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9C.h"

#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9MConfiguration.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9C::Pid, &Qor_Parvo9C::create);
    return true;
}();

// The default name is a placeholder of seven letters; the password stays empty.
Qor_Parvo9C::Configuration makeDefault() {
    Qor_Parvo9C::Configuration record = Qor_Parvo8::defaultConfiguration(std::string());
    std::memset(record.header.name, 0, sizeof record.header.name);
    std::memcpy(record.header.name, "PARVOIX", 7);
    record.startScene = 0x0000FFFF;
    record.invertDmx = 1;
    return record;
}

}  // namespace

const Qor_Parvo9C::Configuration Qor_Parvo9C::DefaultConfiguration = makeDefault();

Qor_Parvo9C::Qor_Parvo9C(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo9C"),
      Qor_FirmwareChannelModel(std::move(transfer), bus),
      Qor_UsbOrbDhRsaCryptography<1024u>(this) {}

Qor_Parvo9C::~Qor_Parvo9C() { deleteDmxUniverses(); }

Qor_Device* Qor_Parvo9C::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo9C(std::move(transfer), bus);
}

std::string Qor_Parvo9C::getSVG() const { return Qor_Parvo9MPicture(); }

const DIGIT_T* Qor_Parvo9C::getRsaN() { return reinterpret_cast<const DIGIT_T*>(_rsaN.get()); }

Qor_DmxUniverse* Qor_Parvo9C::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {}, [&] {
        return new (std::nothrow) Qor_Parvo9C_DmxUniverse(this, {512, true, true, true});
    });
}

bool Qor_Parvo9C::restoreDefaultSettings(bool) {
    if (!writeDefaultConfig<Qor_Parvo9C>()) return false;
    return reloadSettings();
}

bool Qor_Parvo9C::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    // A missing modulus fails the open with the secret's error.
    if (full && (!getRsaN() || !initCryptography())) return false;
    return Qor_Parvo9::initialize(full);
}

using Universe = Qor_Parvo9C::Qor_Parvo9C_DmxUniverse;

Universe::Qor_Parvo9C_DmxUniverse(Qor_Parvo9C* device, const DongleInfo& info)
    : Qor_Object("Qor_Parvo9C_DmxUniverse"), Qor_Parvo9DmxUniverse(device, info), _parvo(device) {}

bool Universe::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    return _parvo->Qor_OrbDhRsaCryptography<1024u>::encryptBuffer(bytes, length);
}
