#include "OrbDevices/OrbNet/Packets/Qor_OrbNetRawPacketWaiter.h"

#include <algorithm>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"
#include "Runtime/Qor_String.h"

Qor_OrbNetRawPacketWaiter::Qor_OrbNetRawPacketWaiter(const std::vector<uint8_t>& expected,
                                                     Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetRawPacketWaiter(expected.data(), expected.size(), device) {}

Qor_OrbNetRawPacketWaiter::Qor_OrbNetRawPacketWaiter(const void* expected, size_t length,
                                                     Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetAbstractPacketWaiter("Qor_OrbNetRawPacketWaiter", TypeRaw, true, device) {
    const uint8_t* bytes = static_cast<const uint8_t*>(expected);
    if (bytes) _expected.assign(bytes, bytes + length);
}

std::string Qor_OrbNetRawPacketWaiter::toString() const {
    return Qor_OrbNetAbstractPacketWaiter::toString() + " length " +
           std::to_string(_expected.size()) + ", data " + Qor_AsciiStringOf(_expected);
}

bool Qor_OrbNetRawPacketWaiter::pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode&) {
    if (_expected.empty() || !checkAll() || !getSocket()) return false;
    // At least 8 bytes (or the whole expectation) to judge; a pending head that
    // agrees so far waits for the rest.
    std::vector<uint8_t> head(_expected.size(), 0);
    size_t got = stream.peekSome(head.data(), head.size());
    if (got < std::min(_expected.size(), KemIdSize)) {
        stream.peek(head.data(), head.size());  // marks the head as waiting for more
        return false;
    }
    if (!std::equal(head.begin(), head.begin() + std::ptrdiff_t(got), _expected.begin()))
        return false;
    return takeAndStore(stream, _expected.size());
}
