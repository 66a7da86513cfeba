#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbCloud.h"

#include <cstring>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr uint32_t RequestTimeoutMs = 5000;
}  // namespace

Qor_OrbUsbCloud::Qor_OrbUsbCloud(Qor_OrbUsbDevice* device)
    : Qor_Object("Qor_OrbUsbCloud"), _usbDevice(device) {}

Qor_OrbUsbCloud::~Qor_OrbUsbCloud() = default;

bool Qor_OrbUsbCloud::pReady(bool findMe) {
    if (findMe ? !isFindMeQuerySupported() : !isCloudPinCodeSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                      findMe ? "Please call isFindMeQuerySupported() to check if the "
                               "functionality is supported or not"
                             : "Please call isCloudPinCodeSupported() to check if the "
                               "functionality is supported or not");
        return false;
    }
    return true;
}

bool Qor_OrbUsbCloud::pRead(uint8_t request, uint16_t index, void* data, uint32_t length) {
    // Every answer of the cloud requests fits in 8 bytes.
    uint8_t reply[8] = {};
    if (length > sizeof reply) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "cloud answers are 8 bytes at most");
        return false;
    }
    uint32_t count = 0;
    if (!_usbDevice->readVendorRequest(request, 0, index, reply, length, &count,
                                       RequestTimeoutMs)) {
        _usbDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // The bytes the device did not send would read as a status 0 (success) or part of a value.
    if (count < length) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short cloud answer");
        return false;
    }
    std::memcpy(data, reply, length);
    return true;
}

bool Qor_OrbUsbCloud::pStatus(uint8_t request, uint16_t index, uint32_t length) {
    uint8_t reply[8] = {};
    if (!pRead(request, index, reply, length)) return false;
    const uint32_t status =
        static_cast<uint32_t>(reply[0]) | (static_cast<uint32_t>(reply[1]) << 8) |
        (static_cast<uint32_t>(reply[2]) << 16) | (static_cast<uint32_t>(reply[3]) << 24);
    if (status == 0) return true;
    Qor_SetErrorFromStatus(status);
    return false;
}

bool Qor_OrbUsbCloud::sendFindMeUpdate() {
    if (!pReady(true)) return false;
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    return pStatus(RequestFindMe, 0, 4);
}

bool Qor_OrbUsbCloud::queryLastFindMeUpdateStamp(uint64_t& stamp) {
    if (!pReady(true)) return false;
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    if (!pStatus(RequestFindMe, 1, 8)) return false;
    return pRead(RequestFindMe, 2, &stamp, sizeof stamp);
}

bool Qor_OrbUsbCloud::cloudGeneratePinCode() {
    if (!pReady(false)) return false;
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    return pStatus(RequestPinCode, 0, 4);
}

bool Qor_OrbUsbCloud::cloudGetPinCode(uint16_t& pinCode, uint64_t& stamp) {
    if (!pReady(false)) return false;
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    return pRead(RequestPinCode, 1, &pinCode, sizeof pinCode) &&
           pRead(RequestPinCode, 2, &stamp, sizeof stamp);
}
