// Signature checks on P-256 through nettle's ECDSA, which is about twice as fast as the
// generic field code of Qor_Ecc.cpp.
#include <cstring>

#include "Cryptography/Qor_Ecc.h"
// nettle names its functions through macros that would take over ours.
#include <nettle/ecc-curve.h>
#include <nettle/ecc.h>
#include <nettle/ecdsa.h>
#undef ecdsa_sign
#undef ecdsa_verify

namespace {
constexpr size_t Digits = 4;
constexpr size_t ScratchLimbs = 256;
static_assert(sizeof(mp_limb_t) == sizeof(uint64_t), "limbs are the native 64-bit digits");

void limbsOf(mp_limb_t limbs[Digits], const uint8_t bigEndian[32]) {
    for (size_t i = 0; i < Digits; ++i) {
        uint64_t digit = 0;
        for (size_t j = 0; j < 8; ++j) digit = digit << 8 | bigEndian[32 - 8 * (i + 1) + j];
        limbs[i] = digit;
    }
}
}  // namespace

int ecdsa_verify(const EccPoint* publicKey, const uint8_t hash[32], const uint8_t signature[64]) {
    const struct ecc_curve* curve = nettle_get_secp_256r1();
    if (!publicKey || ecc_size(curve) != Digits ||
        size_t(ecc_ecdsa_verify_itch(curve)) > ScratchLimbs)
        return 0;
    // The point as nettle keeps it: x then y, least significant limb first. nettle also
    // refuses r or s outside 1 to n - 1.
    mp_limb_t point[2 * Digits], r[Digits], s[Digits], scratch[ScratchLimbs];
    std::memcpy(point, publicKey->x, sizeof publicKey->x);
    std::memcpy(point + Digits, publicKey->y, sizeof publicKey->y);
    limbsOf(r, signature);
    limbsOf(s, signature + 32);
    return ecc_ecdsa_verify(curve, point, 32, hash, r, s, scratch) ? 1 : 0;
}
