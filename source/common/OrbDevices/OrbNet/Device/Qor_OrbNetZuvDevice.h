#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Runtime/Qor_WString.h"

class Qor_UsbTranfertOverOrbNet;
class Qor_UsbTransfert;

// Network base of the current families (Parvo 10, Parvo 11 A/B/D, Varn 1A and 2A): an
// OrbNet device with a USB transfer tunnelled over its command channel, the device's
// own name read through it at every open, and the family's product-code rule.
class Qor_OrbNetZuvDevice : public Qor_OrbNetDevice {
public:
    static constexpr uint8_t NameRequest = 0x41;
    static constexpr size_t NameLength = 64;

    Qor_OrbNetZuvDevice(const Qor_HostAddress& address, const Qor_HostAddress& mask, uint16_t port,
                        Qor_OrbNetBus* bus);
    Qor_OrbNetZuvDevice(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                        Qor_OrbNetBus* bus);
    Qor_OrbNetZuvDevice(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus);
    ~Qor_OrbNetZuvDevice() override;

    bool initialize(bool full) override;
    // The tunnel, as the USB transfer the OrbUsb classes speak through.
    std::shared_ptr<Qor_UsbTransfert> getZuvUsbTransfert() const;
    Qor_WString getDeviceName() override;
    std::string getName() const override;
    void setName(const std::string& name) override;
    Qor_ProductCode getProductCode() const override;
    bool getHardwareUID(uint32_t words[4]) override { return Qor_OrbDevice::getHardwareUID(words); }
    void catchCommnunicationError(Qor_ErrorCode code, bool) override { catchNetworkError(code); }
    bool isCommunicationStackReady() override { return true; }
    // The product-code rule on a raw code: bit 31 marks a code of this family.
    static Qor_ProductCode productCodeOf(uint32_t rawCode);

protected:
    // Reads the device's name through the tunnel; false when the transfer failed.
    bool pReadDeviceName();

private:
    std::shared_ptr<Qor_UsbTranfertOverOrbNet> _usb;
    Qor_WString _deviceName;
};
