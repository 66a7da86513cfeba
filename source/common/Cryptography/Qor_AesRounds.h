#pragma once

#include <cstdint>

// The AES rounds (FIPS 197) over 32-bit columns with lookup tables that merge
// SubBytes, ShiftRows and MixColumns; shared by the 128-bit and 256-bit ciphers.
// Schedules are big-endian column words, 4 x (rounds + 1) of them. A block is
// the state column by column (byte 4c + r is row r of column c).
namespace Qor_AesRounds {

// The FIPS 197 key expansion of a key of keyWords (4 or 8) words.
void expandKey(uint32_t* schedule, const uint8_t* key, int keyWords, int rounds);
// The equivalent inverse cipher's schedule: round keys reversed, InvMixColumns
// applied to the inner ones.
void invertSchedule(uint32_t* inverse, const uint32_t* schedule, int rounds);

void encryptBlock(const uint32_t* schedule, int rounds, const uint8_t* in, uint8_t* out);
void decryptBlock(const uint32_t* inverse, int rounds, const uint8_t* in, uint8_t* out);

// CBC over the whole 16-byte blocks of length bytes, in place; chain holds the
// chaining value going in and the last ciphertext block coming out.
void encryptCbc(const uint32_t* schedule, int rounds, uint8_t* buffer, uint64_t length,
                uint8_t* chain);
void decryptCbc(const uint32_t* inverse, int rounds, uint8_t* buffer, uint64_t length,
                uint8_t* chain);

// Counter mode over length bytes, in place: counter is a 128-bit big-endian number, left
// at the next unused value (a partial last block uses one up).
void counterMode(const uint32_t* schedule, int rounds, uint8_t* buffer, uint64_t length,
                 uint8_t* counter);

}  // namespace Qor_AesRounds
