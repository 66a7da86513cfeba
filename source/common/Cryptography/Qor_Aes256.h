#pragma once

#include <nettle/aes.h>

#include <cstddef>
#include <cstdint>

// AES-256 (FIPS 197) in ECB and CBC mode, in place and without padding. The
// full schedule is kept so that a DMX frame costs only its rounds. Through the CPU's AES
// instructions where it has them (Qor_AesCpu), else the portable rounds.
struct aes256_key_context {
    uint8_t key[32];               // the first round-key pair
    uint8_t enckey[32];            // the cipher key
    uint8_t deckey[32];            // the last two round keys, where decryption starts
    uint32_t schedule[60];         // the 15 round keys as column words
    uint32_t inverse[60];          // the equivalent inverse cipher's round keys
    struct aes256_ctx cpuEncrypt;  // the same keys as nettle keeps them
    struct aes256_ctx cpuDecrypt;
};

void aes256_init(aes256_key_context* ctx, const uint8_t* key);
// Clears the whole context.
void aes256_done(aes256_key_context* ctx);
void aes256_encrypt_ecb(aes256_key_context* ctx, uint8_t* block);
void aes256_decrypt_ecb(aes256_key_context* ctx, uint8_t* block);
// Whole 16-byte blocks only; each call starts its chain from iv, which is not changed.
void aes256_encrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv);
// The same for each of `count` buffers of one length, side by side where the CPU has AES
// instructions.
void aes256_encrypt_cbc_each(aes256_key_context* ctx, uint8_t* const* buffers, size_t count,
                             uint64_t length, const uint8_t* iv);
void aes256_decrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv);
