#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ArtNet/Qor_BasicArtNetDevice.h"
#include "ArtNet/Qor_MergerMode.h"
#include "ArtNet/Qor_VirtualArtNetInterface.h"
#include "Runtime/Qor_ReadWriteLock.h"

// A node the library plays on one of the machine's networks, so controllers can send it DMX:
// it answers ArtPoll (when asked to) with its own description, takes the ArtDmx sent to its
// input ports, merges the senders of each port (latest takes precedence) and tells the port's
// DMX-input listeners; DMX for an unknown Port-Address creates an input port, up to a cap.
class Qor_VirtualArtNetDevice : public Qor_BasicArtNetDevice, public Qor_VirtualArtNetInterface {
public:
    using Qor_BasicArtNetDevice::dispatchDatagram;
    using Qor_BasicArtNetDevice::getInterface;
    using Qor_BasicArtNetDevice::getMac;

    static constexpr uint32_t DefaultMaxAutomaticPorts = 32;

    struct Port {
        uint16_t inputAddress = 0;
        uint16_t outputAddress = 0;
        PortType type = PortType_Dmx512;
    };

    class Qor_VirtualArtNetDeviceDmxUniverse : public Qor_ArtNetDeviceDmxUniverse {
    public:
        Qor_VirtualArtNetDeviceDmxUniverse(uint32_t index, Qor_VirtualArtNetDevice* node,
                                           const DongleInfo& info, Qor_MergerMode mode);
        ~Qor_VirtualArtNetDeviceDmxUniverse() override;
        // At most 512 values, whatever the packet declares; the caller has checked that the
        // datagram holds what it declares.
        void receiveOpDmx(const Qor_HostAddress& sender, const uint8_t* packet, size_t size);
        Qor_DmxMerger<Qor_HostAddress>* getDmxMerger() const { return _merger; }
        void setDmxMerger(Qor_DmxMerger<Qor_HostAddress>* merger);

    private:
        Qor_DmxMerger<Qor_HostAddress>* _merger = nullptr;
        bool _ownsMerger = false;
    };

    static std::atomic<uint32_t> instanceCounter;

    Qor_VirtualArtNetDevice(Qor_ArtNetBus* bus, const Qor_HostAddress& address,
                            const Qor_HostAddress& mask, bool periodicPoll);
    ~Qor_VirtualArtNetDevice() override;

    void dispatchDatagram(const uint8_t* bytes, size_t size,
                          const Qor_HostAddress& sender) override;
    void dispatchOpDmxDatagram(const uint8_t* bytes, size_t size, const Qor_HostAddress& sender);
    // To the poller (never to the node itself), or broadcast when broadcast sending is on.
    bool sendPoolReply(const Qor_HostAddress& poller);
    // The 239 bytes the node answers with.
    ArtPollReply buildPollReply();
    PortType getCombinedPortType(uint32_t port);
    PortType pGetPortType(uint32_t port) const;
    void setMaxAutomaticPorts(uint32_t count) { _maxAutomaticPorts = count; }
    uint32_t getMaxAutomaticPorts() const { return _maxAutomaticPorts.load(); }
    uint32_t getInstanceNumber() const { return _instance; }

    // Qor_Device.
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    std::string getUid() const override;
    std::string getPathUid() const override { return getUid(); }
    std::string getDevicePath() const override { return "ARTNET(virtual)"; }

    // Qor_ArtNetInterface.
    uint16_t getOem() override;
    std::string getEstaName() override;
    std::string getShortName() override;
    std::string getLongName() override;
    std::string getNodeReport() override { return std::string(); }
    bool setShortName(const std::string& name) override;
    bool setLongName(const std::string& name) override;
    // Net, Sub-Net and the Universe nibble of each of the first four ports: every port address
    // follows the new Net and Sub-Net.
    bool setAddress(uint8_t net, uint8_t sub, uint8_t* inputs, uint8_t* outputs) override;
    bool setAddressNodeConfig(int8_t command) override;
    bool setInput(const uint8_t* input) override;
    const ArtPollReply* getDeviceInfo() override { return nullptr; }
    uint32_t getPortCount() override;
    uint8_t getNetSwitch() override;
    uint8_t getSubSwitch() override;
    uint8_t getPortInAddress(uint32_t port) override;
    uint8_t getPortOutAddress(uint32_t port) override;
    uint16_t getCompletPortInAddress(uint32_t port) override;
    uint16_t getCompletPortOutAddress(uint32_t port) override;
    PortType getPortType(uint32_t port) override;
    bool canOuputDataFromArtNet(uint32_t port) override;
    bool canInputDataOntoArtNet(uint32_t port) override;
    uint32_t getArtNetProtocol() override;
    StyleCode getStyleCode() override;
    uint16_t getUdpPort() override { return UdpPort; }

    // Qor_VirtualArtNetInterface.
    void setReplyToPool(bool reply) override { _replyToPoll = reply; }
    bool isReplyingToPool() const override { return _replyToPoll.load(); }
    void setOemCode(uint16_t code) override;
    void setEstaName(const std::string& name) override;
    void setStyle(StyleCode style) override;
    void setArtNetProtocol(uint32_t protocol) override;
    uint32_t addNewPort(PortType type, bool input, uint16_t inputAddress, bool output,
                        uint16_t outputAddress) override;
    void removePort(uint32_t port) override;
    void setAutomaticPortCreation(bool enable) override { _automaticPorts = enable; }
    bool getAutomaticPortCreation() override { return _automaticPorts.load(); }
    Qor_DmxMerger<Qor_HostAddress>* getDmxInMerger(uint32_t port) override;
    void setDmxInMerger(uint32_t port, Qor_DmxMerger<Qor_HostAddress>* merger) override;
    void setPortAddress(uint32_t port, PortType type, bool input, uint16_t inputAddress,
                        bool output, uint16_t outputAddress) override;

    // Qor_EthernetInterface.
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

    // Qor_DmxIoInterface.
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;

private:
    static PortType pCombined(PortType type, bool input, bool output);
    bool pSetText(std::string& stored, const std::string& text, size_t limit);
    Qor_VirtualArtNetDeviceDmxUniverse* pUniverse(uint32_t port);
    bool pAccepts(const Qor_HostAddress& sender);

    uint16_t _oem = 0x00FF;
    std::string _esta;
    std::string _shortName;
    std::string _longName;
    uint8_t _net = 0;
    uint8_t _sub = 0;
    std::vector<Port> _ports;
    mutable Qor_ReadWriteLock _portLock;
    StyleCode _style = StyleCode_Node;
    std::atomic<bool> _automaticPorts{true};
    std::atomic<bool> _replyToPoll{false};
    uint32_t _protocol = 2;
    Qor_MergerMode _mergerMode = Qor_MergerMode_Ltp;
    uint32_t _instance;
    std::atomic<uint32_t> _maxAutomaticPorts{DefaultMaxAutomaticPorts};
    std::atomic<uint32_t> _automaticPortCount{0};
};
