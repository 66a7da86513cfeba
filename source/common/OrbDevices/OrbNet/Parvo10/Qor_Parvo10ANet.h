#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetCsaDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetEccAesCryptography.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetZuvDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetAt.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCloud.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCsaRemoteControl.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetEsp82xx.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetFlashFirmware.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRtc.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetWifiEthernet.h"
#include "OrbDevices/Parvo10/Qor_Parvo10A.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_XsaDevice.h"

// A Parvo 10A on the network (OrbNet type 6, device type 57): reached by direct connection on
// the discovery record's port with the login "software", its 200-byte record read over the
// command channel, two universes of DMX under the AES-256 link agreed at every full open, the
// compiled show memory in 512-byte chunks, the clock, the Wi-Fi module behind its AT link,
// cloud, remote control and flash firmware. The link constants are secrets
// ("parvo10a.ecc_qf" and "parvo10a.ecc_cloud", 33 bytes; "parvo10a.link_iv", 16), read once
// per device; the default access-point password is "parvo10a.default_ap_password".
class Qor_Parvo10ANet
    : public Qor_Parvo10A,
      public virtual Qor_FirmwareChannelModel<Qor_OrbNetZuvDevice, Qor_Parvo10A_Firmware>,
      public virtual Qor_OrbInternetInterface,
      public virtual Qor_OrbNetAt,
      public virtual Qor_OrbNetEsp82xx,
      public Qor_OrbNetWifiEthernet,
      public Qor_OrbNetCsaDevice,
      public Qor_OrbNetEccAesCryptography,
      public Qor_OrbNetCsaRemoteControl,
      public virtual Qor_OrbNetRtc,
      public Qor_OrbNetFlashFirmware,
      public Qor_OrbNetCloud,
      public Qor_XsaDevice<Qor_DmxComputedStandAloneInterface> {
public:
    static constexpr uint32_t TcpSendBufferSize = 600;
    static constexpr uint32_t PollReplySize = 58;
    static constexpr uint16_t OpRemoteDatagram = 37;
    static constexpr uint32_t WifiFirmware = 0x10;
    static constexpr uint32_t InputFirmware = 0x02;
    static constexpr uint32_t SelfTestFirmware = 0x20;
    static constexpr uint32_t InternetFirmware = 0x100;
    static constexpr uint32_t SerialOwnAdapterType = 200000;
    static constexpr uint32_t SerialOwnApPassword = 179001;

    // One universe: 512 channels, XLR female; input from 0x02, RDM from 0x10.
    class Qor_Parvo10CryptDmxUniverse : public Qor_OrbNetCryptDmxUniverse {
    public:
        Qor_Parvo10CryptDmxUniverse(uint32_t index, Qor_Parvo10ANet* device);
        uint32_t getHwDmxBufferSize() const override { return 512; }
        std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
        bool isIoModeSupported(Qor_IoMode mode) const override;
        bool setIoMode(Qor_IoMode mode) override;
        bool isDmxSelfTestSupported() override;

    private:
        Qor_Parvo10ANet* _parvo;
    };

    using Qor_OrbDevice::isConfigUpToDate;
    // Named here so that calls on the model reach the shared piece's answers.
    using Qor_OrbNetWifiEthernet::canModifyIpConf;
    using Qor_OrbNetWifiEthernet::canModifyMac;
    using Qor_OrbNetWifiEthernet::getCurrentIpConf;
    using Qor_OrbNetWifiEthernet::getIpConf;
    using Qor_OrbNetWifiEthernet::getIpConfUsedField;
    using Qor_OrbNetWifiEthernet::setIpConf;
    using Qor_OrbNetWifiEthernet::setMac;
    using Qor_OrbNetZuvDevice::getInterface;
    using Qor_OrbNetZuvDevice::getStamp;

    Qor_Parvo10ANet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                    Qor_OrbNetBus* bus, const DeviceInfo4& info);
    Qor_Parvo10ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                    Qor_OrbNetBus* bus, const DeviceInfo4& info);
    ~Qor_Parvo10ANet() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);
    static Qor_OrbNetDevice* createManual(
        NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
        Qor_OrbNetBus* bus, const DeviceInfo4& record);

    // Settings: the Wi-Fi group and the internet group first, then the model's.
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    uint32_t getPeripheralFirmwareCount() override { return 0; }
    bool storeSettings(bool withoutRestart) override {
        return Qor_Parvo10A::storeSettings(withoutRestart);
    }
    bool reloadSettings() override { return Qor_Parvo10A::reloadSettings(); }
    bool restoreDefaultSettings(bool withoutRestart) override {
        return Qor_Parvo10A::restoreDefaultSettings(withoutRestart);
    }
    void declareSettings() override { Qor_Parvo10A::declareSettings(); }
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override {
        return Qor_Parvo10A::loadExternalConfiguration(record);
    }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        return Qor_Parvo10A::setDmxSettings(index, conf);
    }
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override {
        return Qor_Parvo10A::updateAllFirmwares(channel, force);
    }
    int getAdvancedRtcSupport() const override { return 2; }

    // Device.
    bool initialize(bool full) override;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    bool canRestart() override { return true; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo10A; }
    std::string getSVG() const override;
    bool getRawConfiguration(std::vector<uint8_t>& record) override;
    bool isDeviceSideBackwardCompatibilitySupported() override { return true; }
    bool isConfigUpToDate(bool force) override;
    uint32_t getUniversesCount() override { return UniverseCount; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    const char* getKemID() const override { return "PARVO10A"; }
    uint32_t getTcpSendBufferSize() const override { return TcpSendBufferSize; }
    uint32_t sizeOfPoolReply() const override { return PollReplySize; }
    NetDeviceType getOrbNetDeviceType() const override { return NetDevice_Parvo10A; }
    bool needAck() override { return true; }
    bool sendAlive() override { return sendAlive_Async(); }
    uint32_t getDmxInfoReplySize() const override {
        return getDeviceFirmwareVersion() >= WifiFirmware ? 44 : 42;
    }
    bool pUpdateConfigTcp() override { return tUpdateConfigTcp(_configuration); }
    void dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                             const Qor_HostAddress& sender) override;
    bool isGetHardwareUIDSupported() override { return true; }
    bool isGetSetRtcAvailable() override { return pFirmwareAtLeast(InternetFirmware); }
    Qor_WString getDeviceName() override { return Qor_OrbNetZuvDevice::getDeviceName(); }
    std::string getName() const override { return Qor_OrbNetZuvDevice::getName(); }
    void setName(const std::string& name) override { Qor_OrbNetZuvDevice::setName(name); }

    // Compiled show memory.
    bool writeBinaryShow(const std::vector<unsigned char>& image) override {
        return Qor_OrbNetCsaDevice::writeBinaryShow(image);
    }
    bool readBinaryShow(std::vector<unsigned char>& image) override {
        return Qor_OrbNetCsaDevice::readBinaryShow(image);
    }
    bool readBinaryShow(uint64_t address, void* buffer, size_t length) override {
        return Qor_OrbNetCsaDevice::readBinaryShow(address, buffer, length);
    }
    uint64_t getHwMemorySize() override { return Qor_OrbNetCsaDevice::getHwMemorySize(); }
    int32_t getShowVersionIntoDevice() override {
        return Qor_CsaForCsaDevices::getShowVersionIntoDevice();
    }

    // Link and cloud constants.
    const uint8_t* getEccQf() override { return _eccQf.get(); }
    const uint8_t* getIV() override { return _iv.get(); }
    const uint8_t* getEccCloud() override { return _eccCloud.get(); }

    // Firmware.
    bool canUpdatePeripheral(uint32_t index) override;
    bool needUpdatePeripheral(uint32_t index) override;
    bool isModuleVersionSupported(uint8_t module) const override;
    bool canUpdateBootloader() override { return true; }
    int64_t getLibraryBootloaderDate() const override { return 1616495643; }
    uint32_t getLibraryBootloaderVersion() const override { return 0x200; }
    uint32_t getLibraryBootloaderSize() const override { return 0x3000; }
    bool updateBootloader() override;
    static bool performStaticTest();

    // The Wi-Fi module is the only adapter; the device is where the OrbNet link reaches it.
    Qor_HostAddress getLocalNetworkAddress() override {
        return Qor_OrbNetDevice::getLocalNetworkAddress();
    }
    Qor_HostAddress getNetworkMask() override { return Qor_OrbNetDevice::getNetworkMask(); }
    bool checkNetworkConnection(uint64_t& replyTimeUs) override {
        return Qor_OrbNetDevice::checkNetworkConnection(replyTimeUs);
    }
    int32_t getNetworkAdapterId() override { return Qor_OrbNetDevice::getNetworkAdapterId(); }
    // The module's status and DHCP release are the adapter's.
    bool getNetworkStatus(NetworkStatus& status) override {
        return Qor_OrbNetEsp82xx::getNetworkStatus(status);
    }
    bool isDhcpReleaseSupported() override { return Qor_WifiEsp82xx::isDhcpReleaseSupported(); }
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Parvo10A;
    }
    bool getMac(std::vector<uint8_t>& mac) override { return Qor_OrbNetZuvDevice::getMac(mac); }
    bool getMac(uint32_t adapter, std::vector<uint8_t>& mac) override;
    uint32_t getWifiAdapterType() override;
    std::string getDefaultPassword() override;
    bool esp82xxFactoryRestore() override;
    bool isFindMeQuerySupported() override { return pFirmwareAtLeast(InternetFirmware); }
    bool isCloudAssociationSupported() override { return pFirmwareAtLeast(InternetFirmware); }

    // Remote control of the compiled show: a dimmer only.
    std::vector<std::string> getSupportedProperties() override { return {}; }
    std::vector<std::string> getSupportedEvents() override { return {}; }
    std::set<Qor_IoEventType> getSupportedEventsTypes(std::string) override { return {}; }
    bool sendEvent(const std::string&, const Qor_IoEventType&, unsigned short) override;
    unsigned short getMaxValueSlider() override { return 1530; }
    bool disableHorizontalSlider() override { return true; }
    bool isColorSupported() const override { return false; }
    bool isDimmerSupported() const override { return true; }
    bool isSpeedSupported() const override { return false; }
    bool isHueSupported() const override { return false; }
    bool isSaturationSupported() const override { return false; }
    bool isExtraColorSupported() const override { return false; }
    unsigned int getMaxColorValue() const override { return pAsk("isColorSupported"); }
    unsigned int getMaxDimmerValue() const override { return 255; }
    unsigned int getMaxSpeedValue() const override { return pAsk("isSpeedSupported"); }
    unsigned int getMaxHueValue() const override { return pAsk("isHueSupported"); }
    unsigned int getMaxSaturationValue() const override { return pAsk("isSaturationSupported"); }
    unsigned int getMaxExtraColorCount() const override { return pAsk("isExtraColorSupported"); }
    unsigned int getMaxExtraColorValue() const override { return pAsk("isExtraColorSupported"); }
    unsigned int getDefaultColorValue() const override { return pAsk("isColorSupported"); }
    unsigned int getDefaultDimmerValue() const override { return 255; }
    unsigned int getDefaultSpeedValue() const override { return pAsk("isSpeedSupported"); }
    unsigned int getDefaultHueValue() const override { return pAsk("isHueSupported"); }
    unsigned int getDefaultSaturationValue() const override {
        return pAsk("isSaturationSupported");
    }
    unsigned int getDefaultExtraColorValue() const override {
        return pAsk("isExtraColorSupported");
    }

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    void pUpdateDeviceInfo(const DeviceInfo4& record) override;
    void pAboutToBeDestroyed() override;
    bool pRestartAfterStore() override { return pRestart(false, true); }

private:
    using Table = Qor_InterfaceTable<Qor_Parvo10ANet>;
    static const Table::Row Interfaces[];

    Qor_Parvo10ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                    const DeviceInfo4& info);
    bool pFirmwareAtLeast(uint32_t version) const { return getDeviceFirmwareVersion() >= version; }
    static unsigned int pAsk(const char* call);

    Qor_SecretValue _eccQf{"parvo10a.ecc_qf", 33};
    Qor_SecretValue _iv{"parvo10a.link_iv", 16};
    Qor_SecretValue _eccCloud{"parvo10a.ecc_cloud", 33};
};
