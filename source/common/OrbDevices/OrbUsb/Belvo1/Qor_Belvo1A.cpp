#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1A.h"

#include <list>
#include <new>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "Ressources/Qor_Ressources.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Belvo1A::Pid, &Qor_Belvo1A::create);
    return true;
}();

}  // namespace

std::string Qor_Belvo1AFrontPicture() {
    static const std::string text = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "belvoFront_HM.svg")
                     : std::string();
    }();
    return text;
}

Qor_Belvo1A::Qor_Belvo1A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Belvo1A"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Belvo1ABase(std::move(transfer), bus),
      Qor_UsbCsaDevice(this),
      Qor_CsaSpecificationTemplateForZuv<Qor_Belvo1A>(this),
      _nsa(static_cast<Qor_DmxComputedStandAloneInterface*>(this),
           static_cast<Qor_OrbSettingsInterface*>(this), static_cast<Qor_CsaForCsaDevices*>(this)) {
}

Qor_Belvo1A::~Qor_Belvo1A() = default;

Qor_Device* Qor_Belvo1A::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Belvo1A(std::move(transfer), bus);
}

const auto& Qor_Belvo1A::interfaceRows() {
    static constexpr Table::Row rows[] = {
        {Qor_InterfaceType_DmxComputedStandAlone,
         [](Qor_Belvo1A& d) -> Qor_Interface* {
             return static_cast<Qor_DmxComputedStandAloneInterface*>(&d);
         },
         [](const Qor_Belvo1A& d) { return d.isOpen() && d.getMaxChannelCount() != 0; }},
        {Qor_InterfaceType_Nsa,
         [](Qor_Belvo1A& d) -> Qor_Interface* { return static_cast<Qor_NsaInterface*>(&d._nsa); },
         [](const Qor_Belvo1A& d) { return d.isOpen() && d.getMaxChannelCount() != 0; }},
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Belvo1A, Qor_Belvo1ABase, get);

bool Qor_Belvo1A::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    // The cipher starts before the USB base; a missing device key fails the open with the
    // secret's error.
    if (full && (!getEccQf() || !initCryptography())) return false;
    if (!Qor_OrbUsbZuvDevice::initialize(full)) return false;
    return full ? setDmxIoMode() : true;
}

Qor_DmxUniverse* Qor_Belvo1A::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {.record = RecordCheck::None}, [&] {
        return new (std::nothrow) Qor_BelvoDmxUniverse(this, {512, true, true, true});
    });
}

void Qor_Belvo1A::declareSettings() {
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "About", "Name", std::string(),
                                       Qor_Variant::VT_Qor_String));
    const std::vector<Qor_Variant> choices = startSceneVector();
    addSettingItem(new Qor_SettingItem(SUID_StartingScene, this, "Starting parameter",
                                       "Starting Scene", std::string(), Qor_Variant::VT_Qor_String,
                                       std::list<Qor_Variant>(choices.begin(), choices.end())));
}

bool Qor_Belvo1A::storeSettings(bool) { return writeConfig(_configuration); }

bool Qor_Belvo1A::restoreDefaultSettings(bool) {
    if (!writeDefaultConfig<Qor_Belvo1A>()) return false;
    return reloadSettings();
}

bool Qor_Belvo1A::updateFirmware(Qor_FirmwareChannel channel) {
    if (getLibraryFirmwareVersion(channel) < FirstReleaseOfBelvo1A) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return Qor_OrbUsbZuvDevice::updateFirmware(channel);
}

using Universe = Qor_Belvo1A::Qor_BelvoDmxUniverse;

Universe::Qor_BelvoDmxUniverse(Qor_Belvo1A* device, const DongleInfo& info)
    : Qor_Object("Qor_Belvo1A::Qor_BelvoDmxUniverse"),
      Qor_OrbMarrowNxpDmxUniverse(0, device, info, 0x02, 0x82, false),
      _belvo(device) {}

bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_Rdm && _belvo->getDeviceFirmwareVersion() < Qor_Belvo1A::RdmFirmware)
        return false;
    return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
}

bool Universe::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    return _belvo->Qor_OrbEccStreamCryptography::encryptBuffer(bytes, length);
}
