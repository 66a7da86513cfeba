#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1Usb.h"

#include <array>
#include <new>

#include "Cryptography/Qor_OrbSimpleAesCryptography.h"
#include "ObjectModel/Qor_INTERFACE.h"
#include "OrbDevices/Drune1/Qor_Drune1.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbSampledShowInterfaces.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrFileManagerInterface.h"
#include "Ressources/Qor_Ressources.h"

Qor_Drune1Usb::Qor_Drune1DmxUniverse::Qor_Drune1DmxUniverse(int index, Qor_Drune1Usb* device,
                                                            const DongleInfo* info)
    : Qor_Object("Qor_Drune1Usb::Qor_Drune1DmxUniverse"),
      Qor_OrbPendleNxpDmxUniverse(index, device, info) {}

std::set<Qor_DmxUniverse::Qor_IoGender> Qor_Drune1Usb::Qor_Drune1DmxUniverse::getIoGenders() const {
    return Qor_Drune1::ioGendersOf(getUniverseNumber());
}

Qor_Drune1Usb::Qor_Drune1Usb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_OrbPendleNxpDevice(std::move(transfer), bus),
      Qor_UsbXsaFileManagedDevice<Qor_SsaForFileManagerDevices>(this),
      Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>(this),
      Qor_UsbIoPortDevice<2>(static_cast<Qor_OrbUsbDevice*>(this), true),
      Qor_UsbEthernetInterface(this) {}

// The store talks to the device while it goes: it goes first.
Qor_Drune1Usb::~Qor_Drune1Usb() {
    setFileManagerInterface({});
    _files.reset();
}

const auto& Qor_Drune1Usb::interfaceRows() {
    static constexpr auto rows =
        Table::join(Qor_UsbSampledShowInterfaces<Qor_Drune1Usb>::Rows,
                    std::to_array<Table::Row>({
                        Table::as<Qor_EthernetInterface>(Qor_InterfaceType_Ethernet),
                    }));
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Drune1Usb, Qor_OrbPendleNxpDevice, get);

bool Qor_Drune1Usb::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbUsbDevice::initialize(full)) return false;
    return !full || pEnterDmxMode();
}

std::string Qor_Drune1Usb::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "DRUNE.svg") : std::string();
    }();
    return picture;
}

std::string Qor_Drune1Usb::getButtonName(unsigned int) const {
    pNotSupported();
    return {};
}

bool Qor_Drune1Usb::readButtonState(unsigned int, bool&) { return pNotSupported(); }

bool Qor_Drune1Usb::pNotSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

std::vector<Qor_FileManagerInterface*> Qor_Drune1Usb::pFileManagerInterfaceFactory() {
    if (!_files) _files.reset(new (std::nothrow) Qor_OrbUsbVrFileManagerInterface(false, this));
    if (!_files) return {};
    return {_files.get()};
}

void Qor_Drune1Usb::pPutKeptWord(std::vector<uint8_t>& record, uint64_t word) {
    if (record.size() < ValueWordOffset + 4) return;
    for (uint32_t i = 0; i < 4; ++i)
        record[ValueWordOffset + i] = static_cast<uint8_t>(word >> (8 * i));
}

const Qor_DmxUniverse::DongleInfo& Qor_Drune1Usb::pUniverseInfo() {
    return Qor_Drune1::UniverseInfo;
}

bool Qor_Drune1Usb::pEnterDmxMode() {
    auto* cipher = dynamic_cast<Qor_OrbSimpleAesCryptography*>(this);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    if (!cipher || cipher->initCryptography()) return setDmxIoMode();
    Qor_ErrorCode error = Qor_Object::getLastError();
    if (error == Qor_Error_NoError) error = Qor_Error_Qor_NotSupported;
    pClose(Qor_DeviceState_Closed, Qor_Error_NoError);
    QOR_SET_ERROR(error, "the model's AES key is missing");
    return false;
}
