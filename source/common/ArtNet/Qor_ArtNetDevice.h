#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ArtNet/Qor_BasicArtNetDevice.h"
#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Runtime/Qor_ReadWriteLock.h"

// An Art-Net node found on the network. Its description is the node's last ArtPollReply, kept
// byte for byte; it is reconfigured with ArtAddress, ArtInput and ArtIpProg, takes in the
// ArtDmx the node sends for its input ports and reports the node's firmware version.
// Its address follows a reply only where the reply names the address it came from.
class Qor_ArtNetDevice : public Qor_BasicArtNetDevice, public Qor_FirmwareManagementInterface {
public:
    using Qor_BasicArtNetDevice::dispatchDatagram;
    using Qor_BasicArtNetDevice::getInterface;
    using Qor_BasicArtNetDevice::getMac;
    using Qor_BasicArtNetDevice::setAddress;

    // Frames, seconds, minutes, hours and type, in the order ArtTimeCode carries them.
    struct TimeCode {
        uint8_t frames = 0;
        uint8_t seconds = 0;
        uint8_t minutes = 0;
        uint8_t hours = 0;
        uint8_t type = 0;
    };

    Qor_ArtNetDevice(Qor_ArtNetBus* bus, const ArtPollReply& reply, const Qor_HostAddress& sender,
                     const Qor_HostAddress& mask);
    ~Qor_ArtNetDevice() override;

    // Replaces the stored reply when it differs; the listeners are told after the lock is
    // released. The node address takes the reply's IP field only when it equals the sender.
    void setDeviceInfo(const ArtPollReply& reply, const Qor_HostAddress& sender);
    // The bus moves a node whose reply came from its own new address.
    void moveTo(const Qor_HostAddress& address);

    virtual bool isDhcpEnabled() const;
    virtual bool sendTimeCode(const TimeCode& timeCode);

    // Qor_Device.
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    std::string getSVG() const override;
    std::string getUid() const override;
    std::string getPathUid() const override;

    // Qor_BasicArtNetDevice.
    void dispatchDatagram(const uint8_t* bytes, size_t size,
                          const Qor_HostAddress& sender) override;

    // Qor_ArtNetInterface.
    const ArtPollReply* getDeviceInfo() override { return &_reply; }
    uint16_t getOem() override;
    std::string getEstaName() override;
    std::string getShortName() override;
    std::string getLongName() override;
    std::string getNodeReport() override;
    uint16_t getUdpPort() override;
    uint32_t getPortCount() override;
    uint8_t getNetSwitch() override;
    uint8_t getSubSwitch() override;
    PortType getPortType(uint32_t port) override;
    bool canOuputDataFromArtNet(uint32_t port) override;
    bool canInputDataOntoArtNet(uint32_t port) override;
    uint8_t getPortInAddress(uint32_t port) override;
    uint8_t getPortOutAddress(uint32_t port) override;
    uint16_t getCompletPortInAddress(uint32_t port) override;
    uint16_t getCompletPortOutAddress(uint32_t port) override;
    uint32_t getArtNetProtocol() override;
    StyleCode getStyleCode() override;
    bool setShortName(const std::string& name) override;
    bool setLongName(const std::string& name) override;
    bool setAddress(uint8_t net, uint8_t sub, uint8_t* inputs, uint8_t* outputs) override;
    bool setAddressNodeConfig(int8_t command) override;
    bool setInput(const uint8_t* input) override;

    // Qor_EthernetInterface.
    bool getMac(std::vector<uint8_t>& mac) override;
    bool getIpConfUsedField(uint32_t adapterIndex, bool& hasEthernetEnabled, bool& hasDhcpEnable,
                            bool& hasGateway, uint32_t& dnsServerCount) override;
    bool getIpConf(uint32_t adapterIndex, bool& ethernetEnabled, bool& dhcpEnabled,
                   Qor_HostAddress& address, Qor_HostAddress& mask, Qor_HostAddress& gateway,
                   std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dnsServers) override;
    bool setIpConf(uint32_t adapterIndex, bool ethernetEnabled, bool dhcpEnabled,
                   const Qor_HostAddress& address, const Qor_HostAddress& mask,
                   const Qor_HostAddress& gateway, const std::vector<uint8_t>& mac,
                   const std::list<Qor_HostAddress>& dnsServers) override;
    bool isDhcpReleaseSupported() override { return false; }
    // ArtIpProg programming only the address, or only the mask.
    bool setAddress(const Qor_HostAddress& address, bool dhcp);
    bool setSubMask(const Qor_HostAddress& mask);
    Qor_DmxUniverse* getDmxInputUniverseByArtNetAddress(uint16_t portAddress);

    // Qor_FirmwareManagementInterface.
    uint16_t getDeviceFirmwareVersion() const override;
    uint64_t getDeviceFirmwareDate() const override { return 0; }
    bool checkDeviceFirmwareCompatible(bool& compatible) override;
    bool canUpdateFirmware() override { return false; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override;
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override;
    bool enterBootloaderMode(bool emitHotPlug, uint8_t selector) override;
    Qor_Device* enterBootloaderModeAndGetDevice(bool emitHotPlug) override;
    // A node has no firmware channels of the library.
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel) const override {
        return std::string();
    }

private:
    // The stored reply under the read lock.
    ArtPollReply pReply() const;
    // ArtAddress from the stored reply, with the given changes.
    bool pSendAddress(const uint8_t* shortName, size_t shortLength, const uint8_t* longName,
                      size_t longLength, int8_t command, const uint8_t* programmed);
    bool pSendIpProg(uint8_t command, uint32_t address, uint32_t mask);

    ArtPollReply _reply{};
    mutable Qor_ReadWriteLock _replyLock;
    mutable uint8_t _randomIdentity[8] = {};
    mutable bool _randomDrawn = false;
    mutable Qor_Mutex _randomMutex{Qor_Mutex::Plain};
};
