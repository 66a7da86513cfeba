#pragma once

#include <atomic>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetWaiterDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetPacketSizes.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiters.h"

// The device as the waiters see it: a Parvo11A on one TCP socket, with the
// static reply sizes. Counts the frames handed to it and the channel releases.
class OrbNetFakeDevice : public Qor_OrbNetWaiterDevice {
public:
    explicit OrbNetFakeDevice(Qor_PacketWaiters* dispatcher = nullptr) : _dispatcher(dispatcher) {}
    const char* getKemID() const override { return "Parvo11A"; }
    uint32_t getPacketSize(uint16_t opCode, bool reply) const override {
        return Qor_OrbNetPacketSizes::getPacketSizeStatic(opCode, reply);
    }
    Qor_TcpSocket* getWaiterSocket() const override { return socket; }
    bool dispatchTcpFrame(Qor_OrbNetAbstractPacketWaiter*) override {
        ++frames;
        return true;
    }
    void stopTcpCommunication() override { ++channelReleases; }
    bool removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) override {
        return _dispatcher && _dispatcher->removePacketWaiter(waiter);
    }

    Qor_TcpSocket* socket = nullptr;
    std::atomic<int> frames{0};
    std::atomic<int> channelReleases{0};

private:
    Qor_PacketWaiters* _dispatcher;
};
