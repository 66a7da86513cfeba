#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "OrbDevices/OrbUsb/Varn/Qor_VarnUsb.h"
#include "OrbDevices/Varn/Qor_Varn2A.h"

// The Varn 2A's USB identity.
struct Qor_Varn2AUsbTraits {
    static constexpr const char* Name = "Qor_Varn2AUsb";
    static constexpr const char* UniverseName = "Qor_Varn2AUsb::Qor_Varn2ADmxUniverse";
    static constexpr uint16_t Pid = 0x0671;
    static constexpr uint16_t BootPid = 0x0670;
    static constexpr size_t PortBytes = 3;
    static constexpr const char* BootloaderHolder = "Qor_Varn2A_BL_Firmware";
    static constexpr int64_t BootloaderDate = 1614182970;
    static constexpr uint16_t ModuleFirmware = 0;
    static constexpr uint16_t PinCodeFirmware = 0;
    static constexpr uint16_t PollingFirmware = 0;
};

// The Varn 2A over USB: the transport with its rotary switch (state byte 2).
class Qor_Varn2AUsb : public Qor_VarnUsb<Qor_Varn2A, Qor_Varn2AUsbTraits> {
public:
    using Base = Qor_VarnUsb<Qor_Varn2A, Qor_Varn2AUsbTraits>;

    Qor_Varn2AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Varn2AUsb() override;

    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    unsigned int getSliderCount() const override { return 1; }
    std::string getSliderName(unsigned int index) const override;
    unsigned int getSliderMax(unsigned int index) const override;
    bool readSliderState(unsigned int index, bool& flag, unsigned int& value) override;
};
