#include <cstring>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_WString.h"

namespace {
constexpr uint8_t RequestCapsens = 0x46;
constexpr uint8_t RequestBootloaderKey = 0x62;
constexpr uint8_t RequestBootloaderBlock = 0x63;
constexpr uint32_t BootloaderBlockSize = 256;
constexpr uint32_t CapsensChunkSize = 64;
constexpr uint32_t CapsensLongTimeoutMs = 50000;
}  // namespace

bool Qor_OrbUsbDevice::updateFirmware(Qor_FirmwareChannel channel) {
    setEmitStateChange(false);
    struct EmitAgain {
        Qor_Device* device;
        ~EmitAgain() { device->setEmitStateChange(true); }
    } emitAgain{this};
    if (channel < Qor_FirmwareChannel_Stable || channel > Qor_FirmwareChannel_OldKeys) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    emitFirmwareUpdatingProgress(this, 0, 0, Qor_WString(L"Enter in Bootloader"));
    Qor_Device* bootloader = enterBootloaderModeAndGetDevice(false);
    if (!bootloader) return false;
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    Qor_BootloaderInterface* flash = pOpenBootloader(bootloader);
    if (!flash) return false;
    CallBackOnProgressReroute reroute(this);
    flash->addCallBackOnProgress(&reroute);
    if (!flash->updateFirmware(channel)) {
        flash->removeCallBackOnProgress(&reroute);
        pDropBootloader(bootloader);
        return false;
    }
    emitFirmwareUpdatingProgress(
        this, 0, 0, Qor_WString(L"Waiting for device to be restarted in normal mode."));
    flash->removeCallBackOnProgress(&reroute);
    if (!flash->exitBootloaderModeAndSynchronizeDevice(false, this)) {
        pDropBootloader(bootloader);
        return false;
    }
    Qor_Device::DeleteDeviceAndNull(bootloader);
    if (const auto transfer = getUsbTransfert()) transfer->setEmitHotPlugEvent(true);
    updateCompatibilityMode(true);
    return true;
}

bool Qor_OrbUsbDevice::pDeviceErrorAfterPipeError() {
    const Qor_ErrorCode code = Qor_Object::getLastError();
    if (code != Qor_Error_Qor_InternalUsbPipeError && code != Qor_Error_System_GenFailure)
        return false;
    Qor_ErrorCode deviceCode = Qor_Error_NoError;
    // A device with no error of its own leaves the pipe error: the update still failed.
    if (readLastDeviceError(deviceCode) && deviceCode != Qor_Error_NoError)
        QOR_SET_ERROR(deviceCode, std::string());
    return false;
}

bool Qor_OrbUsbDevice::updateBootloader() {
    if (!canUpdateBootloader()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(true, false)) return false;
    const uint32_t size = getLibraryBootloaderSize();
    const uint8_t* image = getLibraryBootloaderData();
    if (size % BootloaderBlockSize != 0 || (size && !image)) {
        QOR_ERROR_LINE(this, "[Qor_OrbUsbDevice::updateBootloader] error in Bootloader file");
        return false;
    }
    if (!getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    const uint8_t* key = getLibraryBootloaderKey();
    if (!key) return false;
    if (!writeVendorRequest(RequestBootloaderKey, 0, 0, key, BootloaderKeyBlockSize, nullptr,
                            RequestTimeoutMs))
        return pDeviceErrorAfterPipeError();
    const uint32_t blocks = size / BootloaderBlockSize;
    for (uint32_t block = 0; block < blocks; ++block) {
        emitFirmwareUpdatingProgress(this, block, blocks, Qor_WString(L"Writing Bootloader"));
        const uint32_t offset = block * BootloaderBlockSize;
        if (!writeVendorRequest(RequestBootloaderBlock, static_cast<uint16_t>(offset & 0xFFFF),
                                static_cast<uint16_t>(offset >> 16), image + offset,
                                BootloaderBlockSize, nullptr, RequestTimeoutMs))
            return pDeviceErrorAfterPipeError();
    }
    return true;
}

bool Qor_OrbUsbDevice::pCapsensStep(uint16_t index, const uint8_t* data, uint32_t length,
                                    uint32_t timeoutMs) {
    if (!writeVendorRequest(RequestCapsens, 0, index, data, length, nullptr, timeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return isUsbStackReady();
}

bool Qor_OrbUsbDevice::updateCapsensFirmware() {
    const CapsensFirmware firmware = getCapsensFirmware();
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    const uint32_t header[3] = {firmware.imageSize, firmware.securitySize, firmware.checksumSize};
    if (!pCapsensStep(0, reinterpret_cast<const uint8_t*>(header), sizeof header,
                      CapsensLongTimeoutMs))
        return false;
    const uint32_t chunks = firmware.imageSize / CapsensChunkSize;
    const uint32_t rest = firmware.imageSize % CapsensChunkSize;
    const uint32_t total = chunks + 2;
    for (uint32_t chunk = 0; chunk < chunks; ++chunk) {
        emitFirmwareUpdatingProgress(this, chunk, total,
                                     Qor_WString(L"Updating Capsens Firmware ..."));
        if (!writeVendorRequest(RequestCapsens, 0, 1, firmware.image + chunk * CapsensChunkSize,
                                CapsensChunkSize, nullptr, RequestTimeoutMs)) {
            catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        Qor_Thread::msleep(100);
        if (!isUsbStackReady()) return false;
    }
    if (rest) {
        uint8_t padded[CapsensChunkSize] = {};
        std::memcpy(padded, firmware.image + chunks * CapsensChunkSize, rest);
        if (!pCapsensStep(1, padded, CapsensChunkSize, CapsensLongTimeoutMs)) return false;
    }
    emitFirmwareUpdatingProgress(this, chunks, total, Qor_WString(L"Configuring Capsens Security"));
    if (!pCapsensStep(2, firmware.security, firmware.securitySize, RequestTimeoutMs)) return false;
    emitFirmwareUpdatingProgress(this, chunks + 1, total,
                                 Qor_WString(L"Checking Capsens Checksum"));
    if (!pCapsensStep(3, firmware.checksum, firmware.checksumSize, CapsensLongTimeoutMs))
        return false;
    uint8_t result = 0;
    if (!readWholeVendorRequest(RequestCapsens, 0, 4, &result, 1, CapsensLongTimeoutMs, "")) {
        return false;
    }
    if (result != 0) {
        QOR_SET_ERROR(static_cast<Qor_ErrorCode>(result), std::string());
        return false;
    }
    emitFirmwareUpdatingProgress(this, total, total, Qor_WString(L"Update CapSens DONE"));
    return true;
}
