/*
 * Computes HMAC-SHA256 with two running hashes: init feeds each of them a 64-byte padded key
 * block, update extends only the inner one, and final hashes the inner digest into the outer. The
 * calls must run init, then the updates, then final, as the one-shot function at the end does.
 */
#include "Qor_HmacSha256.h"

#include <cstring>

void hmac_sha256_init(hmac_sha256_ctx* ctx, const uint8_t* key, uint64_t keyLength) {
    uint8_t hashedKey[Qor_Sha256DigestSize];
    // A key longer than one block is replaced by its digest: 65 bytes become 32, and the other 32
    // bytes of each block stay plain padding.
    if (keyLength > 64) {
        sha256(key, static_cast<uint32_t>(keyLength), hashedKey);
        key = hashedKey;
        keyLength = Qor_Sha256DigestSize;
    }
    std::memset(ctx->innerPaddedKey, 0x36, 64);
    std::memset(ctx->outerPaddedKey, 0x5c, 64);
    for (uint64_t i = 0; i < keyLength; ++i) {
        ctx->innerPaddedKey[i] ^= key[i];
        ctx->outerPaddedKey[i] ^= key[i];
    }
    sha256_init(&ctx->inner);
    sha256_update(&ctx->inner, ctx->innerPaddedKey, 64);
    sha256_init(&ctx->outer);
    sha256_update(&ctx->outer, ctx->outerPaddedKey, 64);
}

void hmac_sha256_update(hmac_sha256_ctx* ctx, const uint8_t* data, uint64_t length) {
    sha256_update(&ctx->inner, data, length);
}

void hmac_sha256_final(hmac_sha256_ctx* ctx, uint8_t* mac, uint64_t macLength) {
    uint8_t digest[Qor_Sha256DigestSize];
    sha256_final(&ctx->inner, digest);
    sha256_update(&ctx->outer, digest, sizeof digest);
    sha256_final(&ctx->outer, digest);
    // A larger request is cut to the digest size; the rest of mac is left unwritten.
    if (macLength > sizeof digest) macLength = sizeof digest;
    std::memcpy(mac, digest, macLength);
}

void hmac_sha256(const uint8_t* key, uint64_t keyLength, const uint8_t* message,
                 uint64_t messageLength, uint8_t* mac, uint64_t macLength) {
    hmac_sha256_ctx ctx;
    hmac_sha256_init(&ctx, key, keyLength);
    hmac_sha256_update(&ctx, message, messageLength);
    hmac_sha256_final(&ctx, mac, macLength);
}
