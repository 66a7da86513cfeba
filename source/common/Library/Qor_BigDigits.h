#pragma once

#include <cstddef>
#include <cstdint>

// Multiple-precision arithmetic over caller-owned arrays of 32-bit digits, least
// significant first; mp operations take whole numbers, sp operations single digits.
// Operands of one call have ndigits digits unless said otherwise; products 2 x ndigits.

typedef uint32_t DIGIT_T;

// y = x^e mod m by a sliding window; returns 1 when e is 0 (y = 1) or 1 (y = x mod m),
// else 0. Operations that need temporaries return -1 when none could be allocated.
int mpModExp(DIGIT_T y[], const DIGIT_T x[], const DIGIT_T e[], const DIGIT_T m[], size_t ndigits);
int mpModMult(DIGIT_T a[], const DIGIT_T x[], const DIGIT_T y[], const DIGIT_T m[], size_t ndigits);
// Non-zero with inv = 0 when gcd(u, v) is not 1.
int mpModInv(DIGIT_T inv[], const DIGIT_T u[], const DIGIT_T v[], size_t ndigits);
// r (vdigits) = u mod v.
int mpModulo(DIGIT_T r[], const DIGIT_T u[], size_t udigits, const DIGIT_T v[], size_t vdigits);
int mpGcd(DIGIT_T g[], const DIGIT_T x[], const DIGIT_T y[], size_t ndigits);
int mpSqrt(DIGIT_T s[], const DIGIT_T x[], size_t ndigits);
// Jacobi symbol (a/n) for odd n: 1, -1 or 0.
int mpJacobi(const DIGIT_T a[], const DIGIT_T n[], size_t ndigits);

DIGIT_T mpAdd(DIGIT_T w[], const DIGIT_T u[], const DIGIT_T v[], size_t ndigits);
DIGIT_T mpSubtract(DIGIT_T w[], const DIGIT_T u[], const DIGIT_T v[], size_t ndigits);
// w must not overlap the inputs.
int mpMultiply(DIGIT_T w[], const DIGIT_T u[], const DIGIT_T v[], size_t ndigits);
int mpSquare(DIGIT_T w[], const DIGIT_T x[], size_t ndigits);
// q and r have udigits; -1 with q = r = 0 when v is zero. Outputs must not overlap inputs.
int mpDivide(DIGIT_T q[], DIGIT_T r[], const DIGIT_T u[], size_t udigits, const DIGIT_T v[],
             size_t vdigits);

DIGIT_T mpShortAdd(DIGIT_T w[], const DIGIT_T u[], DIGIT_T d, size_t ndigits);
DIGIT_T mpShortSub(DIGIT_T w[], const DIGIT_T u[], DIGIT_T d, size_t ndigits);
DIGIT_T mpShortMult(DIGIT_T w[], const DIGIT_T u[], DIGIT_T d, size_t ndigits);
// Returns the remainder (0 when d or ndigits is 0).
DIGIT_T mpShortDiv(DIGIT_T q[], const DIGIT_T u[], DIGIT_T d, size_t ndigits);
DIGIT_T mpShortMod(const DIGIT_T u[], DIGIT_T d, size_t ndigits);
// -1, 0 or 1; with ndigits 0: -1 unless d is 0.
int mpShortCmp(const DIGIT_T u[], DIGIT_T d, size_t ndigits);

int mpCompare(const DIGIT_T u[], const DIGIT_T v[], size_t ndigits);
// 1 or 0; -1 when ndigits is 0.
int mpEqual(const DIGIT_T u[], const DIGIT_T v[], size_t ndigits);
int mpIsZero(const DIGIT_T u[], size_t ndigits);
void mpSetZero(DIGIT_T a[], size_t ndigits);
void mpSetDigit(DIGIT_T a[], DIGIT_T value, size_t ndigits);
void mpSetEqual(DIGIT_T a[], const DIGIT_T b[], size_t ndigits);
size_t mpSizeof(const DIGIT_T a[], size_t ndigits);
size_t mpBitLength(const DIGIT_T a[], size_t ndigits);

// Shifts by any number of bits; return the (up to 32) bits that passed the far end,
// right-aligned.
DIGIT_T mpShiftLeft(DIGIT_T a[], const DIGIT_T b[], size_t shift, size_t ndigits);
DIGIT_T mpShiftRight(DIGIT_T a[], const DIGIT_T b[], size_t shift, size_t ndigits);
// -1 when the bit lies beyond ndigits.
int mpSetBit(DIGIT_T a[], size_t ndigits, size_t bit, int value);
int mpGetBit(const DIGIT_T a[], size_t ndigits, size_t bit);
void mpModPowerOf2(DIGIT_T a[], size_t ndigits, size_t L);
void mpXorBits(DIGIT_T a[], const DIGIT_T b[], const DIGIT_T c[], size_t ndigits);
void mpOrBits(DIGIT_T a[], const DIGIT_T b[], const DIGIT_T c[], size_t ndigits);
void mpAndBits(DIGIT_T a[], const DIGIT_T b[], const DIGIT_T c[], size_t ndigits);
void mpNotBits(DIGIT_T a[], const DIGIT_T b[], size_t ndigits);

// Signed view: two's complement of ndigits digits.
int mpIsNegative(const DIGIT_T a[], size_t ndigits);
int mpChs(DIGIT_T a[], const DIGIT_T b[], size_t ndigits);
int mpAbs(DIGIT_T a[], const DIGIT_T b[], size_t ndigits);

// Big-endian bytes; high bytes beyond ndigits are dropped. Returns the digits filled.
size_t mpConvFromOctets(DIGIT_T a[], size_t ndigits, const unsigned char* bytes, size_t nbytes);
// Writes the low nbytes bytes big-endian, zero-padded; returns the bytes a needs.
size_t mpConvToOctets(const DIGIT_T a[], size_t ndigits, unsigned char* bytes, size_t nbytes);

// Zero-filled; null with error 11 (out of memory) as the last error when none is left.
DIGIT_T* mpAlloc(size_t ndigits);
void mpFree(DIGIT_T** p);
int mpVersion();

// p = x * y, low digit first.
int spMultiply(DIGIT_T p[2], DIGIT_T x, DIGIT_T y);
// q, r = u / v for v with its top bit set; returns the quotient's overflow bit. Without
// that bit q = r = 0 and the result is all ones.
DIGIT_T spDivide(DIGIT_T* q, DIGIT_T* r, const DIGIT_T u[2], DIGIT_T v);
