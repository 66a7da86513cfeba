#pragma once

#include <cstdint>

// SHA-256 (FIPS 180-4) over a caller-owned context.
struct sha256_context {
    uint32_t countLow;   // bytes absorbed, modulo 2^32
    uint32_t countHigh;  // incremented each time countLow wraps
    uint32_t state[8];
    uint8_t buffer[64];  // the incomplete block: countLow % 64 bytes
};

static constexpr uint32_t Qor_Sha256DigestSize = 32;

sha256_context* sha256_init(sha256_context* ctx);
void sha256_update(sha256_context* ctx, const uint8_t* data, uint64_t length);
// Writes the 32-byte digest; the context then needs sha256_init for another message.
void sha256_final(sha256_context* ctx, uint8_t* digest);
void sha256(const uint8_t* data, uint32_t length, uint8_t* digest);
void sha256_process(sha256_context* ctx, const uint8_t* block);
