#pragma once

#include <cstdint>

// AES-256 (FIPS 197) with round keys expanded on the fly from 32 stored bytes,
// in ECB and CBC mode, in place and without padding.
struct aes256_key_context {
    uint8_t key[32];     // round-key pair of the block operation in progress
    uint8_t enckey[32];  // the cipher key
    uint8_t deckey[32];  // the last two round keys, where decryption starts
};

void aes256_init(aes256_key_context* ctx, const uint8_t* key);
void aes256_done(aes256_key_context* ctx);
void aes256_encrypt_ecb(aes256_key_context* ctx, uint8_t* block);
void aes256_decrypt_ecb(aes256_key_context* ctx, uint8_t* block);
// Whole 16-byte blocks only; each call starts its chain from iv, which is not changed.
void aes256_encrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv);
void aes256_decrypt_cbc(aes256_key_context* ctx, uint8_t* buffer, uint64_t length,
                        const uint8_t* iv);
