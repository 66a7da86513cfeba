#pragma once

#include <cstddef>
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"

// Takes the Ek1's next 1022-byte TCP frame of its family, whatever its command: a frame
// whose first `compareLength` bytes differ from the expected ones fails the wait with 34
// instead of leaving it to time out. Expecting a block index (at 9), it passes over the
// acknowledgement of an earlier block: a block sent again after a late acknowledgement is
// acknowledged twice, the second time while the next block waits.
class Qor_Ek1FrameWaiter : public Qor_OrbNetAckPacketWaiter {
public:
    Qor_Ek1FrameWaiter(const void* expected, size_t compareLength, Qor_OrbNetWaiterDevice* device);

protected:
    size_t headLength() const override { return KemIdSize; }
    bool headMatches(const uint8_t* head) const override { return familyMatches(head); }
    bool isStale(const std::vector<uint8_t>& reply) const override;

private:
    static constexpr size_t IndexAt = 9;
    std::vector<uint8_t> _expected;
};
