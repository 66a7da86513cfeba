#pragma once

#include <nettle/aes.h>

#include <cstddef>
#include <cstdint>

// AES-128 (FIPS 197) in ECB, CBC and counter mode, in place and without padding.
// Through the CPU's AES instructions where it has them (Qor_AesCpu), else the portable
// rounds; the bytes are the same.
struct aes128_key_context {
    uint8_t roundKeys[176];        // 11 round keys, the FIPS 197 expansion as bytes
    uint8_t iv[16];                // CBC chaining value, or the counter block in counter mode
    uint32_t schedule[44];         // the same round keys as column words, for the rounds
    uint32_t inverse[44];          // the equivalent inverse cipher's round keys
    struct aes128_ctx cpuEncrypt;  // the same keys as nettle keeps them
    struct aes128_ctx cpuDecrypt;
};

void aes128_init(aes128_key_context* ctx, const uint8_t* key);
void aes128_init_iv(aes128_key_context* ctx, const uint8_t* key, const uint8_t* iv);
void aes128_set_iv(aes128_key_context* ctx, const uint8_t* iv);
void aes128_encrypt_ecb(aes128_key_context* ctx, uint8_t* block);
void aes128_decrypt_ecb(aes128_key_context* ctx, uint8_t* block);
// Whole 16-byte blocks only; a trailing partial block is left untouched. The chain
// continues across calls through the context's IV.
void aes128_encrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length);
void aes128_decrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length);
// The same chain started from iv, leaving the context as it was (threads may share it).
void aes128_encrypt_cbc_from(const aes128_key_context* ctx, uint8_t* buffer, uint32_t length,
                             const uint8_t* iv);
// The same for each of `count` buffers of one length, as many chains from iv, side by side
// where the CPU has AES instructions.
void aes128_encrypt_cbc_each(const aes128_key_context* ctx, uint8_t* const* buffers, size_t count,
                             uint32_t length, const uint8_t* iv);
// Counter mode over any length (the name is historical): the IV is a 128-bit
// big-endian counter, left at the next unused value.
void aes128_xcrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length);
