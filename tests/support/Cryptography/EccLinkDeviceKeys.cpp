#include "support/Cryptography/EccLinkDeviceKeys.h"

#include <cstring>
#include <stdexcept>

#include "Cryptography/Qor_Ecc.h"

namespace {
// Little-endian wire coordinates to and from the primitive's native point.
EccPoint fromWire(const uint8_t* wire) {
    EccPoint point;
    for (int d = 0; d < 4; ++d) {
        point.x[d] = point.y[d] = 0;
        for (int b = 7; b >= 0; --b) {
            point.x[d] = point.x[d] << 8 | wire[8 * d + b];
            point.y[d] = point.y[d] << 8 | wire[32 + 8 * d + b];
        }
    }
    return point;
}

void toWire(const uint64_t* value, uint8_t* wire) {
    for (int d = 0; d < 4; ++d)
        for (int b = 0; b < 8; ++b) wire[8 * d + b] = uint8_t(value[d] >> (8 * b));
}
}  // namespace

EccLinkDeviceKeys::EccLinkDeviceKeys() : _fixedCompressed(33) {
    EccPoint fixed;
    if (!ecc_make_key(&fixed, _fixedPrivate)) throw std::runtime_error("no random device");
    ecc_point_compress(_fixedCompressed.data(), &fixed);
}

std::vector<uint8_t> EccLinkDeviceKeys::fixedPublicCompressed() const { return _fixedCompressed; }

std::vector<uint8_t> EccLinkDeviceKeys::offerFreshKey() {
    EccPoint fresh;
    if (!ecc_make_key(&fresh, _freshPrivate)) throw std::runtime_error("no random device");
    std::vector<uint8_t> answer(64);
    toWire(fresh.x, answer.data());
    toWire(fresh.y, answer.data() + 32);
    return answer;
}

void EccLinkDeviceKeys::receiveHostKey(const uint8_t hostKey[64]) {
    EccPoint host = fromWire(hostKey), byFresh, byFixed;
    EccPoint_mult(&byFresh, &host, _freshPrivate, nullptr);
    EccPoint_mult(&byFixed, &host, _fixedPrivate, nullptr);
    uint64_t k[4];
    for (int d = 0; d < 4; ++d) k[d] = byFresh.x[d] ^ byFixed.x[d];
    _secret.assign(32, 0);
    toWire(k, _secret.data());
}

std::vector<uint8_t> EccLinkDeviceKeys::answerExchange(const uint8_t hostKey[64]) {
    std::vector<uint8_t> answer = offerFreshKey();
    receiveHostKey(hostKey);
    return answer;
}
