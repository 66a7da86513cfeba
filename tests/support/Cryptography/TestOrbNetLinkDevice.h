#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetLinkDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiters.h"

// The host-side device a link transport talks through: a socket subscribed to a
// dispatcher, a command channel that can be made busy, and a record of what the
// transport handed to the error recovery.
class TestOrbNetLinkDevice : public Qor_OrbNetLinkDevice {
public:
    TestOrbNetLinkDevice(Qor_PacketWaiters& dispatcher, Qor_TcpSocket* socket,
                         Qor_OrbNetConstant::NetDeviceType type);

    const char* getKemID() const override;
    uint32_t getPacketSize(uint16_t opCode, bool reply) const override;
    Qor_TcpSocket* getWaiterSocket() const override { return _socket; }
    bool dispatchTcpFrame(Qor_OrbNetAbstractPacketWaiter*) override { return true; }
    void stopTcpCommunication() override;
    bool removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) override;
    uint64_t getStamp() override { return ++_stamp; }
    Qor_OrbNetConstant::NetDeviceType getOrbNetDeviceType() const override { return _type; }
    bool addPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) override;
    Qor_TcpSocket* startTcpCommunication() override;
    void catchNetworkError(Qor_ErrorCode code) override;

    std::atomic<bool> busy{false};
    std::atomic<int> channelTakes{0}, channelReleases{0};
    std::vector<Qor_ErrorCode> recoveries() const;

private:
    Qor_PacketWaiters& _dispatcher;
    Qor_TcpSocket* _socket;
    Qor_OrbNetConstant::NetDeviceType _type;
    std::atomic<uint64_t> _stamp{1000};
    mutable std::mutex _mutex;
    std::vector<Qor_ErrorCode> _recoveries;
};
