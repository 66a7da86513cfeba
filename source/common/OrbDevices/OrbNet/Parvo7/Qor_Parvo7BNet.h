#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cryptography/Qor_OrbSimpleAesCryptography.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"
#include "OrbDevices/Parvo7/Qor_Parvo7B.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_SsaForFileManagerDevices.h"
#include "OrbDevices/Qor_XsaDevice.h"

// A Parvo 7B on the network (OrbNet type 4, device type 14): three universes of DMX
// enciphered under the model's fixed AES-256 key, the sampled show kept as files by the
// device itself (the older packet file manager), erased by opcode 33 without waiting for
// an acknowledgement. Requests go out as 1460-byte blocks; set mode and alive expect no
// reply. The configuration, settings store, restart, IP configuration and firmware update
// are not carried on the network (19).
class Qor_Parvo7BNet : public Qor_FirmwareChannelModel<Qor_OrbNetDevice, Qor_Parvo7B_Firmware>,
                       public Qor_OrbNetSsaDevice,
                       public Qor_SsaForFileManagerDevices,
                       public Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>,
                       public Qor_Parvo7B,
                       public Qor_OrbSimpleAesCryptography {
public:
    static constexpr uint32_t TcpSendBufferSize = 1460;
    static constexpr uint32_t PollReplySize = 51;
    // Input needs firmware 1.22; past 1.2F the device checks compatibility itself.
    static constexpr uint32_t InputFirmware = 0x122;
    static constexpr uint32_t DeviceSideCompatibilityFirmware = 0x12F;

    // One universe: 512 channels, input from firmware 1.22, statistics kept locally.
    class Qor_Parvo7B_DmxUniverse : public Qor_OrbNetCryptDmxUniverse {
    public:
        Qor_Parvo7B_DmxUniverse(uint32_t index, Qor_Parvo7BNet* device);
        bool pResetFramesStatistics() override;
        bool isIoModeSupported(Qor_IoMode mode) const override;
        bool getFramesStatistics(uint64_t& frames, uint64_t& dropped, float& rate) override;
        bool resetFramesStatistics() override;
        uint32_t getHwDmxBufferSize() const override { return 512; }

    private:
        Qor_Parvo7BNet* _parvo;
    };

    using Qor_OrbNetDevice::getInterface;
    using Qor_OrbNetDevice::initialize;
    using Qor_OrbNetDevice::isConfigUpToDate;
    using Qor_Parvo7B::getSettingValue;
    using Qor_Parvo7B::setSettingValue;
    using Qor_SsaForFileManagerDevices::writeShow;

    Qor_Parvo7BNet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& localAddress,
                   Qor_OrbNetBus* bus, const DeviceInfo4& info);
    ~Qor_Parvo7BNet() override;

    // The bus's builder for a discovery reply of type 4; a manual type 4 is refused earlier.
    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);

    // Model facts.
    const char* getKemID() const override { return "Parvo_7B"; }
    uint32_t getTcpSendBufferSize() const override { return TcpSendBufferSize; }
    uint32_t sizeOfPoolReply() const override { return PollReplySize; }
    NetDeviceType getOrbNetDeviceType() const override { return NetDevice_Parvo7B; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo7B; }
    bool needAck() override { return false; }
    std::string getSVG() const override;

    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    bool initialize(bool full) override;
    bool isConfigUpToDate(bool reload) override;
    bool sendAlive() override { return sendAlive_NoReply(); }
    bool pSubscribeUdpPort(uint64_t) override { return true; }
    // Only the device's own datagrams are taken.
    void dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                             const Qor_HostAddress& sender) override;
    uint32_t getUniversesCount() override { return UniverseCount; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    bool initMemberFromConfiguration(const Configuration& record) override;

    // Stand-alone shows.
    bool eraseShow() override { return eraseShow_BugOpCode(); }
    uint64_t getHwMemorySize() override { return Qor_OrbNetSsaDevice::getHwMemorySize(); }
    bool writeEmptyShow() override { return pNotCarried(); }
    bool writeDemoShow() override { return pNotCarried(); }

    // Firmware.
    bool isDeviceSideBackwardCompatibilitySupported() override {
        return getDeviceFirmwareVersion() > DeviceSideCompatibilityFirmware;
    }
    bool canUpdateFirmware() override { return false; }
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    uint64_t getDeviceFirmwareDate() const override { return 0; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    static bool performStaticTest();

    // Not carried on the network (19).
    bool getRawConfiguration(std::vector<uint8_t>& record) override;
    bool pUpdateConfigTcp() override { return pNotCarried(); }
    bool storeSettings(bool) override { return pNotCarried(); }
    bool restoreDefaultSettings(bool) override { return pNotCarried(); }
    bool canModifyIpConf(uint32_t) override { return false; }
    bool getIpConfUsedField(uint32_t adapter, bool& enabled, bool& dhcp, bool& gateway,
                            uint32_t& dnsCount) override;
    bool getIpConf(uint32_t, bool&, bool&, Qor_HostAddress&, Qor_HostAddress&, Qor_HostAddress&,
                   std::vector<uint8_t>&, std::list<Qor_HostAddress>&) override {
        return pNotCarried();
    }
    bool setIpConf(uint32_t, bool, bool, const Qor_HostAddress&, const Qor_HostAddress&,
                   const Qor_HostAddress&, const std::vector<uint8_t>&,
                   const std::list<Qor_HostAddress>&) override {
        return pNotCarried();
    }
    bool isDhcpReleaseSupported() override { return false; }
    bool isGetHardwareUIDSupported() override { return false; }

    // The fixed cipher's key and IV: the model's.
    const uint8_t* getAesSecret() override { return aes256Secret(); }
    const uint8_t* getAesIV() override { return aes256Iv(); }

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;
    void pUpdateDeviceInfo(const DeviceInfo4& record) override;
    bool pSetMode(Mode mode) override;
    bool pRestart(bool, bool) override { return pNotCarried(); }

private:
    using Table = Qor_InterfaceTable<Qor_Parvo7BNet>;
    static const Table::Row Interfaces[];
    static Qor_Interface* pRefused(Qor_Parvo7BNet&);

    static bool pNotCarried();

    // The packet file manager of the current open: the device lists it, this class owns it.
    std::unique_ptr<Qor_FileManagerInterface> _files;
};
