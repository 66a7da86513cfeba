#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Interfaces/Qor_MultiDriveInterface.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetEccAesCryptography.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetZuvDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCloud.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetFileFirmware.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetInternet.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetNsaRemoteControl.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRtc.h"
#include "OrbDevices/Parvo11/Qor_Parvo11.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_NsaForFileManagerDevices.h"

class Qor_IoPortInterface;

// The network transport of the Parvo 11 models: the OrbNet device reached by direct
// connection with the login "software", its 284-byte record read over the command
// channel, DMX under the AES-128 link agreed at every full open, the clock, internet,
// the SD card as drive 0 with its FAT file manager, and NSA shows written into it. Only
// a virtual base of a model leaf, which gives the model's tables and panel.
class Qor_Parvo11Net : public Qor_OrbNetZuvDevice,
                       public Qor_NsaForFileManagerDevices,
                       public Qor_OrbNetNsaDevice,
                       public virtual Qor_Parvo11,
                       public virtual Qor_OrbNetRtc,
                       public Qor_OrbNetEccAesCryptography,
                       public Qor_OrbNetNsaRemoteControl,
                       public Qor_OrbNetFileFirmware,
                       public Qor_OrbNetInternet,
                       public Qor_MultiDriveInterface,
                       public Qor_OrbNetCloud {
public:
    static constexpr const char* Login = "software";
    static constexpr uint32_t TcpSendBufferSize = 600;
    static constexpr uint32_t PollReplySize = 58;
    // The firmware past which the module versions are reported.
    static constexpr uint32_t ModuleVersionFirmware = 0x104;

    // One universe: 512 channels, female connector, self test.
    class Qor_Parvo11_DmxCryptUniverse : public Qor_OrbNetCryptDmxUniverse {
    public:
        Qor_Parvo11_DmxCryptUniverse(uint32_t index, Qor_OrbNetDevice* device,
                                     Qor_OrbCryptography* cipher, const DongleInfo& info);
        std::set<Qor_IoGender> getIoGenders() const override;
        uint32_t getHwDmxBufferSize() const override { return 512; }
        bool isDmxSelfTestSupported() override { return true; }
        // Output from the start, without the port subscription of a mode change.
        void startAsOutput() { pStoreIoMode(IoMode_Output); }
    };

    using Qor_OrbNetZuvDevice::getInterface;
    using Qor_OrbNetZuvDevice::getStamp;
    using Qor_OrbNetZuvDevice::initialize;

    ~Qor_Parvo11Net() override;

    // The leaf's universe count (4, 4 or 8).
    virtual uint32_t getUniversesCount() override = 0;

    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    bool canRestart() override { return true; }
    bool initialize(bool full) override;
    bool isConfigUpToDate(bool force) override;
    using Qor_OrbDevice::isConfigUpToDate;

    uint32_t getTcpSendBufferSize() const override { return TcpSendBufferSize; }
    uint32_t sizeOfPoolReply() const override { return PollReplySize; }
    bool needAck() override { return true; }
    bool pUpdateConfigTcp() override;
    bool sendAlive() override { return sendAlive_Async(); }
    void dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                             const Qor_HostAddress& sender) override;

    bool isDeviceSideBackwardCompatibilitySupported() override { return true; }
    bool getRawConfiguration(std::vector<uint8_t>& record);
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override;
    bool isModuleVersionSupported(uint8_t module) const override;
    bool initMemberFromConfiguration(const Qor_Parvo11::Configuration_100& record) override;
    bool isGetHardwareUIDSupported() override { return true; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;

    bool getMac(std::vector<uint8_t>& mac) override;
    bool getMac(uint32_t adapter, std::vector<uint8_t>& mac) override;
    bool isDhcpReleaseSupported() override { return true; }
    bool isDnsSupported() { return false; }
    bool dnsDummyQuery();
    // Asks the device (121) for the configuration it runs with; the DNS server is appended.
    bool getCurrentIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                          Qor_HostAddress& mask, Qor_HostAddress& gateway,
                          std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dns);

    // Shows live in "Show1" on the card; the device plays them in its stand-alone mode. The
    // erase empties that folder, then the device erases its show (request 33).
    bool eraseShow() override { return Qor_OrbNetNsaDevice::eraseShow(); }
    uint64_t getHwMemorySize() override { return Qor_NsaForFileManagerDevices::getHwMemorySize(); }
    bool enterStandAloneMode() override { return setMode(Mode_StandAlone); }
    bool leaveStandAloneMode() override { return setMode(Mode_DmxInOut); }
    bool isInStandAloneMode() override { return getMode() == Mode_StandAlone; }

    bool isGetSetRtcAvailable() override { return true; }
    bool isCloudAssociationSupported() override { return true; }

    // Remote control of the show the device plays: every command kind, no events of its own.
    std::vector<std::string> getSupportedProperties() override { return {}; }
    std::vector<std::string> getSupportedEvents() override { return {}; }
    std::set<Qor_IoEventType> getSupportedEventsTypes(std::string) override { return {}; }
    bool sendEvent(const std::string&, const Qor_IoEventType&, unsigned short) override {
        return pNotSupported();
    }
    unsigned short getMaxValueSlider() override { return 255; }
    bool disableHorizontalSlider() override { return false; }
    bool isColorSupported() const override { return true; }
    bool isDimmerSupported() const override { return true; }
    bool isSpeedSupported() const override { return true; }
    bool isHueSupported() const override { return true; }
    bool isSaturationSupported() const override { return true; }
    bool isExtraColorSupported() const override { return true; }
    unsigned int getMaxColorValue() const override { return 0xFFFF; }
    unsigned int getMaxDimmerValue() const override { return 0xFFFF; }
    unsigned int getMaxSpeedValue() const override { return 6000; }
    unsigned int getMaxHueValue() const override { return 0x5FFF9; }
    unsigned int getMaxSaturationValue() const override { return 0xFFFF; }
    unsigned int getMaxExtraColorValue() const override { return 0xFFFF; }
    unsigned int getDefaultColorValue() const override { return 0; }
    unsigned int getDefaultDimmerValue() const override { return 0xFFFF; }
    unsigned int getDefaultSpeedValue() const override { return 1000; }
    unsigned int getDefaultHueValue() const override { return 0; }
    unsigned int getDefaultSaturationValue() const override { return 0xFFFF; }
    unsigned int getDefaultExtraColorValue() const override { return 0; }
    Qor_WString getDriveName(uint64_t drive) const override;

    // The link-cipher constants of the model.
    const uint8_t* getEccQf() override = 0;
    const uint8_t* getIV() override = 0;

    const char* getKemID() const override = 0;
    NetDeviceType getOrbNetDeviceType() const override = 0;
    Qor_WString getDeviceName() override { return Qor_OrbNetZuvDevice::getDeviceName(); }
    std::string getName() const override { return Qor_OrbNetZuvDevice::getName(); }
    void setName(const std::string& name) override { Qor_OrbNetZuvDevice::setName(name); }

protected:
    Qor_Parvo11Net(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus, const DeviceInfo4& info);

    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;
    void pUpdateDeviceInfo(const DeviceInfo4& record) override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    bool pRestart(bool showAsHotPlug, bool reload) override;
    void pAboutToBeDestroyed() override;
    // A pushed port state (265) goes to the leaf's port interface.
    bool pHandleUnsolicitedFrame(uint16_t opCode, const uint8_t* frame, size_t size) override;
    // The leaf's port interface.
    virtual Qor_IoPortInterface* pIoPort() = 0;
    virtual bool pTakeIoState(const uint8_t* frame, size_t size) = 0;

private:
    using Table = Qor_InterfaceTable<Qor_Parvo11Net>;
    static const Table::Row Interfaces[];
    static bool pReachable(const Qor_Parvo11Net& device) { return device.pIsCommunicationOpen(); }

    void pSwitchToDirectConnection(uint16_t port);

    // The card's file manager of the current open: the device lists it, this class owns it.
    std::unique_ptr<Qor_FileManagerInterface> _card;
};
