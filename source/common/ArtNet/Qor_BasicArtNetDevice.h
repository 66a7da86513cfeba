#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ArtNet/Qor_ArtNetInterface.h"
#include "Dmx/Qor_DmxIoInterface.h"
#include "Dmx/Qor_DmxUniverse.h"
#include "Interfaces/Qor_EthernetInterface.h"
#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_Device.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_ThreadPool.h"

class Qor_ArtNetBus;
class Qor_UdpSocket;

// Base of the two kinds of Art-Net node object (found and emulated): a library device on the
// Art-Net bus with the Art-Net, Ethernet and DMX in/out interfaces. It owns no socket: every
// packet goes through the bus's socket to UDP 6454, and the bus hands it every datagram. Each
// DMX512 port is a universe that sends ArtDmx; a node may be polled every 30 s.
class Qor_BasicArtNetDevice : public Qor_Device,
                              public virtual Qor_ArtNetInterface,
                              public Qor_EthernetInterface,
                              public Qor_DmxIoInterface {
public:
    using Qor_Device::getInterface;
    using Qor_EthernetInterface::getMac;

    static constexpr uint64_t PollPeriodMs = 30000;
    static constexpr int PollPriority = 10;

    // One universe per node port: sends ArtDmx, delivers received ones.
    class Qor_ArtNetDeviceDmxUniverse : public Qor_DmxUniverse {
    public:
        Qor_ArtNetDeviceDmxUniverse(uint32_t index, Qor_BasicArtNetDevice* node,
                                    const DongleInfo& info);
        bool setIoMode(Qor_IoMode mode) override;
        bool sendDmx(const Qor_DmxSecuredBuffer& buffer) override;
        uint32_t getHwDmxBufferSize() const override { return 512; }
        std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_Unknown}; }
        // The caller has checked that the datagram holds the declared data.
        void receiveOpDmx(const ArtDmx* packet);
        uint8_t getSequence() const { return _sequence; }

    protected:
        Qor_BasicArtNetDevice* _node;
        uint8_t _sequence = 0;
    };

    // The 30-second poll; it re-queues itself while the node is open and the flag set.
    class Qor_PeriodicPollJob : public Qor_ThreadPool::Job {
    public:
        explicit Qor_PeriodicPollJob(Qor_BasicArtNetDevice* node);
        void run() override;

    private:
        Qor_BasicArtNetDevice* _node;
    };

    Qor_BasicArtNetDevice(Qor_ArtNetBus* bus, const Qor_HostAddress& address,
                          const Qor_HostAddress& mask, bool periodicPoll);
    ~Qor_BasicArtNetDevice() override;
    // Ends the poll cycle, waiting for a run in progress, before any part of the node goes.
    void pAboutToBeDestroyed() override;

    virtual bool checkAll(bool force) const;
    virtual bool sendPool(int8_t talkToMe);
    virtual void dispatchDatagram(const uint8_t* bytes, size_t size,
                                  const Qor_HostAddress& sender) = 0;
    void dispatchDatagram(const std::vector<uint8_t>& datagram, const Qor_HostAddress& sender) {
        dispatchDatagram(datagram.data(), datagram.size(), sender);
    }
    bool sendUdp(const void* data, uint32_t size);
    Qor_UdpSocket* _udpSocket() const;
    void emitConfigurationChanged();
    void setCrappyArtNetDevice() { _crappy = true; }
    Qor_ArtNetBus* getBus() const { return _bus; }

    // Qor_Device.
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_ArtNetDevice; }
    Qor_BusType getOwnerBusType() const override;
    Qor_WString getDeviceName() override;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    std::string getDevicePath() const override { return "ARTNET"; }

    // Qor_ArtNetInterface (the part common to both kinds).
    std::string getOemName() override;
    uint16_t getCommonPortAddress() override;
    void addConfigurationChangedListener(ConfigurationChangedListener* listener) override;
    void removeConfigurationChangedListener(ConfigurationChangedListener* listener) override;
    bool isCrappyArtNetDevice() override { return _crappy.load(); }
    // Refused (ignored) once the node is destroyed.
    void setPerformPeriodicPoll(bool enable) override;
    bool getPerformPeriodicPoll() override { return _periodicPoll.load(); }
    // The poll period, a setting (30 s by default); it applies from the next queued poll.
    void setPollPeriodMs(uint64_t ms) { _pollPeriodMs = ms; }
    uint64_t getPollPeriodMs() const { return _pollPeriodMs.load(); }
    void setBroadcastSending(bool enable) override { _broadcastSending = enable; }
    bool getBroadcastSending() override { return _broadcastSending.load(); }

    // Qor_EthernetInterface.
    Qor_HostAddress getLocalNetworkAddress() override;
    Qor_HostAddress getNetworkMask() override;
    bool getMac(std::vector<uint8_t>& mac) override;
    bool canModifyMac(uint32_t adapterIndex) override;
    bool setMac(uint32_t adapterIndex, const std::vector<uint8_t>& mac) override;
    bool getMac(uint32_t adapterIndex, std::vector<uint8_t>& mac) override;
    bool checkNetworkConnection(uint64_t& replyTimeUs) override;
    bool canModifyIpConf(uint32_t adapterIndex) override { return pAdapterOk(adapterIndex); }
    void enabledSendAlive(bool) override {}
    void setSendAlivePeriod(uint64_t) override {}
    bool isSendAliveEnabled() override { return false; }
    uint64_t getSendAlivePeriod() override { return 0; }
    int32_t getNetworkAdapterId() override { return 0; }

    // Qor_DmxIoInterface.
    uint32_t getUniversesCount() override { return getPortCount(); }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    bool saveDmxTuning() override;
    bool setDmxIoMode() override { return true; }

protected:
    void stateEntryAction(Qor_DeviceState oldState, Qor_DeviceState newState) override;
    bool pIsCommunicationOpen() const override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    void pSetNodeAddress(const Qor_HostAddress& address);
    void pSetMask(const Qor_HostAddress& mask);
    // Clears the flag, takes the job out of the pool and waits for a run in progress.
    void pStopPolling();
    // Only adapter 0 exists: error 23 for any other.
    bool pAdapterOk(uint32_t adapterIndex);
    // The capability record of a port.
    Qor_DmxUniverse::DongleInfo pPortInfo(uint32_t port);

    Qor_ArtNetBus* _bus;

private:
    std::atomic<bool> _broadcastSending{false};
    std::atomic<bool> _crappy{false};
    std::atomic<bool> _periodicPoll{false};
    std::atomic<uint64_t> _pollPeriodMs{PollPeriodMs};
    Qor_PeriodicPollJob _pollJob;
    // The pool the poll job went to: the stop finds it also while the library that owns it
    // is being destroyed (no longer published), which destroys its buses before its pool.
    std::atomic<Qor_ThreadPool*> _pollPool{nullptr};
    Qor_HostAddress _address;
    Qor_HostAddress _mask;
    mutable Qor_Mutex _addressMutex{Qor_Mutex::Recursive};
    uint8_t _mac[6] = {0, 0, 0, 0, 0, 0};
    Qor_ListenerManager<ConfigurationChangedListener> _configurationListeners;
};
