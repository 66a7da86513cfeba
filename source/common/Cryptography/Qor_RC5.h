#pragma once

#include <cstdint>

// RC5 with 64-bit words, 18 rounds and a 32-byte key, keyed from the 32-bit magic constants
// held in 64-bit words (so its round keys differ from those of standard RC5-64).
struct RC5_CTX {
    uint64_t S[38];
};

void RC5_SETUP(const unsigned char* key, RC5_CTX* context);
void RC5_ENCRYPT(const RC5_CTX* context, uint64_t a, uint64_t b, uint64_t* outA, uint64_t* outB);
void RC5_DECRYPT(const RC5_CTX* context, uint64_t a, uint64_t b, uint64_t* outA, uint64_t* outB);
