#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/Drune3/Qor_Drune3A.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetEccAesCryptography.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"
#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANetRemoteControl.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCloud.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetFileFirmware.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetInternet.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRtc.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_SsaForFileManagerDevices.h"
#include "OrbDevices/Qor_XsaDevice.h"

// A Drune3A wall controller on the network (OrbNet family 3, device type 41). Almost every
// behaviour follows the firmware (binary-coded decimal, 0x0210 is 2.10): acknowledged requests
// from 0.99, the larger poll replies from 1.03 and 2.00, the AES-256 link and encrypted
// universes from 2.00 (keyed at every full open, which fails without the key), RDM and the TCP
// ping from 2.20, the clock from 3.00. The link constants are secrets ("drune3a.ecc_qf" and
// "drune3a.ecc_cloud", 33 bytes; "drune3a.link_iv", 16), read once per device.
class Qor_Drune3ANet : public Qor_FirmwareChannelModel<Qor_OrbNetDevice, Qor_Drune3A_Firmware>,
                       public Qor_OrbNetSsaDevice,
                       public Qor_SsaForFileManagerDevices,
                       public Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>,
                       public Qor_Drune3A,
                       public Qor_OrbNetEccAesCryptography,
                       public Qor_Drune3ANetRemoteControl,
                       public virtual Qor_OrbNetRtc,
                       public Qor_OrbNetFileFirmware,
                       public Qor_OrbNetInternet,
                       public Qor_OrbNetCloud {
public:
    static constexpr uint32_t TcpSendBufferSize = 600;
    static constexpr uint32_t UniverseCount = 2;
    static constexpr uint32_t FirmwareAck = 0x0099;
    static constexpr uint32_t FirmwareUpdatable = 0x0101;
    static constexpr uint32_t FirmwareBackward = 0x0103;
    static constexpr uint32_t FirmwareLink = 0x0200;
    static constexpr uint32_t FirmwareFat = 0x0210;
    static constexpr uint32_t FirmwareRdm = 0x0220;
    static constexpr uint32_t FirmwareClock = 0x0300;
    // From here the current IP configuration comes back under its request's opcode.
    static constexpr uint32_t FirmwareCurrentIpOpCode = 0x0FFF;
    // Restart works only on firmware built after 2013-02-21 09:45:41 UTC.
    static constexpr uint64_t RestartFirmwareDate = 1361439941;

    // One universe from firmware 2.00: 512 channels under the link; RDM from 2.20.
    class Universe : public Qor_OrbNetCryptDmxUniverse {
    public:
        Universe(uint32_t index, Qor_Drune3ANet* device);
        uint32_t getHwDmxBufferSize() const override { return 512; }
        bool isIoModeSupported(Qor_IoMode mode) const override;

    private:
        Qor_Drune3ANet* _drune;
    };
    // Firmware below 2.00 takes its DMX in clear.
    class PlainUniverse : public Qor_OrbNetDmxUniverse {
    public:
        PlainUniverse(uint32_t index, Qor_Drune3ANet* device);
        uint32_t getHwDmxBufferSize() const override { return 512; }
        bool isIoModeSupported(Qor_IoMode mode) const override {
            return mode != IoMode_Rdm && Qor_OrbNetDmxUniverse::isIoModeSupported(mode);
        }
    };

    using Qor_Drune3A::getSettingValue;
    using Qor_Drune3A::setDmxSettings;
    using Qor_Drune3A::setSettingValue;
    using Qor_OrbNetDevice::getInterface;
    using Qor_OrbNetDevice::initialize;
    using Qor_OrbNetDevice::isConfigUpToDate;
    using Qor_SsaForFileManagerDevices::writeShow;

    Qor_Drune3ANet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                   Qor_OrbNetBus* bus, const DeviceInfo4& info);
    Qor_Drune3ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                   Qor_OrbNetBus* bus, const DeviceInfo4& info);
    ~Qor_Drune3ANet() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);
    static Qor_OrbNetDevice* createManual(
        NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
        Qor_OrbNetBus* bus, const DeviceInfo4& record);

    // Identity and protocol parameters.
    const char* getKemID() const override { return "Drune_3A"; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune3A; }
    NetDeviceType getOrbNetDeviceType() const override { return NetDevice_Drune3A; }
    std::string getSVG() const override;
    uint32_t getUniversesCount() override { return UniverseCount; }
    uint32_t getTcpSendBufferSize() const override { return TcpSendBufferSize; }
    uint32_t sizeOfPoolReply() const override;
    uint32_t getDmxInfoReplySize() const override;
    bool needAck() override { return pAtLeast(FirmwareAck); }
    bool sendAlive() override { return sendAlive_Async(); }
    bool orbNetTcpPing(uint32_t timeOutMs, uint64_t* responseTime) override;
    // Only the device's own datagrams are taken.
    void dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                             const Qor_HostAddress& sender) override;

    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    bool initialize(bool full) override;
    bool isConfigUpToDate(bool force) override;
    bool pUpdateConfigTcp() override;
    bool initMemberFromConfiguration(const GeneralConf& record) override;
    // Not available through this model (19).
    bool getRawConfiguration(std::vector<uint8_t>& record) override;

    // Ethernet: one adapter; the IP configuration fields from 2.10, changed from 2.11.
    static constexpr uint32_t FirmwareIpChange = 0x0211;
    bool isDhcpReleaseSupported() override { return true; }
    bool isDnsSupported() override { return pAtLeast(FirmwareFat); }
    bool canModifyIpConf(uint32_t adapter) override {
        return pAtLeast(FirmwareIpChange) && adapter < getNetworkAdaptersCount();
    }
    bool getIpConfUsedField(uint32_t adapter, bool& hasEthernetEnabled, bool& hasDhcpEnable,
                            bool& hasGateway, uint32_t& dnsServerCount) override;
    bool getIpConf(uint32_t adapter, bool& ethernetEnabled, bool& dhcpEnabled,
                   Qor_HostAddress& address, Qor_HostAddress& mask, Qor_HostAddress& gateway,
                   std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dnsServers) override;
    // The MAC of setting item 16 (19 without it); adapters past 0 are refused (23).
    bool getMac(std::vector<uint8_t>& mac) override;
    bool getMac(uint32_t adapter, std::vector<uint8_t>& mac) override;
    // The device resolves a name itself and answers with a library error code (118).
    bool dnsDummyQuery() override;
    // What the device runs with (121): the flags from the stored record, the addresses from
    // the reply; the DNS list is replaced and the MAC left as it is.
    bool getCurrentIpConf(uint32_t adapter, bool& ethernetEnabled, bool& dhcpEnabled,
                          Qor_HostAddress& address, Qor_HostAddress& mask, Qor_HostAddress& gateway,
                          std::vector<uint8_t>& mac,
                          std::list<Qor_HostAddress>& dnsServers) override;
    // Older firmware answers the current IP configuration as a 38-byte opcode 120.
    uint32_t getPacketSize(uint16_t opCode, bool reply) const override;

    // Internet from 2.10, the find-me query and the cloud association from 3.00.
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Drune3A;
    }
    bool isFindMeQuerySupported() override { return isFindMeQueryFirmware(); }
    bool isCloudAssociationSupported() override { return pAtLeast(FirmwareClock); }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    bool canRestart() override;

    bool isDeviceSideBackwardCompatibilitySupported() override {
        return pAtLeast(FirmwareBackward);
    }
    bool isGetSetRtcAvailable() override { return pAtLeast(FirmwareClock); }

    // Stand-alone shows.
    uint64_t getHwMemorySize() override { return Qor_OrbNetSsaDevice::getHwMemorySize(); }
    // The current erase from 2.00; older firmware takes the opcode as one byte.
    bool eraseShow() override {
        return pAtLeast(FirmwareLink) ? Qor_OrbNetSsaDevice::eraseShow() : eraseShow_BugOpCode();
    }
    bool writeEmptyShow() override { return pNotCarried(); }
    bool writeDemoShow() override { return pNotCarried(); }

    // Link and cloud constants.
    const uint8_t* getEccQf() override { return _eccQf.get(); }
    const uint8_t* getIV() override { return _iv.get(); }
    const uint8_t* getEccCloud() override { return _eccCloud.get(); }

    // Firmware.
    bool canUpdateFirmware() override {
        return pAtLeast(FirmwareUpdatable) && Qor_OrbNetFileFirmware::canUpdateFirmware();
    }
    std::string getFimwareUpdateFileName() const override { return "Qor_Drune3A_Firmware.bin"; }
    // Refused (19) where the firmware cannot be updated, before anything is sent.
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    static bool performStaticTest();
    static constexpr uint16_t OpRemoteDatagram = 37;

protected:
    // The packet file manager below 2.10 (older transfers and no format below 2.00), the FAT
    // one from 2.10.
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;
    void pUpdateDeviceInfo(const DeviceInfo4& record) override;
    bool pSetMode(Mode mode) override;
    bool pRestart(bool flag, bool reload) override;
    bool pRestartAfterStore() override { return pRestart(false, true); }

private:
    using Table = Qor_InterfaceTable<Qor_Drune3ANet>;
    static const Table::Row Interfaces[];

    Qor_Drune3ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus, const DeviceInfo4& info);
    static bool pNotCarried();
    bool pAtLeast(uint32_t version) const { return getDeviceFirmwareVersion() >= version; }

    // The store of the current open: the device lists it, this class owns it.
    std::unique_ptr<Qor_FileManagerInterface> _files;
    Qor_SecretValue _eccQf{"drune3a.ecc_qf", 33};
    Qor_SecretValue _iv{"drune3a.link_iv", 16};
    Qor_SecretValue _eccCloud{"drune3a.ecc_cloud", 33};
    // Held for a whole current IP configuration exchange, after the device mutex.
    Qor_Mutex _currentIpLock{Qor_Mutex::Recursive};
    std::atomic<bool> _currentIpPending{false};
};
