#pragma once

#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"

// USB base of the newer device generations: after every command the host waits until
// the device says its USB stack is ready again, and the hardware UID has its own
// error rules.
class Qor_OrbUsbZuvDevice : public Qor_OrbMarrowNxpDevice {
public:
    // The stack-ready poll gives up after this long without a ready answer (17).
    static constexpr uint32_t StackReadyLimitMs = 5000;

    Qor_OrbUsbZuvDevice(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_OrbUsbZuvDevice() override;

    bool isUsbStackReady() override;
    virtual uint32_t getStackReadyLimitMs() const { return StackReadyLimitMs; }
    bool getHardwareUID(uint32_t words[4]) override;
};
