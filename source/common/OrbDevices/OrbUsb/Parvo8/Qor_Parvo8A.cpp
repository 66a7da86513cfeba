#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8A.h"

#include <list>
#include <new>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "Ressources/Qor_Ressources.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo8A::Pid, &Qor_Parvo8A::create);
    return true;
}();

// "Last scene played", when offered, is the stored -1; the scenes count from 0 after it.
int64_t leadOf(const std::vector<Qor_Variant>& choices) {
    return Qor_OrbMarrowNxpDevice::leadsWithLastScenePlayed(choices) ? 1 : 0;
}

}  // namespace

Qor_Parvo8A::Qor_Parvo8A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo8A"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_OrbRtc(this),
      Qor_FirmwareChannelModel(std::move(transfer), bus),
      Qor_UsbCsaDevice(this),
      Qor_UsbRtc(this),
      Qor_CsaSpecificationTemplateDevice<Qor_Parvo8A>(this),
      _nsa(static_cast<Qor_DmxComputedStandAloneInterface*>(this),
           static_cast<Qor_OrbSettingsInterface*>(this), static_cast<Qor_CsaForCsaDevices*>(this)) {
}

Qor_Parvo8A::~Qor_Parvo8A() { deleteDmxUniverses(); }

Qor_Device* Qor_Parvo8A::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo8A(std::move(transfer), bus);
}

std::string Qor_Parvo8A::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "B5.svg") : std::string();
    }();
    return picture;
}

const auto& Qor_Parvo8A::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::as<Qor_DmxComputedStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
        Table::as<Qor_RtcInterface>(Qor_InterfaceType_Rtc),
        Table::nsa(),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo8A, Qor_Parvo8, get);

bool Qor_Parvo8A::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    return Qor_Parvo8::initialize(full);
}

void Qor_Parvo8A::declareSettings() {
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "Miscellaneous", "Name", std::string(),
                                       Qor_Variant::VT_Qor_String));
    Qor_OrbRtc::addRtcSettings(this, this, false);
    const std::vector<Qor_Variant> choices = startSceneVector();
    addSettingItem(new Qor_SettingItem(SUID_StartingScene, this, "Starting parameter",
                                       "Starting Scene", std::string(), Qor_Variant::VT_Qor_String,
                                       std::list<Qor_Variant>(choices.begin(), choices.end())));
    pAddInvertSetting(this);
}

void Qor_Parvo8A::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name) {
        value = Qor_Variant(getName());
    } else if (id == SUID_StartingScene) {
        const std::vector<Qor_Variant> choices = startSceneVector();
        startSceneChoice(choices, int64_t(_configuration.startScene) + leadOf(choices), value);
    } else if (id == SUID_Invert) {
        value = Qor_Variant(_configuration.invertDmx != 0);
    } else {
        Qor_OrbRtc::getSettingValue(_configuration, Qor_OrbRtc::Fields_Parvo8, id, value);
    }
}

bool Qor_Parvo8A::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name) {
        setName(value.toString());
    } else if (id == SUID_StartingScene) {
        const std::vector<Qor_Variant> choices = startSceneVector();
        int64_t position = 0;
        if (!startScenePosition(choices, value, position)) return false;
        _configuration.startScene = static_cast<int32_t>(position - leadOf(choices));
    } else if (id == SUID_Invert) {
        _configuration.invertDmx = value.toBool() ? 1 : 0;
    } else {
        Qor_OrbRtc::setSettingValue(_configuration, Qor_OrbRtc::Fields_Parvo8, id, value);
    }
    setConfigDirty();
    return true;
}

bool Qor_Parvo8A::storeSettings(bool) {
    if (!writeConfig(_configuration)) return false;
    return restart(false, true);
}

bool Qor_Parvo8A::restoreDefaultSettings(bool) {
    const uint8_t* password = defaultPassword();
    if (!password) return false;
    const Configuration defaults = defaultConfiguration(
        std::string(reinterpret_cast<const char*>(password), DefaultPasswordSize));
    if (!writeDefaultConfigRecord(defaults, DefaultConfig_Standard)) return false;
    if (!restart(false, true)) return false;
    return reloadSettings();
}
