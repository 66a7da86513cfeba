#pragma once

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"

// Waits for a versioned reply of a device: same opcode and stamp, the device's
// family id; reads the length its header announces (0 never matches).
class Qor_OrbNetVersionedStampedHeaderPacketWaiter : public Qor_OrbNetAbstractPacketWaiter {
public:
    Qor_OrbNetVersionedStampedHeaderPacketWaiter(uint16_t opCode, uint64_t stamp,
                                                 Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetVersionedStampedHeaderPacketWaiter(uint16_t opCode, uint64_t stamp,
                                                 bool stopTcpComWhenDestroyed,
                                                 Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetVersionedStampedHeaderPacketWaiter(
        const Qor_OrbNetConstant::VersionedStampedHeader& request, Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetVersionedStampedHeaderPacketWaiter(
        const Qor_OrbNetConstant::VersionedStampedHeader& request, bool stopTcpComWhenDestroyed,
        Qor_OrbNetWaiterDevice* device);

    uint16_t getOpCode() const { return _opCode; }
    uint64_t getStamp() const { return _stamp; }
    std::string toString() const override;
    std::string_view leadingBytes() const override { return familyLead(); }
    int32_t leadingOpCode() const override { return _opCode; }

protected:
    bool pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) override;

private:
    uint16_t _opCode;
    uint64_t _stamp;
};
