#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1ABase.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"

// A Belvo1A still on its transition firmware (release below 0x90, or a transfer that cannot
// tell): the plain NXP base, the record written without its last word unless the firmware
// is 5, its own link key (the secret "belvo1atransition.ecc_qf"), no RDM, and the jump onto
// the Belvo1A firmware through the bootloader. Its computed show (no NSA adapter) is
// offered from firmware 3.
class Qor_Belvo1ATransition : public Qor_Belvo1ABase<Qor_OrbMarrowNxpDevice>,
                              public Qor_UsbCsaDevice,
                              public Qor_CsaSpecificationTemplateDevice<Qor_Belvo1ATransition> {
public:
    class Qor_BelvoDmxUniverse;
    // The only firmware that stores the power-up IO mode (the record's last word).
    static constexpr uint32_t IoModeFirmware = 5;
    static constexpr uint32_t StackReadyLimitMs = 5000;

    Qor_Belvo1ATransition(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Belvo1ATransition() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Belvo1ATransition; }
    static constexpr uint32_t FirstShowFirmware = 3;
    using Qor_Belvo1ABase::getInterface;
    using Qor_Belvo1ABase::performStaticTest;
    QOR_INTERFACE_TABLE(Qor_Belvo1ATransition);
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }
    bool isGetHardwareUIDSupported() override { return getDeviceFirmwareVersion() > 4; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }

    bool writeRawConfig(const uint8_t* data, uint32_t size) override;
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    bool setDmxIoMode() override { return setMode(Mode_DmxInOut); }
    // The device has taken a command once request 0x26 answers 0; a device that keeps
    // answering busy is given StackReadyLimitMs (then 17), not polled for ever.
    bool isUsbStackReady() override;
    virtual uint32_t getStackReadyLimitMs() const { return StackReadyLimitMs; }

    void declareSettings() override;
    // The flag set: written only; otherwise written, then the device restarted.
    bool storeSettings(bool withoutRestart) override;
    bool restoreDefaultSettings(bool) override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;

    // An image of the Belvo1A firmware (0x90 and up) goes through updateFirmwareToBelvo1A.
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    // Writes the image through the bootloader, then closes this device (10, 14): the console
    // comes back as a Belvo1A. A bootloader device without interface 11 is 54.
    bool updateFirmwareToBelvo1A(Qor_FirmwareChannel channel);

    const uint8_t* getEccQf() override { return _eccQf.get(); }

protected:
    bool initialize(bool full) override;

private:
    Qor_SecretValue _eccQf{"belvo1atransition.ecc_qf", 33};
};

// The one universe: frames under the device's link.
class Qor_Belvo1ATransition::Qor_BelvoDmxUniverse
    : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
public:
    Qor_BelvoDmxUniverse(Qor_Belvo1ATransition* device, const DongleInfo& info);
    uint32_t getHwDmxBufferSize() const override { return 512; }
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
    bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override;

private:
    Qor_Belvo1ATransition* _belvo;
};
