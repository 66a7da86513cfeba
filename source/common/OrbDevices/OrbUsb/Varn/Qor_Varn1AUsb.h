#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Dali/Qor_DaliOut.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbDali.h"
#include "OrbDevices/OrbUsb/Varn/Qor_VarnUsb.h"
#include "OrbDevices/Varn/Qor_Varn1A.h"

// The Varn 1A's USB identity.
struct Qor_Varn1AUsbTraits {
    static constexpr const char* Name = "Qor_Varn1AUsb";
    static constexpr const char* UniverseName = "Qor_Varn1AUsb::Qor_Varn1ADmxUniverse";
    static constexpr uint16_t Pid = 0x0631;
    static constexpr uint16_t BootPid = 0x0630;
    static constexpr size_t PortBytes = 2;
    static constexpr const char* BootloaderHolder = "Qor_Varn1A_BL_Firmware";
    static constexpr int64_t BootloaderDate = 1613638750;
    static constexpr uint16_t ModuleFirmware = 0x0100;
    static constexpr uint16_t PinCodeFirmware = 0x0200;
    static constexpr uint16_t PollingFirmware = 0x0100;
};

// The Varn 1A over USB: the transport with its relays, its screen test and its DALI lines.
class Qor_Varn1AUsb : public Qor_VarnUsb<Qor_Varn1A, Qor_Varn1AUsbTraits>, public Qor_OrbUsbDali {
public:
    using Base = Qor_VarnUsb<Qor_Varn1A, Qor_Varn1AUsbTraits>;
    using Base::getInterface;
    using Base::performStaticTest;

    Qor_Varn1AUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Varn1AUsb() override;

    // The factory's builder, registered under the application product id.
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    bool isScreenTestSupported() override { return true; }
    size_t getOutputCount() override;
    std::vector<OutputDescription> getOutputDescriptionVector() const override {
        return Qor_Varn1A::outputDescription;
    }
    uint8_t getDalioutCount() override { return Qor_Varn1A::DaliLineCount; }
    Qor_DaliOut* getDalioutUniverse(uint32_t index) override;

protected:
    Qor_Interface* pDali() override { return static_cast<Qor_DaliInterface*>(this); }
    void pOpenedFully() override;
    void pClosing() override { _daliLines.clear(); }

private:
    std::vector<std::unique_ptr<Qor_DaliOut>> _daliLines;
};
