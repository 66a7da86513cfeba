#pragma once

#include <cstdint>

// SHA-1 (FIPS 180-4) for the machine identity and file hashes. The block
// compression is nettle's; buffering, padding and output are ours.
//
// nettle's own header maps these names to its functions through macros; drop
// them so that a unit including both still reaches the functions below.
#undef sha1_init
#undef sha1_update
#undef sha1_digest

struct Qor_Sha1Context {
    uint32_t state[5];
    uint64_t byteCount;  // message bytes absorbed so far
    uint32_t blockUsed;  // bytes waiting in block
    uint8_t block[64];
};

static constexpr uint32_t Qor_Sha1DigestSize = 20;

// Standard initial state and an empty message; returns ctx.
Qor_Sha1Context* sha1_init(Qor_Sha1Context* ctx);
void sha1_update(Qor_Sha1Context* ctx, uint32_t length, const uint8_t* data);
// Writes the first min(length, 20) digest bytes and starts a new message.
void sha1_digest(Qor_Sha1Context* ctx, uint32_t length, uint8_t* digest);
