#include "Qor_Aes128.h"

#include <cstring>

#include "Qor_AesBlock.h"

using namespace Qor_AesBlock;

void aes128_init(aes128_key_context* ctx, const uint8_t* key) {
    uint8_t* w = ctx->roundKeys;
    std::memcpy(w, key, 16);
    uint8_t rcon = 1;
    for (int i = 16; i < 176; i += 4) {
        uint8_t t0 = w[i - 4], t1 = w[i - 3], t2 = w[i - 2], t3 = w[i - 1];
        if (i % 16 == 0) {
            uint8_t first = t0;
            t0 = sbox[t1] ^ rcon;
            t1 = sbox[t2];
            t2 = sbox[t3];
            t3 = sbox[first];
            rcon = xtime(rcon);
        }
        w[i] = w[i - 16] ^ t0;
        w[i + 1] = w[i - 15] ^ t1;
        w[i + 2] = w[i - 14] ^ t2;
        w[i + 3] = w[i - 13] ^ t3;
    }
}

void aes128_init_iv(aes128_key_context* ctx, const uint8_t* key, const uint8_t* iv) {
    aes128_init(ctx, key);
    aes128_set_iv(ctx, iv);
}

void aes128_set_iv(aes128_key_context* ctx, const uint8_t* iv) { std::memcpy(ctx->iv, iv, 16); }

void aes128_encrypt_ecb(aes128_key_context* ctx, uint8_t* block) {
    addRoundKey(block, ctx->roundKeys);
    for (int round = 1; round < 10; ++round) {
        subBytesShiftRows(block);
        mixColumns(block);
        addRoundKey(block, ctx->roundKeys + 16 * round);
    }
    subBytesShiftRows(block);
    addRoundKey(block, ctx->roundKeys + 160);
}

void aes128_decrypt_ecb(aes128_key_context* ctx, uint8_t* block) {
    addRoundKey(block, ctx->roundKeys + 160);
    for (int round = 9; round > 0; --round) {
        inverseShiftRowsSubBytes(block);
        addRoundKey(block, ctx->roundKeys + 16 * round);
        inverseMixColumns(block);
    }
    inverseShiftRowsSubBytes(block);
    addRoundKey(block, ctx->roundKeys);
}

void aes128_encrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length) {
    for (uint32_t offset = 0; offset + 16 <= length; offset += 16) {
        uint8_t* block = buffer + offset;
        xorBlock(block, ctx->iv);
        aes128_encrypt_ecb(ctx, block);
        std::memcpy(ctx->iv, block, 16);
    }
}

void aes128_decrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length) {
    uint8_t kept[16];
    for (uint32_t offset = 0; offset + 16 <= length; offset += 16) {
        uint8_t* block = buffer + offset;
        std::memcpy(kept, block, 16);
        aes128_decrypt_ecb(ctx, block);
        xorBlock(block, ctx->iv);
        std::memcpy(ctx->iv, kept, 16);
    }
}

void aes128_xcrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length) {
    uint8_t keystream[16];
    unsigned position = 16;
    for (uint32_t i = 0; i < length; ++i) {
        if (position == 16) {
            std::memcpy(keystream, ctx->iv, 16);
            aes128_encrypt_ecb(ctx, keystream);
            for (int k = 15; k >= 0; --k) {
                if (++ctx->iv[k] != 0) break;
            }
            position = 0;
        }
        buffer[i] ^= keystream[position++];
    }
}
