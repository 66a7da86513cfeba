#pragma once

#include <cstdint>

// Byte-oriented AES round steps shared by the 128-bit and 256-bit ciphers.
// A block is the state column by column: byte 4c + r is row r of column c.
namespace Qor_AesBlock {

extern const uint8_t sbox[256];
extern const uint8_t inverseSbox[256];

void addRoundKey(uint8_t* block, const uint8_t* roundKey);
void subBytesShiftRows(uint8_t* block);
void inverseShiftRowsSubBytes(uint8_t* block);
void mixColumns(uint8_t* block);
void inverseMixColumns(uint8_t* block);
// Multiplication by x in GF(2^8) and its inverse, for the round constants.
uint8_t xtime(uint8_t value);
uint8_t xtimeInverse(uint8_t value);
void xorBlock(uint8_t* target, const uint8_t* source);

}  // namespace Qor_AesBlock
