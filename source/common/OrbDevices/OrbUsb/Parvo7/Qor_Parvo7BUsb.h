#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7UsbModel.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbEthernetInterface.h"
#include "OrbDevices/Parvo7/Qor_Parvo7B.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"

// A Parvo 7B reached over USB (product id 0x531, device type 14): the model layer's record,
// settings file and NSA adapter with the USB side that reads and writes them, three buttons,
// the clock, the Ethernet settings of its network port, tuned DMX timing and firmware update
// through the bootloader. The record goes out as one 256-byte request; a store restarts the
// device when it wrote anything, unless told not to.
class Qor_Parvo7BUsb : public Qor_Parvo7B,
                       public Qor_FirmwareChannelModel<Qor_Parvo7UsbModel, Qor_Parvo7B_Firmware>,
                       public virtual Qor_UsbEthernetInterface {
public:
    static constexpr uint16_t Pid = 0x0531;
    static constexpr uint16_t BootPid = 0x0530;
    static constexpr uint32_t RawConfigSize = 256;
    static constexpr uint32_t TuningTicksPerMicrosecond = 24;
    static constexpr uint32_t DeviceSideCompatibilityFirmware = 0x123;

    Qor_Parvo7BUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo7BUsb() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo7B; }
    bool isDeviceSideBackwardCompatibilitySupported() override {
        return getDeviceFirmwareVersion() > DeviceSideCompatibilityFirmware;
    }

    using Qor_Parvo7Settings::getSettingValue;
    using Qor_Parvo7Settings::setSettingValue;
    using Qor_Parvo7UsbModel::getInterface;
    // The shared lookup, the Ethernet interface and the NSA adapter while open.
    QOR_INTERFACE_TABLE(Qor_Parvo7BUsb);
    bool initialize(bool full) override;
    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool initMemberFromConfiguration(const Configuration& record) override;
    // One request of 256 bytes, the record zero-padded; longer records are 54, nothing sent.
    bool writeRawConfig(const uint8_t* data, uint32_t length) override;
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;

    // A device whose descriptor serial is wrong cannot be found again after a restart: a
    // store that would restart it and any restore are refused (19).
    bool storeSettings(bool noRestart) override;
    bool restoreDefaultSettings(bool noRestart) override;

    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    static bool performStaticTest();

    // Ethernet over USB: the status is not reported; reachability closes the device for the
    // lookup and opens it again, the lookup failing when the reopen does.
    bool getNetworkStatus(NetworkStatus& status) override;
    bool isDhcpReleaseSupported() override { return false; }
    using Qor_UsbEthernetInterface::checkNetworkConnection;
    bool checkNetworkConnection(uint64_t* replyTimeUs) override;

    const uint8_t* getAesSecret() override { return aes256Secret(); }
    const uint8_t* getAesIV() override { return aes256Iv(); }

protected:
    bool pSetMode(Mode mode) override;
    bool pWriteRecord() override { return writeConfig(_configuration, getDeviceMemorySize()); }
    bool pWriteDefaultRecord() override;
    // The device looked for on the local network (the tests answer it themselves).
    virtual bool pLookUpOnNetwork(uint64_t* replyTimeUs) {
        return Qor_UsbEthernetInterface::checkNetworkConnection(replyTimeUs);
    }

private:
    // The descriptor fault refusal with the operation's log line.
    bool pRefusedForDescriptorFault(const char* operation);
};
