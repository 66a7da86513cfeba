#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/Drune5/Qor_Drune5A.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetCsaDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetEccAesCryptography.h"
#include "OrbDevices/OrbNet/Drune5/Qor_Drune5ANetRemoteControl.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetAt.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCloud.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetEsp82xx.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetFlashFirmware.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRtc.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetWifiEthernet.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_WallControllerGenders.h"
#include "OrbDevices/Qor_XsaDevice.h"

// A Drune5A wall controller on the network (OrbNet family 5, device type 55), reached only
// through its Wi-Fi module: direct connection on the discovery record's port with the login
// "software" and the library's credential, its 208-byte record read over the command channel,
// two output universes under the AES-256 link agreed at every full open (which fails without
// the key), the compiled show memory in 512-byte chunks, the clock from 1.00, the Wi-Fi module
// behind its AT link from 0.10, internet and cloud from 0.30, remote control. The link
// constants are secrets ("drune5a.ecc_qf" and "drune5a.ecc_cloud", 33 bytes;
// "drune5a.link_iv", 16), read once per device.
class Qor_Drune5ANet
    : public Qor_Drune5A,
      public virtual Qor_FirmwareChannelModel<Qor_OrbNetDevice, Qor_Drune5A_Firmware>,
      public virtual Qor_OrbInternetInterface,
      public virtual Qor_OrbNetAt,
      public virtual Qor_OrbNetEsp82xx,
      public Qor_OrbNetWifiEthernet,
      public Qor_OrbNetCsaDevice,
      public Qor_OrbNetEccAesCryptography,
      public Qor_Drune5ANetRemoteControl,
      public virtual Qor_OrbNetRtc,
      public Qor_OrbNetFlashFirmware,
      public Qor_OrbNetCloud,
      public Qor_XsaDevice<Qor_DmxComputedStandAloneInterface> {
public:
    static constexpr uint32_t TcpSendBufferSize = 600;
    static constexpr uint32_t PollReplySize = 58;
    static constexpr uint16_t OpRemoteDatagram = 37;
    static constexpr uint32_t WifiFirmware = 0x0010;
    static constexpr uint32_t SelfTestFirmware = 0x0020;
    static constexpr uint32_t InternetFirmware = 0x0030;
    static constexpr uint32_t ClockFirmware = 0x0100;
    static constexpr const char* Login = "software";
    // A device still dropping the key of a previous session answers "not ready" (29) for a
    // while: the opening's key agreement waits that long for it, asking every 100 ms.
    static constexpr uint32_t KeyReadyWaitMs = 5000;

    // One output universe under the link: 512 channels, never input; RDM from 0.10.
    class Qor_Drune5CryptDmxUniverse : public Qor_OrbNetCryptDmxUniverse {
    public:
        Qor_Drune5CryptDmxUniverse(uint32_t index, Qor_Drune5ANet* device, const DongleInfo& info);
        Qor_IoMode getIoMode() const override { return IoMode_Output; }
        bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
        std::set<Qor_IoGender> getIoGenders() const override {
            return Qor_wallControllerIoGenders(getIndexInDevice());
        }
        uint32_t getHwDmxBufferSize() const override { return 512; }
        bool isIoModeSupported(Qor_IoMode mode) const override;
        bool isDmxSelfTestSupported() override;

    private:
        Qor_Drune5ANet* _drune;
    };

    using Qor_OrbDevice::isConfigUpToDate;
    // Named here so that calls on the model reach the shared piece's answers.
    using Qor_OrbNetDevice::getInterface;
    using Qor_OrbNetDevice::getStamp;
    using Qor_OrbNetWifiEthernet::canModifyIpConf;
    using Qor_OrbNetWifiEthernet::canModifyMac;
    using Qor_OrbNetWifiEthernet::getCurrentIpConf;
    using Qor_OrbNetWifiEthernet::getIpConf;
    using Qor_OrbNetWifiEthernet::getIpConfUsedField;
    using Qor_OrbNetWifiEthernet::setIpConf;
    using Qor_OrbNetWifiEthernet::setMac;

    Qor_Drune5ANet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                   Qor_OrbNetBus* bus, const DeviceInfo4& info);
    Qor_Drune5ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                   Qor_OrbNetBus* bus, const DeviceInfo4& info);
    ~Qor_Drune5ANet() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);
    static Qor_OrbNetDevice* createManual(
        NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
        Qor_OrbNetBus* bus, const DeviceInfo4& record);

    // Settings: the Wi-Fi group and the internet group first, then the model's.
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    bool storeSettings(bool withoutRestart) override {
        return Qor_Drune5A::storeSettings(withoutRestart);
    }
    bool reloadSettings() override { return Qor_Drune5A::reloadSettings(); }
    bool restoreDefaultSettings(bool withoutRestart) override {
        return Qor_Drune5A::restoreDefaultSettings(withoutRestart);
    }
    void declareSettings() override { Qor_Drune5A::declareSettings(); }
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override {
        return Qor_Drune5A::loadExternalConfiguration(record);
    }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        return Qor_Drune5A::setDmxSettings(index, conf);
    }
    uint32_t getPeripheralFirmwareCount() override { return 2; }
    std::string getPeripheralName(uint32_t index) override {
        return Qor_Drune5A::getPeripheralName(index);
    }
    int getAdvancedRtcSupport() const override { return 2; }

    // Device. A full open agrees a new link key every time.
    bool initialize(bool full) override;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    bool canRestart() override { return true; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune5A; }
    std::string getSVG() const override;
    bool getRawConfiguration(std::vector<uint8_t>& record) override;
    bool isDeviceSideBackwardCompatibilitySupported() override { return true; }
    bool isConfigUpToDate(bool force) override;
    uint32_t getUniversesCount() override { return UniverseCount; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    const char* getKemID() const override { return "Drune_5A"; }
    uint32_t getTcpSendBufferSize() const override { return TcpSendBufferSize; }
    uint32_t sizeOfPoolReply() const override { return PollReplySize; }
    NetDeviceType getOrbNetDeviceType() const override { return NetDevice_Drune5A; }
    bool needAck() override { return true; }
    bool sendAlive() override { return sendAlive_Async(); }
    bool pUpdateConfigTcp() override { return tUpdateConfigTcp(_configuration); }
    // Only the device's own datagrams are taken, under the device mutex.
    void dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                             const Qor_HostAddress& sender) override;
    bool isGetHardwareUIDSupported() override { return true; }
    bool isGetSetRtcAvailable() override { return pAtLeast(ClockFirmware); }
    bool isFindMeQuerySupported() override { return pAtLeast(InternetFirmware); }
    bool isCloudAssociationSupported() override { return pAtLeast(InternetFirmware); }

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

    // Neither the Wi-Fi module nor the touch keys are updated over the network.
    bool canUpdatePeripheral(uint32_t index) override;
    bool needUpdatePeripheral(uint32_t index) override;
    bool isModuleVersionSupported(uint8_t module) const override;
    static bool performStaticTest() { return checkFirmwareConstants(false); }

    // The Wi-Fi module's two adapters; below 0.10 a fixed view from the OrbNet link.
    Qor_HostAddress getLocalNetworkAddress() override {
        return Qor_OrbNetDevice::getLocalNetworkAddress();
    }
    Qor_HostAddress getNetworkMask() override { return Qor_OrbNetDevice::getNetworkMask(); }
    bool checkNetworkConnection(uint64_t& replyTimeUs) override {
        return Qor_OrbNetDevice::checkNetworkConnection(replyTimeUs);
    }
    int32_t getNetworkAdapterId() override { return Qor_OrbNetDevice::getNetworkAdapterId(); }
    bool getNetworkStatus(NetworkStatus& status) override;
    bool getNetworkStatusPartiallyOpened(NetworkStatus& status) override;
    bool isDhcpReleaseSupported() override { return Qor_WifiEsp82xx::isDhcpReleaseSupported(); }
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Drune5A;
    }
    bool getMac(std::vector<uint8_t>& mac) override { return Qor_OrbNetDevice::getMac(mac); }
    bool getMac(uint32_t adapter, std::vector<uint8_t>& mac) override {
        return Qor_WifiEsp82xx::getMac(adapter, mac);
    }
    uint32_t getWifiAdapterType() override { return getWifiAdapterTypeFromSn(getSerialNumber()); }
    bool esp82xxFactoryRestore() override;

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    void pUpdateDeviceInfo(const DeviceInfo4& record) override;
    void pAboutToBeDestroyed() override;
    bool pRestartAfterStore() override { return pRestart(false, true); }

private:
    using Table = Qor_InterfaceTable<Qor_Drune5ANet>;
    static const Table::Row Interfaces[];

    Qor_Drune5ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus, const DeviceInfo4& info);
    bool pAtLeast(uint32_t version) const { return getDeviceFirmwareVersion() >= version; }
    static bool pNotSupported();

    Qor_SecretValue _eccQf{"drune5a.ecc_qf", 33};
    Qor_SecretValue _iv{"drune5a.link_iv", 16};
    Qor_SecretValue _eccCloud{"drune5a.ecc_cloud", 33};
};
