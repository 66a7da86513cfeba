#include "Qor_Aes256.h"

#include <cstring>

#include "Qor_AesBlock.h"

using namespace Qor_AesBlock;

namespace {

// One step of the AES-256 key schedule: 32 bytes become the next two round keys.
void expandForward(uint8_t* k, uint8_t& rcon) {
    k[0] ^= sbox[k[29]] ^ rcon;
    k[1] ^= sbox[k[30]];
    k[2] ^= sbox[k[31]];
    k[3] ^= sbox[k[28]];
    rcon = xtime(rcon);
    for (int i = 4; i < 16; ++i) k[i] ^= k[i - 4];
    for (int i = 16; i < 20; ++i) k[i] ^= sbox[k[i - 4]];
    for (int i = 20; i < 32; ++i) k[i] ^= k[i - 4];
}

// Undoes expandForward, last byte first; rcon is the constant of the step undone.
void expandBackward(uint8_t* k, uint8_t rcon) {
    for (int i = 31; i >= 20; --i) k[i] ^= k[i - 4];
    for (int i = 16; i < 20; ++i) k[i] ^= sbox[k[i - 4]];
    for (int i = 15; i >= 4; --i) k[i] ^= k[i - 4];
    k[0] ^= sbox[k[29]] ^ rcon;
    k[1] ^= sbox[k[30]];
    k[2] ^= sbox[k[31]];
    k[3] ^= sbox[k[28]];
}

}  // namespace

void aes256_init(aes256_key_context* ctx, const uint8_t* key) {
    std::memcpy(ctx->enckey, key, 32);
    std::memcpy(ctx->deckey, key, 32);
    uint8_t rcon = 1;
    for (int i = 0; i < 7; ++i) expandForward(ctx->deckey, rcon);
}

void aes256_done(aes256_key_context* ctx) {
    std::memset(ctx->key, 0, sizeof ctx->key);
    std::memset(ctx->enckey, 0, sizeof ctx->enckey);
    std::memset(ctx->deckey, 0, sizeof ctx->deckey);
}

void aes256_encrypt_ecb(aes256_key_context* ctx, uint8_t* block) {
    uint8_t* k = ctx->key;
    std::memcpy(k, ctx->enckey, 32);
    addRoundKey(block, k);
    uint8_t rcon = 1;
    for (int round = 1; round < 14; ++round) {
        subBytesShiftRows(block);
        mixColumns(block);
        if (round & 1) {
            addRoundKey(block, k + 16);
        } else {
            expandForward(k, rcon);
            addRoundKey(block, k);
        }
    }
    subBytesShiftRows(block);
    expandForward(k, rcon);
    addRoundKey(block, k);
}

void aes256_decrypt_ecb(aes256_key_context* ctx, uint8_t* block) {
    uint8_t* k = ctx->key;
    std::memcpy(k, ctx->deckey, 32);
    addRoundKey(block, k);
    inverseShiftRowsSubBytes(block);
    uint8_t rcon = 0x80;
    for (int round = 13; round > 0; --round) {
        if (round & 1) {
            rcon = xtimeInverse(rcon);
            expandBackward(k, rcon);
            addRoundKey(block, k + 16);
        } else {
            addRoundKey(block, k);
        }
        inverseMixColumns(block);
        inverseShiftRowsSubBytes(block);
    }
    addRoundKey(block, k);
}

void aes256_encrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv) {
    const uint8_t* chain = iv;
    for (uint64_t offset = 0; offset + 16 <= length; offset += 16) {
        uint8_t* block = buffer + offset;
        xorBlock(block, chain);
        aes256_encrypt_ecb(ctx, block);
        chain = block;
    }
}

void aes256_decrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv) {
    uint8_t chain[16];
    uint8_t kept[16];
    std::memcpy(chain, iv, 16);
    for (uint64_t offset = 0; offset + 16 <= length; offset += 16) {
        uint8_t* block = buffer + offset;
        std::memcpy(kept, block, 16);
        aes256_decrypt_ecb(ctx, block);
        xorBlock(block, chain);
        std::memcpy(chain, kept, 16);
    }
}
