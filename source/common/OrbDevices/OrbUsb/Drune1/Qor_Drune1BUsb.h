#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cryptography/Qor_OrbSimpleAesCryptography.h"
#include "OrbDevices/Drune1/Qor_Drune1B.h"
#include "OrbDevices/Drune1/Qor_Drune1B_Firmware.h"
#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1Usb.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuningPendle.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"

// A Drune 1B on USB (product 0x471, device type 33): its 104-byte record read whole and
// written as one 256-byte block, two lines whose 64-byte blocks go under the model's fixed
// AES-256 key and IV (keyed at every full open, which fails without them), the NSA adapter,
// whose show settings reach conf.ini, and a network check that frees the USB link meanwhile.
class Qor_Drune1BUsb : public Qor_Drune1B,
                       public Qor_FirmwareChannelModel<Qor_Drune1Usb, Qor_Drune1B_Firmware>,
                       public Qor_Drune1B_Firmware,
                       public Qor_OrbSimpleAesCryptography {
public:
    class Drune1BUsbDmxTuning;
    class Drune1BUsbDmxUnivers;
    static constexpr uint16_t Pid = 0x471;
    static constexpr uint16_t BootPid = 0x470;
    static constexpr uint8_t RequestConfiguration = 0x02;
    static constexpr uint32_t ConfigurationBlock = 256;
    static constexpr uint32_t ConfigurationTimeOutMs = 5000;
    static constexpr uint32_t NetworkCheckDelayMs = 500;

    Qor_Drune1BUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune1BUsb() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    using Qor_Drune1B::getSettingValue;
    using Qor_Drune1B::setDmxSettings;
    using Qor_Drune1B::setSettingValue;
    using Qor_Drune1Usb::getInterface;
    using Qor_OrbDevice::isConfigUpToDate;

    QOR_INTERFACE_TABLE(Qor_Drune1BUsb);
    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune1B; }
    bool isConfigUpToDate(bool) override { return pReadRecordWhenNeeded(*this); }
    // Up to 256 bytes (23 past), the kept word at byte 36, the rest of the block zero.
    bool writeRawConfig(const uint8_t* data, uint32_t length) override;
    bool initMemberFromConfiguration(const Configuration& record) override;
    bool isDeviceSideBackwardCompatibilitySupported() override {
        return getDeviceFirmwareVersion() >= FirmwareLastScene;
    }
    uint32_t getUniversesCount() override { return UniverseCount; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return pBuildUniverse<Drune1BUsbDmxUnivers>(index, UniverseCount);
    }
    // The device is closed while it looks for itself on the network, then opened again.
    bool checkNetworkConnection(uint64_t* replyTimeUs) override;
    using Qor_UsbEthernetInterface::checkNetworkConnection;
    bool isDhcpReleaseSupported() override { return false; }
    bool getNetworkStatus(NetworkStatus& status) override;
    // A device whose descriptor serial is not its own cannot be found again after the
    // restart: refused (19) before anything is written.
    bool storeSettings(bool withoutRestart) override;

    static bool performStaticTest();

    // The model's key and IV, the same on every Drune 1B.
    const uint8_t* getAesSecret() override { return aes256Secret(); }
    const uint8_t* getAesIV() override { return aes256Iv(); }

protected:
    bool pSetMode(Mode mode) override;
    // The device looking for itself on the network (tests put their own look-up here).
    virtual bool pLookUpOnNetwork(uint64_t* replyTimeUs) {
        return Qor_UsbEthernetInterface::checkNetworkConnection(replyTimeUs);
    }
    bool pRestartAfterStore() override { return restart(false, true); }
};

// The 1B's line timing: break, mark after break and mark between slots in ticks of 1/24 us;
// the mark before break is fixed.
class Qor_Drune1BUsb::Drune1BUsbDmxTuning : public Qor_DmxTuningPendle {
public:
    static constexpr uint32_t TicksPerMicrosecond = 24;
    static constexpr uint16_t FixedMbb = 12;
    Drune1BUsbDmxTuning(Qor_OrbUsbDevice* device, uint32_t universe, uint16_t bufferSize);
    bool canModifyMBB() override { return false; }
    bool setMBB(uint16_t index) override;
    bool getMBB(uint16_t& index) override;
    // The preset's break, mark after break and mark between slots; the mark before break stays.
    bool loadPreset(uint32_t preset) override;
};

// A 1B line with its timing, made on the first request and kept.
class Qor_Drune1BUsb::Drune1BUsbDmxUnivers : public Qor_Drune1Usb::Qor_Drune1DmxUniverse {
public:
    Drune1BUsbDmxUnivers(int index, Qor_Drune1Usb* device, const DongleInfo* info);
    ~Drune1BUsbDmxUnivers() override;
    bool isDmxTuningSupported() const override { return true; }
    Qor_DmxTuning* getTuning() override;

private:
    std::unique_ptr<Qor_DmxTuning> _tuning;
};
