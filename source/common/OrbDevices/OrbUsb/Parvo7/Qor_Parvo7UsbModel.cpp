#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7UsbModel.h"

#include <array>
#include <cstring>
#include <new>

#include "ObjectModel/Qor_INTERFACE.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbSampledShowInterfaces.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrFileManagerInterface.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_Parvo7UsbModel::Qor_Parvo7UsbModel(std::shared_ptr<Qor_UsbTransfert> transfer,
                                       Qor_OrbUsbBus* bus)
    : Qor_OrbPendleNxpDevice(std::move(transfer), bus),
      Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>(this),
      Qor_UsbXsaFileManagedDevice<Qor_SsaForFileManagerDevices>(this),
      Qor_UsbIoPortDevice<2>(static_cast<Qor_OrbUsbDevice*>(this), true) {}

// The store talks to the device while it goes: it goes first.
Qor_Parvo7UsbModel::~Qor_Parvo7UsbModel() {
    setFileManagerInterface({});
    _files.reset();
}

const auto& Qor_Parvo7UsbModel::interfaceRows() {
    static constexpr auto rows =
        Table::join(Qor_UsbSampledShowInterfaces<Qor_Parvo7UsbModel>::Rows,
                    std::to_array<Table::Row>({
                        Table::as<Qor_FirmwareManagementInterface>(
                            Qor_InterfaceType_FirmwareManagement, &Table::always),
                    }));
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo7UsbModel, Qor_OrbPendleNxpDevice, getSupported);

std::string Qor_Parvo7UsbModel::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "B3.svg") : std::string();
    }();
    return picture;
}

std::string Qor_Parvo7UsbModel::getButtonName(unsigned int index) const {
    static const char* const names[ButtonCount] = {"Next", "Previous", "Zone"};
    if (index < ButtonCount) return names[index];
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return {};
}

bool Qor_Parvo7UsbModel::readButtonState(unsigned int index, bool& pressed) {
    if (index >= ButtonCount) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    if (!updateAllIoPort()) return false;
    pressed = ((getState()[1] >> index) & 1) == 0;
    return true;
}

bool Qor_Parvo7UsbModel::writeEmptyShow() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Parvo7UsbModel::writeDemoShow() { return writeEmptyShow(); }

bool Qor_Parvo7UsbModel::pEnterDmxModeKeyed() {
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    if (!initCryptography()) {
        Qor_ErrorCode error = Qor_Object::getLastError();
        if (error == Qor_Error_NoError) error = Qor_Error_Qor_NotSupported;
        // Not open yet, so close() would not reach the connection.
        pClose(Qor_DeviceState_Closed, Qor_Error_NoError);
        QOR_SET_ERROR(error, "the model's AES key is missing");
        return false;
    }
    return setDmxIoMode();
}

Qor_DmxUniverse* Qor_Parvo7UsbModel::pBuildUniverse(uint32_t index, const char* className,
                                                    const Qor_DmxUniverse::DongleInfo* info,
                                                    Qor_Parvo7UsbUniverse::MakeTuning make) {
    return pBuildDmxUniverse(index, {.count = UniverseCount}, [&] {
        return new (std::nothrow)
            Qor_Parvo7UsbUniverse(className, static_cast<int>(index), this, info, make);
    });
}

bool Qor_Parvo7UsbModel::pStoreSettings(bool noRestart) {
    bool changed = false;
    {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (!_configUpToDate) {
            if (!pWriteRecord()) return false;
            _configUpToDate = true;
            changed = true;
        }
        if (!pStoreConfIni(changed)) return false;
    }
    if (!changed || noRestart) return true;
    return restart(false, true);
}

bool Qor_Parvo7UsbModel::pRestoreDefaultSettings(bool noRestart) {
    {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (!pWriteDefaultRecord() || !pRestoreConfIni()) return false;
    }
    if (noRestart) return true;
    if (!restart(false, true)) return false;
    return reloadSettings();
}

void Qor_Parvo7UsbModel::pStampIdentity(uint8_t* record) const {
    Qor_OrbConfigurationHeader header;
    std::memcpy(&header, record, sizeof header);
    header.serialNumber = getSerialNumber();
    header.productCode = getHwProductCode();
    header.headerWord = getHeaderWord();
    std::memcpy(record, &header, sizeof header);
    const uint32_t value = static_cast<uint32_t>(getDeviceMemorySize());
    std::memcpy(record + ValueWordOffset, &value, sizeof value);
}

std::vector<Qor_FileManagerInterface*> Qor_Parvo7UsbModel::pFileManagerInterfaceFactory() {
    if (!_files) _files.reset(new (std::nothrow) Qor_OrbUsbVrFileManagerInterface(false, this));
    if (!_files) return {};
    return {_files.get()};
}
