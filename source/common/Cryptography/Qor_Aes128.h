#pragma once

#include <cstdint>

// AES-128 (FIPS 197) in ECB, CBC and counter mode, in place and without padding.
struct aes128_key_context {
    uint8_t roundKeys[176];  // 11 round keys, the FIPS 197 expansion as bytes
    uint8_t iv[16];          // CBC chaining value, or the counter block in counter mode
    uint32_t schedule[44];   // the same round keys as column words, for the rounds
    uint32_t inverse[44];    // the equivalent inverse cipher's round keys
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
// Counter mode over any length (the name is historical): the IV is a 128-bit
// big-endian counter, left at the next unused value.
void aes128_xcrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length);
