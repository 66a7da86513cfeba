#include <cstring>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {
constexpr uint8_t RequestLastError = 0x09;
constexpr uint8_t RequestUid = 0x23;
constexpr uint8_t RequestFirmwareDate = 0x25;
constexpr uint8_t RequestMasterVersion = 0x31;
constexpr uint8_t RequestOrbNetReady = 0x49;
constexpr uint8_t RequestCapsensNeeded = 0x55;
constexpr uint8_t RequestBootloaderVersion = 0x64;
constexpr uint8_t RequestConfiguration = 0x02;
constexpr uint32_t HighestKnownError = 197;
}  // namespace

bool Qor_OrbUsbDevice::pVendorRequest(bool in, uint8_t request, uint16_t value, uint16_t index,
                                      uint8_t* data, uint32_t length, uint32_t* transferred,
                                      uint32_t timeOutMs) {
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    size_t count = 0;
    const bool ok =
        in ? transfer->readVendorRequest(request, value, index, data, length, &count, timeOutMs)
           : transfer->writeVendorRequest(request, value, index, data, length, &count, timeOutMs);
    if (transferred) *transferred = static_cast<uint32_t>(count);
    return ok;
}

bool Qor_OrbUsbDevice::readVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                         uint8_t* data, uint32_t length, uint32_t* transferred,
                                         uint32_t timeOutMs) {
    return pVendorRequest(true, request, value, index, data, length, transferred, timeOutMs);
}

bool Qor_OrbUsbDevice::readWholeVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                              uint8_t* data, uint32_t length, uint32_t timeOutMs,
                                              const char* shortText) {
    uint32_t count = 0;
    if (!readVendorRequest(request, value, index, data, length, &count, timeOutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    if (count >= length) return true;
    QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, shortText);
    return false;
}

bool Qor_OrbUsbDevice::writeVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                          const uint8_t* data, uint32_t length,
                                          uint32_t* transferred, uint32_t timeOutMs) {
    return pVendorRequest(false, request, value, index, const_cast<uint8_t*>(data), length,
                          transferred, timeOutMs);
}

bool Qor_OrbUsbDevice::pMasterVersionRequest(uint32_t& answer, uint32_t* transferred) {
    const uint32_t version = Qor_Qorstack::getBackEndVersionNumber();
    answer = 0;
    return readVendorRequest(RequestMasterVersion, version & 0xFFFF, version >> 16,
                             reinterpret_cast<uint8_t*>(&answer), sizeof answer, transferred,
                             RequestTimeoutMs);
}

bool Qor_OrbUsbDevice::readLastDeviceError(Qor_ErrorCode& code) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    code = Qor_Error_NotSet;
    if (!Qor_Device::isCommunicationOpen()) return false;
    uint32_t value = 0;
    uint32_t count = 0;
    // The query's own failure must not replace the error being examined.
    const Qor_ErrorCode saved = Qor_Object::getLastError();
    const bool ok = readVendorRequest(RequestLastError, 0, 0, reinterpret_cast<uint8_t*>(&value),
                                      sizeof value, &count, RequestTimeoutMs);
    Qor_Object::setErrorD(saved, std::string());
    if (!ok || count < sizeof value) return false;
    code = static_cast<Qor_ErrorCode>(value > HighestKnownError ? 1 : value);
    return true;
}

bool Qor_OrbUsbDevice::checkMasterVersion(bool& accepted) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    uint32_t answer = 0;
    uint32_t count = 0;
    if (!pMasterVersionRequest(answer, &count)) {
        accepted = false;
        return false;
    }
    // Part of the word would be another answer: none is no verdict on the version.
    if (count < sizeof answer) {
        accepted = false;
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short version answer");
        return false;
    }
    if (!isUsbStackReady()) return false;
    accepted = answer != 0;
    return true;
}

bool Qor_OrbUsbDevice::sendMasterVersion() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!isDeviceSideBackwardCompatibilitySupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    uint32_t answer = 0;
    if (!pMasterVersionRequest(answer)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return isUsbStackReady();
}

uint64_t Qor_OrbUsbDevice::getDeviceFirmwareDate() const {
    auto* self = const_cast<Qor_OrbUsbDevice*>(this);
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*self));
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return 0;
    }
    if (!getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return 0;
    }
    uint64_t date = 0;
    uint32_t count = 0;
    if (self->readVendorRequest(RequestFirmwareDate, 0, 0, reinterpret_cast<uint8_t*>(&date),
                                sizeof date, &count, RequestTimeoutMs)) {
        if (count >= sizeof date) return date;
        // Part of the word would be another date.
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short firmware date");
        return 0;
    }
    // A firmware that does not know the request stalls it.
    if (Qor_Object::getLastError() != Qor_Error_Qor_InternalUsbPipeError)
        self->catchUsbError(Qor_Error_NotSet, false);
    return 0;
}

bool Qor_OrbUsbDevice::pGetHardwareUID(uint32_t words[4]) {
    if (!Qor_Device::isCommunicationOpen()) return false;
    uint8_t bytes[16] = {};
    uint32_t count = 0;
    if (!readVendorRequest(RequestUid, 0, 0, bytes, sizeof bytes, &count, RequestTimeoutMs)) {
        pCatchQueryError();
        return false;
    }
    // Words the device did not send would be part of another identifier.
    if (count < sizeof bytes) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short hardware identifier");
        return false;
    }
    std::memcpy(words, bytes, sizeof bytes);
    return true;
}

