#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5.h"

#include <cstring>
#include <string>

#include "Firmware/Qor_DecimalFirmwareVersion.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

Qor_Parvo5::Qor_Parvo5(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_OrbUsbDevice(std::move(transfer), bus),
      Qor_UsbIoPortDevice<2>(static_cast<Qor_OrbUsbDevice*>(this), true) {}

Qor_Parvo5::~Qor_Parvo5() = default;

uint32_t Qor_Parvo5::getConfigurationAddress() {
    uint32_t address = 0;
    return pReadConfigurationAddress(address) ? address : 0;
}

bool Qor_Parvo5::pReadConfigurationAddress(uint32_t& address) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(true, false)) return false;
    uint8_t reply[2] = {};
    uint32_t count = 0;
    if (!readVendorRequest(RequestConfigurationAddress, 0, 0, reply, 2, &count, RequestTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    if (count < sizeof reply) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short configuration address");
        return false;
    }
    address = static_cast<uint32_t>(reply[0]) * 256u + reply[1];
    return true;
}

bool Qor_Parvo5::pEepromTransfer(bool in, uint32_t address, uint32_t length, uint8_t* data) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(true, false)) return false;
    uint32_t done = 0;
    while (done < length) {
        const uint32_t chunk = std::min(EepromChunk, length - done);
        const auto word =
            static_cast<uint16_t>(((static_cast<uint64_t>(address) + done) >> 1) & 0xFFFF);
        uint32_t count = 0;
        const bool ok = in ? readVendorRequest(RequestEeprom, word, EepromIndex, data + done, chunk,
                                               &count, EepromTimeoutMs)
                           : writeVendorRequest(RequestEeprom, word, EepromIndex, data + done,
                                                chunk, &count, EepromTimeoutMs);
        if (!ok) {
            catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        // A short chunk would leave bytes the device never sent, or never took.
        if (count < chunk) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short EEPROM transfer");
            return false;
        }
        done += chunk;
        if (chunk == EepromChunk) Qor_Thread::msleep(EepromPauseMs);
    }
    return true;
}

bool Qor_Parvo5::writeEeprom(uint32_t address, uint32_t length, const uint8_t* data) {
    if ((address & 1u) != 0 || static_cast<uint64_t>(address) + length > EepromSize ||
        (length != 0 && !data)) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                      "EEPROM write off the word grid or past 128 KiB");
        return false;
    }
    return pEepromTransfer(false, address, length, const_cast<uint8_t*>(data));
}

bool Qor_Parvo5::readEeprom(uint32_t address, uint32_t length, uint8_t* buffer) {
    if (length != 0 && !buffer) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return pEepromTransfer(true, address, length, buffer);
}

bool Qor_Parvo5::writeName(const uint8_t name[NameSize]) {
    return writeEeprom(_configurationAddress, NameSize, name);
}
bool Qor_Parvo5::readName(uint8_t name[NameSize]) {
    return readEeprom(_configurationAddress, NameSize, name);
}
bool Qor_Parvo5::writeDefaultMode(uint8_t mode) {
    return writeEeprom(_configurationAddress + DefaultModeOffset, 1, &mode);
}
bool Qor_Parvo5::readDefaultMode(uint8_t& mode) {
    return readEeprom(_configurationAddress + DefaultModeOffset, 1, &mode);
}
bool Qor_Parvo5::writeConfigDmxInOut(uint8_t value) {
    return writeEeprom(_configurationAddress + DmxInOutOffset, 1, &value);
}
bool Qor_Parvo5::readConfigDmxInOut(uint8_t& value) {
    return readEeprom(_configurationAddress + DmxInOutOffset, 1, &value);
}
bool Qor_Parvo5::writeSerial(uint32_t serial) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(serial), static_cast<uint8_t>(serial >> 8),
                              static_cast<uint8_t>(serial >> 16),
                              static_cast<uint8_t>(serial >> 24)};
    return writeEeprom(_configurationAddress + SerialOffset, 4, bytes);
}
bool Qor_Parvo5::readSerial(uint32_t& serial) {
    uint8_t bytes[4] = {};
    if (!readEeprom(_configurationAddress + SerialOffset, 4, bytes)) return false;
    serial = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
             static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

namespace {
bool notSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
}  // namespace

bool Qor_Parvo5::writeRawConfig(const uint8_t*, uint32_t) { return notSupported(); }
bool Qor_Parvo5::readRawConfig(uint8_t*, uint32_t) { return notSupported(); }
bool Qor_Parvo5::getRawConfiguration(std::vector<uint8_t>&) { return notSupported(); }
bool Qor_Parvo5::storeSettings(bool) { return notSupported(); }
bool Qor_Parvo5::restoreDefaultSettings(bool) { return notSupported(); }
bool Qor_Parvo5::pGetHardwareUID(uint32_t[4]) { return notSupported(); }

uint16_t Qor_Parvo5::getDeviceFirmwareVersion() const {
    return Qor_decimalToBcdFirmwareVersion(Qor_OrbDevice::getDeviceFirmwareVersion());
}

bool Qor_Parvo5::updateAllIoPort() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    State state = getState();
    for (const size_t at : {size_t(0), size_t(1)}) {
        uint32_t count = 0;
        if (!readVendorRequest(at == 0 ? RequestPortByte : RequestButtonByte, 0, 0, &state[at], 1,
                               &count, RequestTimeoutMs))
            return false;
        // Without its byte the reply would hand out the last state as a new reading.
        if (count < 1) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short port read");
            return false;
        }
        pStoreState(state);
    }
    return true;
}

Qor_DmxUniverse* Qor_Parvo5::getDmxUniverse(uint32_t index) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return Qor_OrbUsbDevice::getDmxUniverse(index);
}

void Qor_Parvo5::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    if (finalState == Qor_DeviceState_Closed || finalState == Qor_DeviceState_Error ||
        finalState == Qor_DeviceState_ErrorDisconnected)
        pStopInputThreads();
    Qor_OrbUsbDevice::pClose(finalState, error);
}

void Qor_Parvo5::pStopInputThreads() {
    const uint32_t count = getUniversesCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (auto* universe = dynamic_cast<Qor_Parvo5DmxUniverse*>(pGetDmxUniverse(index)))
            universe->stopRecevingThread();
    }
}

bool Qor_Parvo5::pLoadConfiguration() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen()) return false;
    // Without the record's address the serial, and later the name writes, would go elsewhere.
    if (!pReadConfigurationAddress(_configurationAddress)) return false;
    uint32_t serial = 0;
    if (!readSerial(serial)) return false;
    pSetSerialNumber(serial);
    pSetHwProductCode(HardwareProductCode);
    _configUpToDate = true;
    return true;
}

bool Qor_Parvo5::pSendMode(uint8_t request, Mode mode) {
    // Told as the newer-NXP base tells it, or the caller would read an earlier call's error.
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    const uint8_t zero = 0;
    if (!writeVendorRequest(request, static_cast<uint16_t>(mode), 0, &zero, 1, nullptr,
                            RequestTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    if (!isUsbStackReady()) return false;
    return Qor_OrbDmxDevice::pSetMode(mode);
}
