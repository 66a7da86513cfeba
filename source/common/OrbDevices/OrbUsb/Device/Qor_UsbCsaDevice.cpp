#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"

#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_Types.h"

namespace {
constexpr uint32_t RequestTimeoutMs = 5000;
constexpr uint16_t IndexMemorySize = 4;
constexpr uint32_t SizeAddress = 4;
constexpr uint32_t MaxControlLength = 0xFFFF;
}  // namespace

Qor_UsbCsaDevice::Qor_UsbCsaDevice(Qor_OrbUsbDevice* device)
    : Qor_Object("Qor_UsbCsaDevice"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(device),
      _usbDevice(device) {}

Qor_UsbCsaDevice::~Qor_UsbCsaDevice() = default;

bool Qor_UsbCsaDevice::pShowRequest(bool in, uint32_t address, uint8_t* data, uint32_t length,
                                    uint32_t* transferred) {
    const auto value = static_cast<uint16_t>(address & 0xFFFF);
    const auto index = static_cast<uint16_t>(address >> 16);
    return in ? _usbDevice->readVendorRequest(RequestShow, value, index, data, length, transferred,
                                              RequestTimeoutMs)
              : _usbDevice->writeVendorRequest(RequestShow, value, index, data, length, transferred,
                                               RequestTimeoutMs);
}

bool Qor_UsbCsaDevice::pReadShow(uint32_t address, uint8_t* data, uint32_t length) {
    uint32_t count = 0;
    if (!pShowRequest(true, address, data, length, &count)) {
        _usbDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // The bytes after a short read are not the show's.
    if (count < length) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short show read");
        return false;
    }
    return true;
}

bool Qor_UsbCsaDevice::writeBinaryShow(const std::vector<unsigned char>& image) {
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (_usbDevice->getMode() != Qor_OrbDevice::Mode_DmxInOut) {
        QOR_SET_ERROR(Qor_Error_OperationNotPermitted, std::string());
        return false;
    }
    if (image.size() > MaxShowBytes) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return writeFlashShow(static_cast<uint32_t>(image.size()), image.data());
}

bool Qor_UsbCsaDevice::pWriteOnce(uint32_t size, const uint8_t* bytes) {
    if (size != 0) noteShowMemoryReached();
    const uint32_t blocks = size / WriteBlock;
    const Qor_WString text(L"Writing Flash");
    for (uint32_t i = 0; i < blocks; ++i) {
        emitWritingProgress(_usbDevice, i, blocks, text);
        const uint32_t address = WriteBlock * i;
        if (!pShowRequest(false, address, const_cast<uint8_t*>(bytes + address), WriteBlock)) {
            getClassErrorStream()
                << "[Qor_UsbCsaDevice::writeFlashShow] Write Show Failled at offset " << address
                << std::endl;
            return false;
        }
    }
    emitWritingProgress(_usbDevice, blocks, blocks, text);
    const uint32_t rest = size % WriteBlock;
    if (rest == 0) return true;
    uint8_t last[WriteBlock] = {};
    const uint32_t address = WriteBlock * blocks;
    std::memcpy(last, bytes + address, rest);
    if (pShowRequest(false, address, last, WriteBlock)) return true;
    getClassErrorStream()
        << "[Qor_UsbCsaDevice::writeFlashShow] Write Show Failled for last chunk, at offset "
        << address << std::endl;
    return false;
}

bool Qor_UsbCsaDevice::writeFlashShow(uint32_t size, const uint8_t* bytes) {
    if (!_usbDevice->checkAll(false, false)) return false;
    for (int attempt = 1;; ++attempt) {
        const bool ok = pWriteOnce(size, bytes);
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (!_usbDevice->isUsbStackReady()) {
            _usbDevice->catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        if (ok || attempt >= WriteAttempts) return ok;
        if (error != Qor_Error_Qor_TimeOut && error != Qor_Error_Qor_InternalUsbPipeError) {
            _usbDevice->catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        Qor_Thread::msleep(RetryPauseMs, false);
    }
}

bool Qor_UsbCsaDevice::readFlashShow(uint32_t size, uint8_t* buffer) {
    if (!_usbDevice->checkAll(false, false)) return false;
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    const uint32_t blocks = size / ReadBlock;
    const Qor_WString text(L"Reading Flash");
    for (uint32_t i = 0; i < blocks; ++i) {
        emitReadingProgress(_usbDevice, i, blocks, text);
        if (!pReadShow(ReadBlock * i, buffer + ReadBlock * i, ReadBlock)) return false;
    }
    emitReadingProgress(_usbDevice, blocks, blocks, text);
    const uint32_t rest = size % ReadBlock;
    return rest == 0 || pReadShow(ReadBlock * blocks, buffer + ReadBlock * blocks, rest);
}

bool Qor_UsbCsaDevice::readBinaryShow(std::vector<unsigned char>& image) {
    const int32_t version = getShowVersionIntoDevice();
    if (version != 258 && version != 259) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                      "This show version is currently not supported by this software");
        return false;
    }
    if (!_usbDevice->checkAll(false, false)) return false;
    uint32_t size = 0;
    if (version == 258) {
        uint8_t kib = 0;
        if (!pReadShow(SizeAddress, &kib, 1)) return false;
        size = (static_cast<uint32_t>(kib) + 1) * 1024;
    } else {
        uint8_t bytes[4] = {};
        if (!pReadShow(SizeAddress, bytes, sizeof bytes)) return false;
        size = endianToUint32(bytes[0], bytes[1], bytes[2], bytes[3], Qor_LittleEndian);
        if (size > getHwMemorySize() || size > MaxShowBytes) {
            QOR_SET_ERROR(Qor_Error_UnknownError, "Show seems corrupted");
            return false;
        }
    }
    image.assign(size, 0);
    return readFlashShow(size, image.data());
}

bool Qor_UsbCsaDevice::readBinaryShow(uint64_t address, void* buffer, size_t length) {
    if (!_usbDevice->checkAll(false, false)) return false;
    if (length > MaxControlLength || address > 0xFFFFFFFFu) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    uint32_t count = 0;
    if (!pShowRequest(true, static_cast<uint32_t>(address), static_cast<uint8_t*>(buffer),
                      static_cast<uint32_t>(length), &count))
        return false;
    if (count < length) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short show read");
        return false;
    }
    return true;
}

uint64_t Qor_UsbCsaDevice::getHwMemorySize() {
    if (!_usbDevice->checkAll(false, false)) return 0;
    uint32_t size = 0;
    uint32_t count = 0;
    if (!_usbDevice->readVendorRequest(RequestMemory, 0, IndexMemorySize,
                                       reinterpret_cast<uint8_t*>(&size), sizeof size, &count,
                                       RequestTimeoutMs)) {
        _usbDevice->catchUsbError(Qor_Error_NotSet, false);
        return 0;
    }
    // Part of the word would be another size.
    if (count < sizeof size) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short memory size");
        return 0;
    }
    return size;
}
