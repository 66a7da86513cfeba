#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbDhRsaCryptography.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbRecordModel.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9C_Firmware.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "Runtime/Qor_StaticTest.h"

// The Parvo 9C: one universe (input, output, RDM) enciphered under the DH-RSA link keyed at
// every full open from the provisioned modulus "parvo9c.rsa_n"; no settings of its own. Its
// record has the Parvo 8 layout, of which only the identity and DMX timing are the model's.
class Qor_Parvo9C
    : public Qor_FirmwareChannelModel<Qor_UsbRecordModel<Qor_Parvo9, Qor_Parvo8::Configuration>,
                                      Qor_Parvo9C_Firmware>,
      public Qor_Parvo9C_Firmware,
      public Qor_UsbOrbDhRsaCryptography<1024u> {
public:
    static constexpr uint16_t Pid = 0x0451;
    static constexpr uint16_t BootPid = 0x0450;
    static constexpr uint32_t SerialMin = 750001;
    static constexpr uint32_t SerialMax = 771000;
    static const Configuration DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    class Qor_Parvo9C_DmxUniverse : public Qor_Parvo9DmxUniverse {
    public:
        Qor_Parvo9C_DmxUniverse(Qor_Parvo9C* device, const DongleInfo& info);
        bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override;

    private:
        Qor_Parvo9C* _parvo;
    };

    Qor_Parvo9C(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo9C() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo9C; }
    std::string getSVG() const override;
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;

    static bool performStaticTest() {
        return Qor_StaticTest::firmwareVersions(TestingFirmwareVersion, StableFirmwareVersion,
                                                FirmwareVersionMin);
    }

    // Null with the secret's error when the modulus is not provisioned.
    const DIGIT_T* getRsaN() override;
    void declareSettings() override {}
    bool storeSettings(bool) override { return writeConfig(_configuration); }
    bool restoreDefaultSettings(bool) override;

protected:
    bool initialize(bool full) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }

private:
    Qor_SecretValue _rsaN{"parvo9c.rsa_n", 128, Qor_SecretValue::LittleEndianNumber};
};
