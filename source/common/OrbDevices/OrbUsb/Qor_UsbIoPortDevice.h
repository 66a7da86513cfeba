#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Qor_OrbUsbDevice.h"
#include "Qor_IoPortStateDevice.h"

// The port interface of a USB device that reports N state bytes (high-speed packets of type
// 10 on its bulk IN) and takes its panel outputs with vendor request 0x08.
template <size_t N>
class Qor_UsbIoPortDevice : public Qor_IoPortStateDevice<N> {
public:
    static constexpr uint8_t RequestOutput = 0x08;

    explicit Qor_UsbIoPortDevice(Qor_OrbUsbDevice* device) : _usbIoDevice(device) {}

    // Under the device mutex; at most one control transfer of data.
    bool sendOutputValue(const std::vector<uint8_t>& values) override {
        if (values.size() > 0xFFFF) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*_usbIoDevice));
        if (!_usbIoDevice->checkAll(false, false)) return false;
        if (!_usbIoDevice->writeVendorRequest(RequestOutput, 0, 0, values.data(),
                                              static_cast<uint32_t>(values.size()), nullptr,
                                              Qor_OrbUsbDevice::RequestTimeoutMs)) {
            _usbIoDevice->catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        return true;
    }

private:
    Qor_OrbUsbDevice* _usbIoDevice;
};
