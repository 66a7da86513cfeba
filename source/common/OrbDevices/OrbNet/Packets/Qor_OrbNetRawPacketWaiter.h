#pragma once

#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"

// Waits for an exact byte string (at least 8 bytes of it pending to decide).
class Qor_OrbNetRawPacketWaiter : public Qor_OrbNetAbstractPacketWaiter {
public:
    Qor_OrbNetRawPacketWaiter(const std::vector<uint8_t>& expected, Qor_OrbNetWaiterDevice* device);
    Qor_OrbNetRawPacketWaiter(const void* expected, size_t length, Qor_OrbNetWaiterDevice* device);

    std::string toString() const override;

protected:
    bool pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) override;

private:
    std::vector<uint8_t> _expected;
};
