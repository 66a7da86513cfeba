#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8C_Firmware.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "Runtime/Qor_StaticTest.h"

// The Parvo 8C: two DMX universes (input, event input, output), the name and the DMX1/DMX2
// inversion as its only settings, no buttons, clock or show.
class Qor_Parvo8C : public Qor_FirmwareChannelModel<Qor_Parvo8, Qor_Parvo8C_Firmware>,
                    public Qor_Parvo8C_Firmware,
                    public Qor_SettingItemChanger {
public:
    static constexpr uint16_t Pid = 0x0431;
    static constexpr uint16_t BootPid = 0x0430;
    static constexpr uint32_t SerialMin = 150001;
    static constexpr uint32_t SerialMax = 175000;
    static constexpr uint32_t HardwareUidFirmware = 0x0111;
    enum Uid : uint32_t { SUID_Name = 0, SUID_Invert = InvertSettingUid };

    Qor_Parvo8C(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo8C() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo8C; }
    std::string getSVG() const override;
    bool isGetHardwareUIDSupported() override {
        return getDeviceFirmwareVersion() >= HardwareUidFirmware;
    }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }

    static bool performStaticTest() {
        return Qor_StaticTest::firmwareMinimum(StableFirmwareVersion, FirmwareVersionMin);
    }

    unsigned int getButtonCount() const override { return 0; }
    std::string getButtonName(unsigned int) const override { return {}; }
    bool readButtonState(unsigned int, bool&) override;

    void declareSettings() override;
    // Without a restart.
    bool storeSettings(bool) override;
    // The default record with the provisioned default password, then the settings reloaded;
    // without the password secret nothing is written (its error).
    bool restoreDefaultSettings(bool) override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
};
