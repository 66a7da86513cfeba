#pragma once

#include <cstdint>
#include <vector>

// The device side of the elliptic-curve link agreement: the model's fixed key
// pair (its compressed public half is what the host is provisioned with) and,
// per exchange, a fresh key pair. From the host's key Q_h the device derives
// K = x(e Q_h) XOR x(f Q_h), 32 bytes least significant first.
class EccLinkDeviceKeys {
public:
    EccLinkDeviceKeys();

    std::vector<uint8_t> fixedPublicCompressed() const;
    // Makes a fresh pair, answers its public key in wire form (x, y little-endian)
    // and keeps the secret derived from the host key (also wire form).
    std::vector<uint8_t> answerExchange(const uint8_t hostKey[64]);
    // The same in two steps, as over USB where the device offers its key first.
    std::vector<uint8_t> offerFreshKey();
    void receiveHostKey(const uint8_t hostKey[64]);
    const std::vector<uint8_t>& secret() const { return _secret; }

private:
    uint64_t _fixedPrivate[4];
    uint64_t _freshPrivate[4] = {};
    std::vector<uint8_t> _fixedCompressed;
    std::vector<uint8_t> _secret;
};
