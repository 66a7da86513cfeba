#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8A_Firmware.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbRtc.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "Runtime/Qor_StaticTest.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

// The Parvo 8A: the eighth generation with a clock (time zone, position and simple
// daylight-saving dates in the record), three buttons and a computed show of up to 99 scenes
// and 128 KiB with its NSA adapter. A store or restore restarts the device.
class Qor_Parvo8A : public Qor_FirmwareChannelModel<Qor_Parvo8, Qor_Parvo8A_Firmware>,
                    public Qor_Parvo8A_Firmware,
                    public Qor_UsbCsaDevice,
                    public Qor_UsbRtc,
                    public Qor_CsaSpecificationTemplateDevice<Qor_Parvo8A>,
                    public Qor_SettingItemChanger {
public:
    static constexpr uint16_t Pid = 0x0421;
    static constexpr uint16_t BootPid = 0x0420;
    static constexpr uint32_t SerialMin = 250001;
    static constexpr uint32_t SerialMax = 305000;
    static constexpr uint32_t EraseShowFirmware = 0x0109;
    static constexpr uint32_t HardwareUidFirmware = 0x010A;
    static constexpr uint32_t FullDstFirmware = 0x0110;
    enum Uid : uint32_t { SUID_Name = 0, SUID_StartingScene = 32, SUID_Invert = InvertSettingUid };

    Qor_Parvo8A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo8A() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo8A; }
    std::string getSVG() const override;
    bool isGetHardwareUIDSupported() override {
        return getDeviceFirmwareVersion() >= HardwareUidFirmware;
    }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    bool supportEraseShow() const override {
        return getDeviceFirmwareVersion() >= EraseShowFirmware;
    }
    int getAdvancedRtcSupport() const override {
        return getDeviceFirmwareVersion() >= FullDstFirmware ? 2 : 1;
    }
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }
    static bool performStaticTest() {
        return Qor_StaticTest::firmwareVersions(TestingFirmwareVersion, StableFirmwareVersion,
                                                FirmwareVersionMin);
    }

    using Qor_Parvo8::getInterface;
    QOR_INTERFACE_TABLE(Qor_Parvo8A);
    Qor_NsaInterface* getNsaInterface() { return &_nsa; }

    void declareSettings() override;
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    // A start scene that is not a choice is refused (28) and changes nothing.
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    // The record, then a restart that waits for the device to come back.
    bool storeSettings(bool) override;
    // The default record with the provisioned default password, a restart, then the settings
    // reloaded; without the password secret nothing is written (its error).
    bool restoreDefaultSettings(bool) override;

protected:
    bool initialize(bool full) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }

private:
    Qor_NsaInterfaceForCsaDevices _nsa;
};
