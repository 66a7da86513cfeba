#pragma once

#include <cstdint>

#include "OrbDevices/Qor_OrbRtc.h"

class Qor_OrbUsbDevice;

// The clock of the maker's USB devices: the time itself with one vendor request (0x07,
// eight bytes both ways), the rest kept in the device's settings. The year travels as a
// signed offset from 2000, so only 1872 to 2127 can be written (23 otherwise) rather than
// a year that would read back as another.
class Qor_UsbRtc : public virtual Qor_Object, public virtual Qor_OrbRtc {
public:
    static constexpr uint8_t RequestClock = 0x07;
    static constexpr uint16_t FirstYear = 1872;
    static constexpr uint16_t LastYear = 2127;

    explicit Qor_UsbRtc(Qor_OrbUsbDevice* device);
    ~Qor_UsbRtc() override;

    bool getRtc(RtcData& data) override;
    bool setRtc(const RtcData& data) override;
    bool isGetSetRtcAvailable() override { return true; }

private:
    Qor_OrbUsbDevice* _usbDevice;
};
