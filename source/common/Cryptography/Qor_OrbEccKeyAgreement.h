#pragma once

#include <cstdint>
#include <functional>

// The elliptic-curve agreement of the ECC link ciphers: a fresh host key pair d,
// Q_h; the device answers its fresh key Q_d; the secret is x(d Q_d) XOR x(d F)
// with F the model's fixed device key, 32 bytes least significant first. Public
// keys travel as 64 bytes: x then y, each 32 bytes little-endian.
class Qor_OrbEccKeyAgreement {
public:
    using Exchange = std::function<bool(const uint8_t hostKey[64], uint8_t deviceKey[64])>;

    // False with the last error set: a null fixed key (the model's loader recorded
    // why), 28 a fixed key off the curve,
    // 54 no key pair (random source failed), 34 a device key off the curve, or the
    // exchange's own error.
    static bool agree(const Exchange& exchange, const uint8_t* fixedKey, uint8_t secret[32],
                      const char* errorPath);
};
