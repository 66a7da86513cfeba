#include "OrbDevices/OrbNet/Ek1/Qor_Ek1FrameWaiter.h"

#include <algorithm>

Qor_Ek1FrameWaiter::Qor_Ek1FrameWaiter(const void* expected, size_t compareLength,
                                       Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAckPacketWaiter("Qor_Ek1FrameWaiter", 0, expected, compareLength, 1022, false,
                                device) {
    const uint8_t* bytes = static_cast<const uint8_t*>(expected);
    if (bytes) _expected.assign(bytes, bytes + compareLength);
}

bool Qor_Ek1FrameWaiter::isStale(const std::vector<uint8_t>& reply) const {
    if (_expected.size() <= IndexAt || reply.size() <= IndexAt) return false;
    return std::equal(_expected.begin(), _expected.begin() + IndexAt, reply.begin()) &&
           reply[IndexAt] < _expected[IndexAt];
}
