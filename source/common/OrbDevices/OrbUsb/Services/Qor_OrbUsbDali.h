#pragma once

#include <cstdint>

#include "Dali/Qor_Dali.h"
#include "OrbDevices/OrbUsb/Packets/Qor_HsUsbReplyRecord.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbHsUsbZuvDevice;

// The DALI lines of a high-speed USB device: one enciphered DALI packet per forward
// frame, answered by one DALI packet that the device's dispatch hands to daliReceiver.
// A model with DALI lines derives from it and supplies them.
class Qor_OrbUsbDali : public virtual Qor_Object, public Qor_Dali, public Qor_OrbUsbConstantes {
public:
    static constexpr uint32_t AnswerTimeoutMs = 5000;
    static constexpr uint8_t RequestLed = 0x56;

    // The device is not owned.
    explicit Qor_OrbUsbDali(Qor_OrbHsUsbZuvDevice* device);
    ~Qor_OrbUsbDali() override;

    // The device mutex is taken before the reply mutex, as every other sender does, so
    // a DALI frame and a drive request cannot each hold what the other waits for.
    bool sendAndGetToDevice(uint16_t line, uint8_t deviceType, uint16_t frame,
                            uint8_t& answer) override;
    bool sendLedToggle(bool on) override;
    void daliReceiver(uint16_t answer, uint8_t line, uint32_t status) override;

private:
    Qor_OrbHsUsbZuvDevice* _daliDevice;
    Qor_HsUsbReplyRecord _record;
    uint8_t _answer = 0;
    uint8_t _line = 0;
    uint32_t _status = 0;
};
