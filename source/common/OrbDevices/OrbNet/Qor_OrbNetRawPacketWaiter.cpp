#include "OrbDevices/OrbNet/Qor_OrbNetRawPacketWaiter.h"

#include "Qor_String.h"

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

bool Qor_OrbNetRawPacketWaiter::pReceive(Qor_ErrorCode& code) {
    if (_expected.empty()) return false;
    std::vector<uint8_t> head(_expected.size(), 0);
    size_t got = 0;
    peekHead(head.data(), head.size(), head.size(), got, code);
    if (code != Qor_Error_NoError || got < KemIdSize) return false;
    if (head != _expected) return false;
    return readAndStore(_expected.size(), true, code);
}
