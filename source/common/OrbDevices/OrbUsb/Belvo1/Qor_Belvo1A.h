#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1ABase.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

// The Belvo1A console over USB (release 0x90 and up): one universe enciphered under the
// ECC stream link (the device's public key is the secret "belvo1a.ecc_qf"), RDM from
// firmware 1.00, and one computed show of up to 8 KiB, NSA shows included.
class Qor_Belvo1A : public Qor_Belvo1ABase<Qor_OrbUsbZuvDevice>,
                    public Qor_UsbCsaDevice,
                    public Qor_CsaSpecificationTemplateForZuv<Qor_Belvo1A> {
public:
    class Qor_BelvoDmxUniverse;
    static constexpr uint32_t RdmFirmware = 0x0100;

    Qor_Belvo1A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Belvo1A() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Belvo1A; }
    using Qor_Belvo1ABase::getInterface;
    using Qor_Belvo1ABase::performStaticTest;
    QOR_INTERFACE_TABLE(Qor_Belvo1A);
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }
    Qor_NsaInterface* getNsaInterface() { return &_nsa; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    void declareSettings() override;
    bool storeSettings(bool) override;
    bool restoreDefaultSettings(bool) override;
    // Only an image of this model's own firmware (0x90 and up) is written: 19 otherwise.
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    bool isModuleVersionSupported(uint8_t module) const override {
        return module == 0 && getDeviceFirmwareVersion() > 0x00FF;
    }
    // Null with the secret's error when the key is not provisioned.
    const uint8_t* getEccQf() override { return _eccQf.get(); }

protected:
    bool initialize(bool full) override;

private:
    Qor_SecretValue _eccQf{"belvo1a.ecc_qf", 33};
    Qor_NsaInterfaceForCsaDevices _nsa;
};

// The console's one universe: its frames go out under the device's link.
class Qor_Belvo1A::Qor_BelvoDmxUniverse
    : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
public:
    Qor_BelvoDmxUniverse(Qor_Belvo1A* device, const DongleInfo& info);
    uint32_t getHwDmxBufferSize() const override { return 512; }
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
    bool isIoModeSupported(Qor_IoMode mode) const override;
    bool isDmxSelfTestSupported() override { return _belvo->getDeviceFirmwareVersion() > 0x00FF; }
    bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override;

private:
    Qor_Belvo1A* _belvo;
};
