#pragma once

#include <atomic>
#include <memory>
#include <set>
#include <vector>

#include "Cryptography/Qor_OrbCryptography.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/Usb/ScriptedUsbTransfert.h"

// A link cipher for the tests: XOR with 0x5A, so what went out can be told apart.
class TestXorCipher : public Qor_OrbCryptography {
public:
    TestXorCipher() : Qor_Object("TestXorCipher") {}
    using Qor_OrbCryptography::encryptBuffer;
    bool encryptBuffer(void* data, uint32_t length) override {
        if (refuse) return false;
        auto* bytes = static_cast<uint8_t*>(data);
        for (uint32_t i = 0; i < length; ++i) bytes[i] ^= 0x5A;
        return true;
    }
    std::atomic<bool> refuse{false};
};

class TestHsUniverse : public Qor_OrbHsUsbZuvDevice::Qor_OrbHighSpeedDmxUniverse {
public:
    TestHsUniverse(uint32_t index, Qor_OrbHsUsbZuvDevice* device, const DongleInfo& info)
        : Qor_Object("TestHsUniverse"),
          Qor_OrbHighSpeedDmxUniverse(index, device, info, 0x01, 0x81, false) {}
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
    uint32_t getHwDmxBufferSize() const override { return 512; }
    bool encryptDmxBuffer(uint8_t*, uint32_t) override { return false; }
};

// A high-speed model over a scripted connection: endpoints 0x81 and 0x01, two
// universes with input and output, the XOR cipher.
class TestHsUsbModel : public Qor_OrbHsUsbZuvDevice {
public:
    TestHsUsbModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~TestHsUsbModel() override;

    TestXorCipher cipher;
    TestOrbRecord record{};
    uint32_t asyncSupport = 0;
    uint32_t stackReadyLimitMs = 300;
    uint32_t getStackReadyLimitMs() const override { return stackReadyLimitMs; }

    uint8_t getUsbAsyncBulkInEndPoint() const override { return 0x81; }
    uint8_t getUsbAsyncBulkOutEndPoint() const override { return 0x01; }
    uint32_t getAsyncUsbDmxOutSupport() override { return asyncSupport; }
    uint16_t getPid() const override { return 0x650; }
    uint16_t getBootLoaderPid() const override { return 0x640; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo11A; }
    uint32_t getSerialMin() const override { return 1; }
    uint32_t getSerialMax() const override { return 0xFFFFFFF0u; }
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return nullptr; }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override { return 0; }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return 0; }
    uint32_t getCompatibleFirmwareMax() const override { return 0xFFFF; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override { return 0x0100; }
    uint32_t getConfigurationSize() const override { return sizeof(TestOrbRecord); }
    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool storeSettings(bool) override { return false; }
    bool restoreDefaultSettings(bool) override { return false; }
    void declareSettings() override {}
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    uint32_t getUniversesCount() override { return 2; }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        return Qor_OrbDmxDevice::setDmxSettings(record, index, conf);
    }
    using Qor_OrbDmxDevice::setDmxSettings;

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
};

// A scripted connection for TestHsUsbModel: its record, the library version accepted,
// the stack always ready.
std::shared_ptr<ScriptedUsbTransfert> scriptedHsDevice(uint32_t serial = 0x1A2B);