bool Qor_OrbUsbDevice::getComponentUID(std::vector<uint32_t>& words, ComponentUid component) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    uint8_t bytes[256] = {};
    uint32_t count = 0;
    if (!readVendorRequest(RequestUid, 0, static_cast<uint16_t>(component), bytes, sizeof bytes,
                           &count, RequestTimeoutMs)) {
        pCatchQueryError();
        return false;
    }
    if (count > sizeof bytes) count = sizeof bytes;
    for (uint32_t offset = 0; offset + 4 <= count; offset += 4) {
        uint32_t word;
        std::memcpy(&word, bytes + offset, 4);
        words.push_back(word);
    }
    return true;
}

bool Qor_OrbUsbDevice::needUpdateCapsens() {
    if (!Qor_Device::isCommunicationOpen()) return false;
    uint8_t answer = 0;
    uint32_t count = 0;
    if (!readVendorRequest(RequestCapsensNeeded, 0, 0, &answer, 1, &count, RequestTimeoutMs)) {
        pCatchQueryError();
        return false;
    }
    if (count < 1) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short capsens answer");
        return false;
    }
    return answer == 2;
}

bool Qor_OrbUsbDevice::pIsOrbNetReady(bool& ready) {
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (!getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    uint8_t answer = 0;
    if (!readVendorRequest(RequestOrbNetReady, 0, 0, &answer, 1, nullptr, RequestTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    ready = answer == 0xFF;
    return true;
}

bool Qor_OrbUsbDevice::pWaitOrbNetReady(uint32_t timeoutMs) {
    Qor_HighResolutionTimer timer;
    bool ready = false;
    for (;;) {
        const bool ok = pIsOrbNetReady(ready);
        if (ok && ready) return true;
        if (!ok && Qor_Object::getLastError() != Qor_Error_TryAgain) return false;
        // A device that keeps answering "not ready" is given up on too.
        if (timer.getElapsedMilliSeconds() >= timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        Qor_Thread::msleep(100);
    }
}

bool Qor_OrbUsbDevice::getDeviceBootloaderVersion(uint16_t& version) {
    if (!canUpdateBootloader()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(true, false)) return false;
    version = 0;
    uint16_t read = 0;
    uint32_t count = 0;
    if (readVendorRequest(RequestBootloaderVersion, 0, 0, reinterpret_cast<uint8_t*>(&read),
                          sizeof read, &count, RequestTimeoutMs)) {
        // One byte of the word would be another version.
        if (count < sizeof read) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short bootloader version");
            return false;
        }
        version = read;
        return true;
    }
    const Qor_ErrorCode code = Qor_Object::getLastError();
    if (code == Qor_Error_Qor_InternalUsbError || code == Qor_Error_Qor_InternalUsbPipeError)
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_OrbUsbDevice::writeCEP(uint8_t request, uint16_t index, uint32_t length,
                                const uint8_t* data, uint32_t timeOutMs) {
    if (!Qor_Device::isCommunicationOpen()) return false;
    return writeVendorRequest(request, 0, index, data, length, nullptr, timeOutMs);
}

bool Qor_OrbUsbDevice::readCEP(uint8_t request, uint16_t index, uint32_t length, uint8_t* data,
                               uint32_t timeOutMs) {
    if (!Qor_Device::isCommunicationOpen()) return false;
    return readVendorRequest(request, 0, index, data, length, nullptr, timeOutMs);
}

bool Qor_OrbUsbDevice::readCEP_by64(uint8_t request, uint16_t index, uint32_t length,
                                    uint8_t* buffer) {
    if (!pIsCommunicationOpen()) return false;
    const uint32_t blocks = length / 64;
    const uint32_t rest = length % 64;
    for (uint32_t block = 0; block <= blocks; ++block) {
        const uint32_t size = block < blocks ? 64 : rest;
        if (size == 0) break;
        uint32_t count = 0;
        if (!readVendorRequest(request, static_cast<uint16_t>(block), index, buffer + 64 * block,
                               size, &count, RequestTimeoutMs))
            return false;
        if (count < size) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, std::string());
            return false;
        }
    }
    return true;
}

bool Qor_OrbUsbDevice::writeRawConfig(const uint8_t* data, uint32_t size) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    const bool ok = writeCEP(RequestConfiguration, 0, size, data, RequestTimeoutMs);
    if (!ok && Qor_Object::getLastError() == Qor_Error_Qor_InternalUsbPipeError) {
        Qor_ErrorCode deviceCode = Qor_Error_NoError;
        // The device's own reason replaces the pipe error.
        if (readLastDeviceError(deviceCode) && deviceCode != Qor_Error_NoError)
            QOR_SET_ERROR(deviceCode, std::string());
    }
    if (!isUsbStackReady()) return false;
    return ok;
}

bool Qor_OrbUsbDevice::readRawConfig(uint8_t* data, uint32_t size) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    uint32_t count = 0;
    if (!readVendorRequest(RequestConfiguration, 0, 0, data, size, &count, RequestTimeoutMs))
        return false;
    // The fields after a short read were never sent, and the next store would write them back.
    if (count < size) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short configuration record");
        return false;
    }
    return true;
}
