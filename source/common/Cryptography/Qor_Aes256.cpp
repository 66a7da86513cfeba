#include "Qor_Aes256.h"

#include <cstring>

#include "Qor_AesRounds.h"

namespace {
constexpr int Rounds = 14;

void wordsToBytes(uint8_t* bytes, const uint32_t* words, int count) {
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = uint8_t(words[i] >> (24 - 8 * b));
}
}  // namespace

void aes256_init(aes256_key_context* ctx, const uint8_t* key) {
    std::memcpy(ctx->enckey, key, 32);
    Qor_AesRounds::expandKey(ctx->schedule, key, 8, Rounds);
    Qor_AesRounds::invertSchedule(ctx->inverse, ctx->schedule, Rounds);
    wordsToBytes(ctx->key, ctx->schedule, 8);
    wordsToBytes(ctx->deckey, ctx->schedule + 52, 8);
}

void aes256_done(aes256_key_context* ctx) {
    volatile uint8_t* bytes = reinterpret_cast<volatile uint8_t*>(ctx);
    for (size_t i = 0; i < sizeof *ctx; ++i) bytes[i] = 0;
}

void aes256_encrypt_ecb(aes256_key_context* ctx, uint8_t* block) {
    Qor_AesRounds::encryptBlock(ctx->schedule, Rounds, block, block);
}

void aes256_decrypt_ecb(aes256_key_context* ctx, uint8_t* block) {
    Qor_AesRounds::decryptBlock(ctx->inverse, Rounds, block, block);
}

void aes256_encrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv) {
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    Qor_AesRounds::encryptCbc(ctx->schedule, Rounds, buffer, length, chain);
}

void aes256_decrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv) {
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    Qor_AesRounds::decryptCbc(ctx->inverse, Rounds, buffer, length, chain);
}
