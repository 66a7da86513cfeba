#include "OrbDevices/OrbUsb/Services/Qor_UsbRtc.h"

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr uint32_t RequestTimeoutMs = 5000;
constexpr int BaseYear = 2000;
}  // namespace

Qor_UsbRtc::Qor_UsbRtc(Qor_OrbUsbDevice* device)
    : Qor_Object("Qor_UsbRtc"), Qor_OrbRtc(device), _usbDevice(device) {}

Qor_UsbRtc::~Qor_UsbRtc() = default;

bool Qor_UsbRtc::getRtc(RtcData& data) {
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->isCommunicationOpen()) return false;
    uint8_t bytes[8] = {};
    uint32_t count = 0;
    const bool read = _usbDevice->readVendorRequest(RequestClock, 0, 0, bytes, sizeof bytes, &count,
                                                    RequestTimeoutMs);
    // The fields of a short record were never sent: no time is taken from it.
    const bool ok = read && count >= sizeof bytes;
    if (read && !ok) QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short clock record");
    if (ok) {
        data.seconds = bytes[0];
        data.minutes = bytes[1];
        data.hours = bytes[2];
        data.dayOfMonth = bytes[3];
        data.weekDay = bytes[4];
        data.month = bytes[5];
        data.year = static_cast<uint16_t>(BaseYear + static_cast<int8_t>(bytes[6]));
    } else if (!read) {
        _usbDevice->catchUsbError(Qor_Error_NotSet, false);
    }
    data.dayOfYear = 0;
    return ok;
}

bool Qor_UsbRtc::setRtc(const RtcData& data) {
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->isCommunicationOpen()) return false;
    if (data.year < FirstYear || data.year > LastYear) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "the clock keeps the years 1872 to 2127");
        return false;
    }
    const uint8_t bytes[8] = {data.seconds,
                              data.minutes,
                              data.hours,
                              data.dayOfMonth,
                              data.weekDay,
                              data.month,
                              static_cast<uint8_t>(static_cast<int>(data.year) - BaseYear),
                              0};
    if (_usbDevice->writeVendorRequest(RequestClock, 0, 0, bytes, sizeof bytes, nullptr,
                                       RequestTimeoutMs))
        return true;
    _usbDevice->catchUsbError(Qor_Error_NotSet, false);
    return false;
}
