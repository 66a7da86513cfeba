/*
 * Runs AES-256 through nettle or the portable rounds, as Qor_AesCpu decides at each call.
 * aes256_init has to fill the context first, and after aes256_done it has to run again before the
 * next use. The CBC calls take their IV as an argument and chain in a local copy, so no state
 * passes from one call to the next and the context is only read.
 */
#include "Qor_Aes256.h"

#include <nettle/cbc.h>

#include <cstdint>
#include <cstring>

#include "Qor_AesCbcLanes.h"
#include "Qor_AesCpu.h"
#include "Qor_AesRounds.h"

namespace {
constexpr int Rounds = 14;

// Stores the words big-endian, the reverse of how expandKey loads the key bytes.
void wordsToBytes(uint8_t* bytes, const uint32_t* words, int count) {
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = uint8_t(words[i] >> (24 - 8 * b));
}

uint64_t wholeBlocks(uint64_t length) { return length - length % AES_BLOCK_SIZE; }

// nettle's CBC decryption takes the block function in its generic form.
void decryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    aes256_decrypt(static_cast<const aes256_ctx*>(ctx), length, dst, src);
}
}  // namespace

void aes256_init(aes256_key_context* ctx, const uint8_t* key) {
    std::memcpy(ctx->enckey, key, 32);
    Qor_AesRounds::expandKey(ctx->schedule, key, 8, Rounds);
    Qor_AesRounds::invertSchedule(ctx->inverse, ctx->schedule, Rounds);
    // The expansion starts with the cipher key itself, so these 32 bytes equal enckey.
    wordsToBytes(ctx->key, ctx->schedule, 8);
    // Words 52 to 59 of the 60 are round keys 13 and 14.
    wordsToBytes(ctx->deckey, ctx->schedule + 52, 8);
    aes256_set_encrypt_key(&ctx->cpuEncrypt, key);
    aes256_invert_key(&ctx->cpuDecrypt, &ctx->cpuEncrypt);
}

void aes256_done(aes256_key_context* ctx) {
    // Writing through volatile keeps the compiler from dropping the stores when the context is not
    // read again.
    volatile uint8_t* bytes = reinterpret_cast<volatile uint8_t*>(ctx);
    for (size_t i = 0; i < sizeof *ctx; ++i) bytes[i] = 0;
}

void aes256_encrypt_ecb(aes256_key_context* ctx, uint8_t* block) {
    if (Qor_AesCpu::available())
        aes256_encrypt(&ctx->cpuEncrypt, AES_BLOCK_SIZE, block, block);
    else
        Qor_AesRounds::encryptBlock(ctx->schedule, Rounds, block, block);
}

void aes256_decrypt_ecb(aes256_key_context* ctx, uint8_t* block) {
    if (Qor_AesCpu::available())
        aes256_decrypt(&ctx->cpuDecrypt, AES_BLOCK_SIZE, block, block);
    else
        Qor_AesRounds::decryptBlock(ctx->inverse, Rounds, block, block);
}

void aes256_encrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv) {
    // The cipher calls overwrite the chaining value, so they get a copy and the caller's iv stays
    // as it was.
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    if (!Qor_AesCpu::available())
        Qor_AesRounds::encryptCbc(ctx->schedule, Rounds, buffer, length, chain);
    else if (const uint64_t whole = wholeBlocks(length))
        cbc_aes256_encrypt(&ctx->cpuEncrypt, chain, size_t(whole), buffer, buffer);
}

void aes256_encrypt_cbc_each(aes256_key_context* ctx, uint8_t* const* buffers, size_t count,
                             uint64_t length, const uint8_t* iv) {
    // The lanes take a 32-bit length: 0x100000010 would be cut to 16 and leave nearly all of each
    // buffer in the clear. Longer buffers therefore go one at a time.
    if (!Qor_AesCbcLanes::available() || length > UINT32_MAX) {
        for (size_t i = 0; i < count; ++i) aes256_encrypt_cbc(ctx, buffers[i], length, iv);
        return;
    }
    // nettle keeps the expansion's bytes in order (its words little-endian).
    Qor_AesCbcLanes::encrypt(reinterpret_cast<const uint8_t*>(ctx->cpuEncrypt.keys), Rounds,
                             buffers, count, uint32_t(length), iv);
}

void aes256_decrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv) {
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    // The portable path needs the inverse schedule here, while encryption uses the plain one.
    if (!Qor_AesCpu::available())
        Qor_AesRounds::decryptCbc(ctx->inverse, Rounds, buffer, length, chain);
    else if (const uint64_t whole = wholeBlocks(length))
        cbc_decrypt(&ctx->cpuDecrypt, decryptBlocks, AES_BLOCK_SIZE, chain, size_t(whole), buffer,
                    buffer);
}
