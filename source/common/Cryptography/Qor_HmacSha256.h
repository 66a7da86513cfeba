#pragma once

#include <cstdint>

#include "Qor_Sha256.h"

// HMAC-SHA256 (RFC 2104, block size 64) over a caller-owned context.
struct hmac_sha256_ctx {
    sha256_context inner;
    sha256_context outer;
    uint8_t innerPaddedKey[64];
    uint8_t outerPaddedKey[64];
};

void hmac_sha256_init(hmac_sha256_ctx* ctx, const uint8_t* key, uint64_t keyLength);
void hmac_sha256_update(hmac_sha256_ctx* ctx, const uint8_t* data, uint64_t length);
// Writes the first macLength (at most 32) bytes of the tag; the context is spent.
void hmac_sha256_final(hmac_sha256_ctx* ctx, uint8_t* mac, uint64_t macLength);
void hmac_sha256(const uint8_t* key, uint64_t keyLength, const uint8_t* message,
                 uint64_t messageLength, uint8_t* mac, uint64_t macLength);
