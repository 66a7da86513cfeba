#include "Qor_Aes128.h"

#include <cstring>

#include "Qor_AesRounds.h"

namespace {
constexpr int Rounds = 10;
}

void aes128_init(aes128_key_context* ctx, const uint8_t* key) {
    Qor_AesRounds::expandKey(ctx->schedule, key, 4, Rounds);
    Qor_AesRounds::invertSchedule(ctx->inverse, ctx->schedule, Rounds);
    for (int i = 0; i < 44; ++i)
        for (int b = 0; b < 4; ++b)
            ctx->roundKeys[4 * i + b] = uint8_t(ctx->schedule[i] >> (24 - 8 * b));
}

void aes128_init_iv(aes128_key_context* ctx, const uint8_t* key, const uint8_t* iv) {
    aes128_init(ctx, key);
    aes128_set_iv(ctx, iv);
}

void aes128_set_iv(aes128_key_context* ctx, const uint8_t* iv) { std::memcpy(ctx->iv, iv, 16); }

void aes128_encrypt_ecb(aes128_key_context* ctx, uint8_t* block) {
    Qor_AesRounds::encryptBlock(ctx->schedule, Rounds, block, block);
}

void aes128_decrypt_ecb(aes128_key_context* ctx, uint8_t* block) {
    Qor_AesRounds::decryptBlock(ctx->inverse, Rounds, block, block);
}

void aes128_encrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length) {
    Qor_AesRounds::encryptCbc(ctx->schedule, Rounds, buffer, length, ctx->iv);
}

void aes128_decrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length) {
    Qor_AesRounds::decryptCbc(ctx->inverse, Rounds, buffer, length, ctx->iv);
}

void aes128_xcrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length) {
    uint8_t keystream[16];
    unsigned position = 16;
    for (uint32_t i = 0; i < length; ++i) {
        if (position == 16) {
            Qor_AesRounds::encryptBlock(ctx->schedule, Rounds, ctx->iv, keystream);
            for (int k = 15; k >= 0; --k) {
                if (++ctx->iv[k] != 0) break;
            }
            position = 0;
        }
        buffer[i] ^= keystream[position++];
    }
}
