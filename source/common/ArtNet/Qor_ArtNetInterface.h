#pragma once

#include <cstdint>
#include <string>

#include "ArtNet/Qor_ArtNetTypesAndConstants.h"
#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_Listener.h"

class Qor_Device;
class Qor_DmxSecuredBuffer;
class Qor_UdpSocket;

// What every Art-Net node device offers (interface type 2): its description, its ports and
// their Port-Addresses, its reconfiguration through Art-Net packets, the periodic poll and
// broadcast switches and the configuration-changed listeners. The static old-way sender puts
// one ArtDmx on the networks from a socket of its own, without any node object.
class Qor_ArtNetInterface : public Qor_Interface, public Qor_ArtNetTypesAndConstants {
public:
    class ConfigurationChangedListener : public Qor_Listener {
    public:
        virtual void onConfigurationChanged(Qor_Device* device) = 0;
    };

    Qor_ArtNetInterface() : Qor_Interface(Qor_InterfaceType_ArtNet) {}
    ~Qor_ArtNetInterface() override = default;

    std::string getInterfaceName() const override { return "Qor_ArtNetInterface"; }
    virtual bool setInput(const uint8_t* input) = 0;
    virtual uint16_t getOem() = 0;
    virtual std::string getOemName() = 0;
    virtual std::string getEstaName() = 0;
    virtual std::string getShortName() = 0;
    virtual bool setShortName(const std::string& name) = 0;
    virtual std::string getLongName() = 0;
    virtual bool setLongName(const std::string& name) = 0;
    virtual std::string getNodeReport() = 0;
    // The caller's two arrays of four may be rewritten with what was programmed.
    virtual bool setAddress(uint8_t net, uint8_t sub, uint8_t* inputs, uint8_t* outputs) = 0;
    virtual bool setAddressNodeConfig(int8_t command) = 0;
    virtual const ArtPollReply* getDeviceInfo() = 0;
    virtual uint32_t getPortCount() = 0;
    virtual uint8_t getNetSwitch() = 0;
    virtual uint8_t getSubSwitch() = 0;
    virtual uint8_t getPortInAddress(uint32_t port) = 0;
    virtual uint8_t getPortOutAddress(uint32_t port) = 0;
    virtual uint16_t getCommonPortAddress() = 0;
    virtual uint16_t getCompletPortInAddress(uint32_t port) = 0;
    virtual uint16_t getCompletPortOutAddress(uint32_t port) = 0;
    virtual PortType getPortType(uint32_t port) = 0;
    virtual bool canOuputDataFromArtNet(uint32_t port) = 0;
    virtual bool canInputDataOntoArtNet(uint32_t port) = 0;
    virtual uint32_t getArtNetProtocol() = 0;
    virtual StyleCode getStyleCode() = 0;
    virtual std::string getStyleName() { return StyleName(getStyleCode()); }
    virtual void addConfigurationChangedListener(ConfigurationChangedListener* listener) = 0;
    virtual void removeConfigurationChangedListener(ConfigurationChangedListener* listener) = 0;
    virtual bool isCrappyArtNetDevice() = 0;
    virtual uint16_t getUdpPort() = 0;
    virtual void setPerformPeriodicPoll(bool enable) = 0;
    virtual bool getPerformPeriodicPoll() = 0;
    virtual void setBroadcastSending(bool enable) = 0;
    virtual bool getBroadcastSending() = 0;

    // The names the exported functions use.
    void setPerformPeriodicPool(bool enable) { setPerformPeriodicPoll(enable); }
    bool getPerformPeriodicPool() { return getPerformPeriodicPoll(); }

    // Old-way sender: init once, send any number of times, then finalyze; init and finalyze
    // must not overlap a send.
    static bool initSendArtNetDmxOldWay();
    static bool sendArtNetDmxOldWay(uint16_t portAddress, const Qor_DmxSecuredBuffer& buffer);
    static void finalyzeSendArtNetDmxOldWay();

    // The 530-byte ArtDmx of a buffer: Length is the buffer's size (at most 512), data the first
    // min(channels, size, 512) values, the rest zero.
    static void buildArtDmx(ArtDmx& packet, uint16_t portAddress,
                            const Qor_DmxSecuredBuffer& buffer, uint32_t channels, uint8_t sequence,
                            uint8_t physical);

    static Qor_UdpSocket* _udpSockForOldArtnet;
};
