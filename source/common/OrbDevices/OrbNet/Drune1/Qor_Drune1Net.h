#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_SsaForFileManagerDevices.h"
#include "OrbDevices/Qor_XsaDevice.h"

// What the Drune 1A and 1B share on the network (OrbNet type 2, family "Drune_U1"): the older
// dialect (1460-byte requests, alive and mode without reply, the erase unacknowledged, files
// acknowledged with an 8-bit opcode), the reverse connection without login, two plain output
// universes, the show files kept by the device itself, no IP configuration and no firmware
// update. The bus builds a 1A for serials 1001 to 20000 and a 1B above.
class Qor_Drune1Net : public Qor_OrbNetDevice,
                      public Qor_OrbNetSsaDevice,
                      public Qor_SsaForFileManagerDevices,
                      public Qor_XsaDevice<Qor_DmxSampledStandAloneInterface> {
public:
    static constexpr uint32_t TcpSendBufferSize = 1460;
    static constexpr uint32_t PollReplySize = 51;
    static constexpr uint32_t UniverseCount = 2;
    static constexpr uint32_t Drune1ALastSerial = 20000;
    // Both models check compatibility themselves from this firmware on.
    static constexpr uint32_t DeviceSideCompatibilityFirmware = 0x0121;

    // One output line of 512 channels: always output, never input, statistics kept here.
    class Universe : public Qor_OrbNetDmxUniverse {
    public:
        Universe(uint32_t index, Qor_OrbNetDevice* device, const char* className);
        Qor_IoMode getIoMode() const override { return IoMode_Output; }
        // Output only; nothing is stored or sent.
        bool setIoMode(Qor_IoMode mode) override { return mode == IoMode_Output; }
        bool isIoModeSupported(Qor_IoMode mode) const override;
        bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
        uint32_t getHwDmxBufferSize() const override { return 512; }
        std::set<Qor_IoGender> getIoGenders() const override;
        uint64_t getDroppedFramesCount() override { return getDroppedFramesCount_withoutDmxInfo(); }
    };

    using Qor_OrbNetDevice::getInterface;
    using Qor_OrbNetDevice::initialize;
    using Qor_OrbNetDevice::isConfigUpToDate;
    using Qor_SsaForFileManagerDevices::writeShow;

    Qor_Drune1Net(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                  Qor_OrbNetBus* bus, const char* universeClassName);
    ~Qor_Drune1Net() override;

    // The bus's builder for a discovery reply of type 2, by serial; manual ones are refused.
    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);

    const char* getKemID() const override { return "Drune_U1"; }
    uint32_t getTcpSendBufferSize() const override { return TcpSendBufferSize; }
    uint32_t sizeOfPoolReply() const override { return PollReplySize; }
    NetDeviceType getOrbNetDeviceType() const override { return NetDevice_Drune1; }
    bool needAck() override { return false; }
    std::string getSVG() const override;

    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    bool initialize(bool full) override;
    // The record is never read on the network.
    bool isConfigUpToDate(bool) override { return true; }
    bool sendAlive() override { return sendAlive_NoReply(); }
    // Only the device's own datagrams are taken.
    void dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                             const Qor_HostAddress& sender) override;
    uint32_t getUniversesCount() override { return UniverseCount; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;

    // Stand-alone shows.
    bool eraseShow() override { return eraseShow_BugOpCode(); }
    uint64_t getHwMemorySize() override { return Qor_OrbNetSsaDevice::getHwMemorySize(); }
    bool writeEmptyShow() override { return notCarried(); }
    bool writeDemoShow() override { return notCarried(); }

    // Firmware: never updated over the network.
    bool isDeviceSideBackwardCompatibilitySupported() override {
        return getDeviceFirmwareVersion() >= DeviceSideCompatibilityFirmware;
    }
    bool canUpdateFirmware() override { return false; }
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    uint64_t getDeviceFirmwareDate() const override { return 0; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }

    // No IP configuration on the network (19).
    bool pUpdateConfigTcp() override { return notCarried(); }
    bool canModifyIpConf(uint32_t) override { return false; }
    bool getIpConfUsedField(uint32_t adapter, bool& enabled, bool& dhcp, bool& gateway,
                            uint32_t& dnsCount) override;
    bool getIpConf(uint32_t, bool&, bool&, Qor_HostAddress&, Qor_HostAddress&, Qor_HostAddress&,
                   std::vector<uint8_t>&, std::list<Qor_HostAddress>&) override {
        return notCarried();
    }
    bool setIpConf(uint32_t, bool, bool, const Qor_HostAddress&, const Qor_HostAddress&,
                   const Qor_HostAddress&, const std::vector<uint8_t>&,
                   const std::list<Qor_HostAddress>&) override {
        return notCarried();
    }
    bool isDhcpReleaseSupported() override { return false; }
    bool isGetHardwareUIDSupported() override { return false; }

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;
    void pUpdateDeviceInfo(const DeviceInfo4& record) override;
    bool pSetMode(Mode mode) override { return pSetMode_NoReply(mode); }
    // The NSA adapter of a model that has one; null otherwise.
    virtual Qor_Interface* pNsaInterface() { return nullptr; }
    // Error 19: what this dialect does not carry.
    static bool notCarried();

private:
    using Table = Qor_InterfaceTable<Qor_Drune1Net>;
    static const Table::Row Interfaces[];

    const char* _universeClassName;
    // The packet file manager of the current open: the device lists it, this class owns it.
    std::unique_ptr<Qor_FileManagerInterface> _files;
};
