#include "Cryptography/Qor_Sha1.h"

#include <cstring>

extern "C" {
// nettle's exported compression step: one 64-byte block into five state words.
void nettle_sha1_compress(uint32_t* state, const uint8_t* input);
}

Qor_Sha1Context* sha1_init(Qor_Sha1Context* ctx) {
    static const uint32_t initial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                        0xC3D2E1F0u};
    std::memcpy(ctx->state, initial, sizeof initial);
    ctx->byteCount = 0;
    ctx->blockUsed = 0;
    std::memset(ctx->block, 0, sizeof ctx->block);
    return ctx;
}

void sha1_update(Qor_Sha1Context* ctx, uint32_t length, const uint8_t* data) {
    ctx->byteCount += length;
    if (ctx->blockUsed > 0) {
        uint32_t take = 64 - ctx->blockUsed;
        if (take > length) take = length;
        std::memcpy(ctx->block + ctx->blockUsed, data, take);
        ctx->blockUsed += take;
        data += take;
        length -= take;
        if (ctx->blockUsed < 64) return;
        nettle_sha1_compress(ctx->state, ctx->block);
        ctx->blockUsed = 0;
    }
    for (; length >= 64; length -= 64, data += 64) nettle_sha1_compress(ctx->state, data);
    if (length > 0) {
        std::memcpy(ctx->block, data, length);
        ctx->blockUsed = length;
    }
}

void sha1_digest(Qor_Sha1Context* ctx, uint32_t length, uint8_t* digest) {
    const uint64_t bitCount = ctx->byteCount * 8;
    ctx->block[ctx->blockUsed++] = 0x80;
    if (ctx->blockUsed > 56) {
        std::memset(ctx->block + ctx->blockUsed, 0, 64 - ctx->blockUsed);
        nettle_sha1_compress(ctx->state, ctx->block);
        ctx->blockUsed = 0;
    }
    std::memset(ctx->block + ctx->blockUsed, 0, 56 - ctx->blockUsed);
    for (int i = 0; i < 8; ++i) ctx->block[56 + i] = uint8_t(bitCount >> (56 - 8 * i));
    nettle_sha1_compress(ctx->state, ctx->block);

    if (length > Qor_Sha1DigestSize) length = Qor_Sha1DigestSize;
    for (uint32_t i = 0; i < length; ++i)
        digest[i] = uint8_t(ctx->state[i / 4] >> (24 - 8 * (i % 4)));
    sha1_init(ctx);
}
