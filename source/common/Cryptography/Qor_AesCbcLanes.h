#pragma once

#include <cstddef>
#include <cstdint>

// CBC encryption of several buffers at once, each its own chain from one IV, through the
// CPU's AES instructions: a chain's blocks wait on each other, so one buffer at a time
// leaves the AES unit idle most of each round; the rounds of up to eight buffers are
// interleaved instead. The bytes are those of one CBC pass a buffer.
namespace Qor_AesCbcLanes {

// Whether encrypt can run here (the CPU has AES instructions).
bool available();
// Whole 16-byte blocks of each buffer (all `length` long); a partial tail stays clear.
// `roundKeys` are the rounds + 1 round keys of the FIPS 197 expansion, as bytes.
void encrypt(const uint8_t* roundKeys, int rounds, uint8_t* const* buffers, size_t count,
             uint32_t length, const uint8_t* iv);

}  // namespace Qor_AesCbcLanes
