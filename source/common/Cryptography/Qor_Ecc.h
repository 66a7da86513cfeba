#pragma once

#include <cstdint>
#include <string>

// Elliptic-curve cryptography on NIST P-256 (secp256r1). Native integers are
// four 64-bit digits, least significant first; byte forms are big-endian.
// Results are 1 (true) or 0 (false). Randomness is read from the system random
// device on each draw, so no state is kept between calls.

struct EccPoint {
    uint64_t x[4];
    uint64_t y[4];  // affine; x = y = 0 is the point at infinity
};

int ecc_make_key(EccPoint* publicKey, uint64_t privateKey[4]);
// Public key as a 33-byte compressed point, private key as 32 bytes.
int ecc_make_key(uint8_t publicKey[33], uint8_t privateKey[32]);
void ecc_point_compress(uint8_t compressed[33], const EccPoint* point);
// Recovers y from x and bit 0 of the first byte; an x off the curve is not detected.
void ecc_point_decompress(EccPoint* point, const uint8_t compressed[33]);
// result = scalar x point; initialZ, when given, randomises the projective start.
void EccPoint_mult(EccPoint* result, const EccPoint* point, const uint64_t scalar[4],
                   const uint64_t* initialZ);
// False also when the peer key is not a compressed point of the curve.
int ecdh_shared_secret(const uint8_t publicKey[33], const uint8_t privateKey[32],
                       uint8_t secret[32]);
int ecdsa_sign(const uint8_t privateKey[32], const uint8_t hash[32], uint8_t signature[64]);
int ecdsa_verify(const uint8_t publicKey[33], const uint8_t hash[32], const uint8_t signature[64]);
// The same with a key already decompressed and checked (ecc_valid_point), for a caller that
// checks many signatures of one key.
int ecdsa_verify(const EccPoint* publicKey, const uint8_t hash[32], const uint8_t signature[64]);
// Text listing of a fresh key pair, or "false" with error 29 as the last error.
std::string genetareEccKey();

// True when the compressed key has prefix 2 or 3 and an x of the curve.
int ecc_valid_public_key(const uint8_t publicKey[33]);
// True when a native point received from outside has coordinates below p, is not the
// point at infinity and lies on the curve.
int ecc_valid_point(const EccPoint* point);
// Random devices tried in order by each draw; tests point them elsewhere. Null restores
// the system devices.
void ecc_set_random_devices(const char* primary, const char* fallback);
