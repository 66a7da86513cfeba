#include "OrbDevices/OrbNet/Drune1/Qor_Drune1Net.h"

#include <new>

#include "OrbDevices/Drune1/Qor_Drune1.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1ANet.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1BNet.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetTestInterface.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_Debug.h"

namespace {

// The bus builds the family's models for every discovery reply of type 2 from the library's
// load on; a manual type 2 is refused earlier.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Drune1,
                                 &Qor_Drune1Net::createDiscovered, nullptr);
    return true;
}();

}  // namespace

Qor_Drune1Net::Universe::Universe(uint32_t index, Qor_OrbNetDevice* device, const char* className)
    : Qor_Object(className), Qor_OrbNetDmxUniverse(index, device, Qor_Drune1::UniverseInfo) {}

bool Qor_Drune1Net::Universe::isIoModeSupported(Qor_IoMode mode) const {
    return mode != IoMode_Input && Qor_OrbNetDmxUniverse::isIoModeSupported(mode);
}

bool Qor_Drune1Net::Universe::receiveDmx(Qor_DmxSecuredBuffer&) {
    QOR_SET_ERROR(Qor_Error_UsageError, std::string());
    return false;
}

std::set<Qor_DmxUniverse::Qor_IoGender> Qor_Drune1Net::Universe::getIoGenders() const {
    return Qor_Drune1::ioGendersOf(getUniverseNumber());
}

Qor_Drune1Net::Qor_Drune1Net(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                             Qor_OrbNetBus* bus, const char* universeClassName)
    : Qor_OrbNetDevice(deviceAddress, mask, 0, bus, new Qor_OrbNetTestInterface(this)),
      Qor_OrbNetSsaDevice(this),
      Qor_SsaForFileManagerDevices(this),
      Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>(this),
      _universeClassName(universeClassName) {}

// The store talks to the device while it goes: it goes first.
Qor_Drune1Net::~Qor_Drune1Net() {
    setFileManagerInterface({});
    _files.reset();
    deleteDmxUniverses();
}

Qor_OrbNetDevice* Qor_Drune1Net::createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                                  const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                                  const DeviceInfo4& record) {
    const uint32_t serial = record.serialNumber;
    if (serial <= 1000) return nullptr;
    if (serial <= Drune1ALastSerial)
        return new (std::nothrow) Qor_Drune1ANet(address, mask, bus, record);
    return new (std::nothrow) Qor_Drune1BNet(address, mask, bus, record);
}

std::string Qor_Drune1Net::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "DRUNE.svg") : std::string();
    }();
    return picture;
}

const Qor_Drune1Net::Table::Row Qor_Drune1Net::Interfaces[] = {
    Table::as<Qor_DmxIoInterface>(Qor_InterfaceType_DmxIo),
    Table::as<Qor_DmxSampledStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
    Table::as<Qor_DmxSampledStandAloneInterface>(Qor_InterfaceType_DmxSampledStandAlone),
    Table::fileManager(),
    // A model with an NSA adapter gives nothing for it while closed; one without, the base's.
    {Qor_InterfaceType_Nsa,
     [](Qor_Drune1Net& d) -> Qor_Interface* {
         Qor_Interface* nsa = d.pNsaInterface();
         if (!nsa) return d.Qor_OrbNetDevice::getInterface(Qor_InterfaceType_Nsa);
         return d.isOpen() ? nsa : nullptr;
     },
     [](const Qor_Drune1Net& d) {
         return d.isOpen() && const_cast<Qor_Drune1Net&>(d).pNsaInterface();
     },
     true},
    Table::as<Qor_FirmwareManagementInterface>(Qor_InterfaceType_FirmwareManagement,
                                               &Table::always),
    Table::none(Qor_InterfaceType_Internet),
};

bool Qor_Drune1Net::isInterfaceSupported(Qor_InterfaceType type) const {
    return Table::isSupported<Qor_OrbNetDevice>(Interfaces, *this, type);
}

Qor_Interface* Qor_Drune1Net::getInterface(Qor_InterfaceType type) {
    return Table::getSupported<Qor_OrbNetDevice>(Interfaces, *this, type);
}

bool Qor_Drune1Net::initialize(bool full) {
    if (!Qor_OrbNetDevice::initialize(full)) return false;
    if (!isConfigUpToDate(full)) return false;
    return !full || setDmxIoMode();
}

Qor_DmxUniverse* Qor_Drune1Net::buildDmxUniverse(uint32_t index) {
    return pBuildDmxUniverse(index, {.count = UniverseCount}, [&] {
        return new (std::nothrow) Universe(index, this, _universeClassName);
    });
}

std::vector<Qor_FileManagerInterface*> Qor_Drune1Net::pFileManagerInterfaceFactory() {
    // The previous open's store is no longer listed (the close cleared the list).
    _files.reset(new (std::nothrow) Qor_OrbNetOldFileManagerInterface(
        true, false, false, static_cast<Qor_OrbNetSsaDevice*>(this),
        static_cast<Qor_OrbNetDevice*>(this)));
    if (!_files) return {};
    return {_files.get()};
}

void Qor_Drune1Net::dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                                        const Qor_HostAddress& sender) {
    if (sender != Qor_OrbNetDevice::getLocalNetworkAddress()) return;
    Qor_OrbNetDevice::dispatchUdpDatagram(datagram, sender);
}

void Qor_Drune1Net::pUpdateDeviceInfo(const DeviceInfo4& record) {
    ssa_pUpdateDeviceInfo(record);
    Qor_OrbNetDevice::pUpdateDeviceInfo(record);
}

bool Qor_Drune1Net::updateFirmware(Qor_FirmwareChannel) {
    Qor_Debug::writeErrorLine(this, std::string(getClassName()) + "::updateFirmware",
                              "Orb net devices don't support firmware updating");
    return notCarried();
}

bool Qor_Drune1Net::getIpConfUsedField(uint32_t, bool& enabled, bool& dhcp, bool& gateway,
                                       uint32_t& dnsCount) {
    enabled = dhcp = gateway = false;
    dnsCount = 0;
    return true;
}

bool Qor_Drune1Net::notCarried() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
