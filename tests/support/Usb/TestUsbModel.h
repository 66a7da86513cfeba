#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/Usb/ScriptedUsbTransfert.h"

// A device model over the OrbUsb base for the tests: a 284-byte record read with the
// configuration request, two universes, firmware limits wide open.
class TestUsbModel : public Qor_OrbUsbDevice {
public:
    static constexpr uint16_t Pid = 0x650;
    static constexpr uint16_t BootPid = 0x640;
    static constexpr uint32_t Product = 0x80000000u | 51;

    TestUsbModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~TestUsbModel() override;
    // Registers the model under Pid in the factory (for the bus tests).
    static void registerInFactory();
    static void unregisterFromFactory();
    // The record a scripted device answers to the configuration request.
    static std::vector<uint8_t> recordBytes(uint32_t serial);
    // A scripted device of this model: it answers its record and accepts the library's
    // version. The descriptor serial defaults to "0000" and the serial in hexadecimal.
    // Its identity and its answers, for a connection of another kind.
    static ScriptedUsbTransfert::Identity identityOf(uint32_t serial, std::string path,
                                                     std::string descriptorSerial = "",
                                                     uint16_t bcd = 0x0100, unsigned pid = Pid);
    static void scriptAnswers(ScriptedUsbTransfert& transfer, uint32_t serial);
    static std::shared_ptr<ScriptedUsbTransfert> scripted(uint32_t serial, std::string path,
                                                          std::string descriptorSerial = "",
                                                          uint16_t bcd = 0x0100,
                                                          unsigned pid = Pid);

    TestOrbRecord record{};
    uint32_t universesCount = 2;
    uint32_t reopenLimitMs = 20000;
    uint32_t getReopenLimitMs() const override { return reopenLimitMs; }

    // Firmware images the tests choose.
    std::vector<uint8_t> bootloaderImage, bootloaderKey;
    std::vector<uint8_t> capsensImage, capsensSecurity, capsensChecksum;
    bool canUpdateBootloader() override { return !bootloaderKey.empty(); }
    uint32_t getLibraryBootloaderSize() const override {
        return static_cast<uint32_t>(bootloaderImage.size());
    }
    const uint8_t* getLibraryBootloaderData() const override { return bootloaderImage.data(); }
    const uint8_t* getLibraryBootloaderKey() const override { return bootloaderKey.data(); }
    CapsensFirmware getCapsensFirmware() const override {
        return {capsensImage.data(),    static_cast<uint32_t>(capsensImage.size()),
                capsensSecurity.data(), static_cast<uint32_t>(capsensSecurity.size()),
                capsensChecksum.data(), static_cast<uint32_t>(capsensChecksum.size())};
    }

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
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
    bool storeSettings(bool) override { return writeConfig(record); }
    bool restoreDefaultSettings(bool) override { return false; }
    void declareSettings() override {}
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    uint32_t getUniversesCount() override { return universesCount; }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        return Qor_OrbDmxDevice::setDmxSettings(record, index, conf);
    }
    using Qor_OrbDmxDevice::setDmxSettings;

    using Qor_OrbUsbDevice::pClose;
    using Qor_OrbUsbDevice::pSetMode;
    using Qor_OrbUsbDevice::pWaitOrbNetReady;

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
};
