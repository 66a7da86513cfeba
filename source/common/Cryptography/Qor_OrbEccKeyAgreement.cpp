/*
 * Derives the 32-byte link secret from two curve products of one fresh host scalar, one with the
 * device's fresh key and one with the model's fixed key. Both device keys are checked before they
 * are multiplied, and the secret is written only at the very end, so a failed call leaves it
 * untouched.
 */
#include "Cryptography/Qor_OrbEccKeyAgreement.h"

#include <cstring>

#include "Cryptography/Qor_Ecc.h"
#include "Runtime/Qor_Object.h"

namespace {
// Wipes the private scalar on every way out.
struct PrivateScalar {
    uint64_t d[4] = {0, 0, 0, 0};
    ~PrivateScalar() {
        volatile uint64_t* p = d;
        for (int i = 0; i < 4; ++i) p[i] = 0;
    }
};
}  // namespace

bool Qor_OrbEccKeyAgreement::agree(const Exchange& exchange, const uint8_t* fixedKey,
                                   uint8_t secret[32], const char* errorPath) {
    if (!fixedKey) return false;  // not provisioned; the model's loader said which
    // Checked before the exchange, so a bad constant fails without any traffic to the device.
    if (!ecc_valid_public_key(fixedKey)) {
        Qor_Object::setErrorD(Qor_Error_InvalidArgument,
                              "The model's fixed device key is not a point of the curve", false,
                              errorPath, 0);
        return false;
    }
    PrivateScalar scalar;
    EccPoint host;
    if (!ecc_make_key(&host, scalar.d)) {
        Qor_Object::setErrorD(Qor_Error_Qor_InternalError, "", false, errorPath, 0);
        return false;
    }
    uint8_t hostKey[64], deviceKey[64];
    // The digits are copied as they lie in memory, which gives the little-endian key format on a
    // little-endian host.
    std::memcpy(hostKey, host.x, 32);
    std::memcpy(hostKey + 32, host.y, 32);
    if (!exchange(hostKey, deviceKey)) return false;

    EccPoint device, fixed, sharedE, sharedF;
    std::memcpy(device.x, deviceKey, 32);
    std::memcpy(device.y, deviceKey + 32, 32);
    // A point off the curve would leak bits of d through the products below.
    if (!ecc_valid_point(&device)) {
        Qor_Object::setErrorD(Qor_Error_Qor_CommunicationError,
                              "The device's public key is not a point of the curve", false,
                              errorPath, 0);
        return false;
    }
    ecc_point_decompress(&fixed, fixedKey);
    // The device can reach this product only with the private key behind the fixed point, which
    // ties the secret to the model; the other product makes it new for each agreement.
    EccPoint_mult(&sharedF, &fixed, scalar.d, nullptr);
    EccPoint_mult(&sharedE, &device, scalar.d, nullptr);
    uint64_t key[4];
    for (int i = 0; i < 4; ++i) key[i] = sharedE.x[i] ^ sharedF.x[i];
    std::memcpy(secret, key, 32);
    std::memset(key, 0, sizeof key);
    return true;
}
