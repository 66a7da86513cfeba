#pragma once

#include <cstdint>

// 256-bit integers as four 64-bit digits, least significant first, and the
// arithmetic modulo the P-256 prime p and group order n beneath the curve code.
namespace Qor_EccField {

constexpr int Digits = 4;
using Int = uint64_t[Digits];

extern const Int curveP;
extern const Int curveB;
extern const Int curveN;
extern const Int baseX;
extern const Int baseY;

void clear(uint64_t* value);
bool isZero(const uint64_t* value);
bool testBit(const uint64_t* value, unsigned bit);
unsigned numBits(const uint64_t* value);
void set(uint64_t* result, const uint64_t* value);
int compare(const uint64_t* left, const uint64_t* right);
uint64_t add(uint64_t* result, const uint64_t* left, const uint64_t* right);
uint64_t subtract(uint64_t* result, const uint64_t* left, const uint64_t* right);
// 512-bit product into eight digits.
void multiply(uint64_t* product, const uint64_t* left, const uint64_t* right);

// Inputs below the modulus.
void modAdd(uint64_t* result, const uint64_t* left, const uint64_t* right, const uint64_t* mod);
void modSub(uint64_t* result, const uint64_t* left, const uint64_t* right, const uint64_t* mod);
// Binary extended Euclid for an odd modulus; the inverse of 0 is 0.
void modInv(uint64_t* result, const uint64_t* value, const uint64_t* mod);
// Any modulus: product reduced by shift-and-subtract.
void modMult(uint64_t* result, const uint64_t* left, const uint64_t* right, const uint64_t* mod);

// Byte form: 32 bytes big-endian.
void fromBytes(uint64_t* native, const uint8_t* bytes);
void toBytes(uint8_t* bytes, const uint64_t* native);

}  // namespace Qor_EccField
