#include "Qor_BigDigits.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Runtime/Qor_Object.h"

namespace {

constexpr size_t Bits = 32;
constexpr DIGIT_T HighBit = 0x80000000u;

// A temporary that is zeroed and freed on every way out; check ok() before use.
class Scratch {
public:
    explicit Scratch(size_t ndigits) : _digits(mpAlloc(ndigits ? ndigits : 1)), _n(ndigits) {}
    ~Scratch() {
        if (_digits) mpSetZero(_digits, _n);
        mpFree(&_digits);
    }
    bool ok() const { return _digits != nullptr; }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    operator DIGIT_T*() { return _digits; }

private:
    DIGIT_T* _digits;
    size_t _n;
};

// w -= u * d over n digits with the borrow out, for the division's multiply-and-subtract.
DIGIT_T multiplySubtract(DIGIT_T w[], const DIGIT_T u[], DIGIT_T d, size_t n) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < n; ++i) {
        uint64_t product = uint64_t(u[i]) * d + borrow;
        DIGIT_T low = DIGIT_T(product);
        borrow = product >> Bits;
        if (w[i] < low) ++borrow;
        w[i] -= low;
    }
    DIGIT_T top = w[n];
    w[n] = top - DIGIT_T(borrow);
    return top < borrow ? 1 : 0;
}

// x = x * y mod m through a 2n temporary; false when a temporary could not be had.
bool modMultInPlace(DIGIT_T x[], const DIGIT_T y[], const DIGIT_T m[], size_t n, DIGIT_T* wide) {
    mpMultiply(wide, x, y, n);
    return mpModulo(x, wide, 2 * n, m, n) == 0;
}

bool modSquareInPlace(DIGIT_T x[], const DIGIT_T m[], size_t n, DIGIT_T* wide) {
    mpSquare(wide, x, n);
    return mpModulo(x, wide, 2 * n, m, n) == 0;
}

bool allOk(std::initializer_list<const Scratch*> scratches) {
    for (const Scratch* scratch : scratches)
        if (!scratch->ok()) return false;
    return true;
}

}  // namespace

DIGIT_T* mpAlloc(size_t ndigits) {
    // A library must not end its host process: the caller gets null and error 11.
    DIGIT_T* p = ndigits <= SIZE_MAX / sizeof(DIGIT_T)
                     ? static_cast<DIGIT_T*>(std::calloc(ndigits ? ndigits : 1, sizeof(DIGIT_T)))
                     : nullptr;
    if (!p)
        Qor_Object::setErrorD(Qor_Error_System_OutOfMemory, "mpAlloc: Unable to allocate memory.",
                              false, "source/common/Library/Qor_BigDigits", __LINE__);
    return p;
}

void mpFree(DIGIT_T** p) {
    if (*p) {
        std::free(*p);
        *p = nullptr;
    }
}

int mpVersion() { return 2200; }

int spMultiply(DIGIT_T p[2], DIGIT_T x, DIGIT_T y) {
    uint64_t product = uint64_t(x) * y;
    p[0] = DIGIT_T(product);
    p[1] = DIGIT_T(product >> Bits);
    return 0;
}

DIGIT_T spDivide(DIGIT_T* q, DIGIT_T* r, const DIGIT_T u[2], DIGIT_T v) {
    if (!(v & HighBit)) {
        *q = *r = 0;
        return ~DIGIT_T(0);
    }
    uint64_t dividend = (uint64_t(u[1]) << Bits) | u[0];
    uint64_t quotient = dividend / v;
    *q = DIGIT_T(quotient);
    *r = DIGIT_T(dividend % v);
    return DIGIT_T(quotient >> Bits);
}

DIGIT_T mpAdd(DIGIT_T w[], const DIGIT_T u[], const DIGIT_T v[], size_t ndigits) {
    uint64_t carry = 0;
    for (size_t i = 0; i < ndigits; ++i) {
        carry += uint64_t(u[i]) + v[i];
        w[i] = DIGIT_T(carry);
        carry >>= Bits;
    }
    return DIGIT_T(carry);
}

DIGIT_T mpSubtract(DIGIT_T w[], const DIGIT_T u[], const DIGIT_T v[], size_t ndigits) {
    DIGIT_T borrow = 0;
    for (size_t i = 0; i < ndigits; ++i) {
        uint64_t difference = uint64_t(u[i]) - v[i] - borrow;
        w[i] = DIGIT_T(difference);
        borrow = DIGIT_T(difference >> 63);
    }
    return borrow;
}

int mpMultiply(DIGIT_T w[], const DIGIT_T u[], const DIGIT_T v[], size_t ndigits) {
    mpSetZero(w, 2 * ndigits);
    for (size_t i = 0; i < ndigits; ++i) {
        if (u[i] == 0) continue;
        uint64_t carry = 0;
        for (size_t j = 0; j < ndigits; ++j) {
            carry += uint64_t(u[i]) * v[j] + w[i + j];
            w[i + j] = DIGIT_T(carry);
            carry >>= Bits;
        }
        w[i + ndigits] = DIGIT_T(carry);
    }
    return 0;
}

// Each cross product once, doubled by one shift, then the squares added.
int mpSquare(DIGIT_T w[], const DIGIT_T x[], size_t ndigits) {
    mpSetZero(w, 2 * ndigits);
    for (size_t i = 0; i < ndigits; ++i) {
        uint64_t carry = 0;
        for (size_t j = i + 1; j < ndigits; ++j) {
            carry += uint64_t(x[i]) * x[j] + w[i + j];
            w[i + j] = DIGIT_T(carry);
            carry >>= Bits;
        }
        w[i + ndigits] = DIGIT_T(carry);
    }
    mpShiftLeft(w, w, 1, 2 * ndigits);
    uint64_t carry = 0;
    for (size_t i = 0; i < ndigits; ++i) {
        uint64_t square = uint64_t(x[i]) * x[i];
        carry += uint64_t(w[2 * i]) + DIGIT_T(square);
        w[2 * i] = DIGIT_T(carry);
        carry >>= Bits;
        carry += uint64_t(w[2 * i + 1]) + (square >> Bits);
        w[2 * i + 1] = DIGIT_T(carry);
        carry >>= Bits;
    }
    return 0;
}

DIGIT_T mpShortAdd(DIGIT_T w[], const DIGIT_T u[], DIGIT_T d, size_t ndigits) {
    uint64_t carry = d;
    for (size_t i = 0; i < ndigits; ++i) {
        carry += u[i];
        w[i] = DIGIT_T(carry);
        carry >>= Bits;
    }
    return DIGIT_T(carry);
}

DIGIT_T mpShortSub(DIGIT_T w[], const DIGIT_T u[], DIGIT_T d, size_t ndigits) {
    DIGIT_T borrow = d;
    for (size_t i = 0; i < ndigits; ++i) {
        uint64_t difference = uint64_t(u[i]) - borrow;
        w[i] = DIGIT_T(difference);
        borrow = DIGIT_T(difference >> 63);
    }
    return borrow;
}

DIGIT_T mpShortMult(DIGIT_T w[], const DIGIT_T u[], DIGIT_T d, size_t ndigits) {
    uint64_t carry = 0;
    for (size_t i = 0; i < ndigits; ++i) {
        carry += uint64_t(u[i]) * d;
        w[i] = DIGIT_T(carry);
        carry >>= Bits;
    }
    return DIGIT_T(carry);
}

DIGIT_T mpShortDiv(DIGIT_T q[], const DIGIT_T u[], DIGIT_T d, size_t ndigits) {
    if (d == 0 || ndigits == 0) return 0;
    uint64_t remainder = 0;
    for (size_t i = ndigits; i-- > 0;) {
        uint64_t dividend = (remainder << Bits) | u[i];
        q[i] = DIGIT_T(dividend / d);
        remainder = dividend % d;
    }
    return DIGIT_T(remainder);
}

DIGIT_T mpShortMod(const DIGIT_T u[], DIGIT_T d, size_t ndigits) {
    if (d == 0) return 0;
    uint64_t remainder = 0;
    for (size_t i = ndigits; i-- > 0;) remainder = ((remainder << Bits) | u[i]) % d;
    return DIGIT_T(remainder);
}

int mpShortCmp(const DIGIT_T u[], DIGIT_T d, size_t ndigits) {
    if (ndigits == 0) return d == 0 ? 0 : -1;
    for (size_t i = 1; i < ndigits; ++i)
        if (u[i]) return 1;
    return u[0] < d ? -1 : (u[0] > d ? 1 : 0);
}

int mpCompare(const DIGIT_T u[], const DIGIT_T v[], size_t ndigits) {
    for (size_t i = ndigits; i-- > 0;) {
        if (u[i] > v[i]) return 1;
        if (u[i] < v[i]) return -1;
    }
    return 0;
}

int mpEqual(const DIGIT_T u[], const DIGIT_T v[], size_t ndigits) {
    if (ndigits == 0) return -1;
    return mpCompare(u, v, ndigits) == 0 ? 1 : 0;
}

int mpIsZero(const DIGIT_T u[], size_t ndigits) {
    if (ndigits == 0) return -1;
    for (size_t i = 0; i < ndigits; ++i)
        if (u[i]) return 0;
    return 1;
}

void mpSetZero(DIGIT_T a[], size_t ndigits) {
    for (size_t i = 0; i < ndigits; ++i) a[i] = 0;
}

void mpSetDigit(DIGIT_T a[], DIGIT_T value, size_t ndigits) {
    if (ndigits == 0) return;
    mpSetZero(a, ndigits);
    a[0] = value;
}

void mpSetEqual(DIGIT_T a[], const DIGIT_T b[], size_t ndigits) {
    if (a != b) std::memmove(a, b, ndigits * sizeof(DIGIT_T));
}

size_t mpSizeof(const DIGIT_T a[], size_t ndigits) {
    while (ndigits > 0 && a[ndigits - 1] == 0) --ndigits;
    return ndigits;
}

size_t mpBitLength(const DIGIT_T a[], size_t ndigits) {
    if (!a) return 0;
    size_t n = mpSizeof(a, ndigits);
    if (n == 0) return 0;
    return (n - 1) * Bits + (Bits - size_t(__builtin_clz(a[n - 1])));
}

DIGIT_T mpShiftLeft(DIGIT_T a[], const DIGIT_T b[], size_t shift, size_t ndigits) {
    const size_t total = ndigits * Bits;
    // The bits beyond the top: bits [total, total + 32) of b * 2^shift.
    DIGIT_T out = 0;
    if (shift < Bits && ndigits > 0)
        out = shift ? b[ndigits - 1] >> (Bits - shift) : 0;
    else
        for (size_t k = 0; k < Bits; ++k) {
            size_t source = total + k;  // bit of the shifted value
            if (source >= shift && source - shift < total &&
                mpGetBit(b, ndigits, source - shift) == 1)
                out |= DIGIT_T(1) << k;
        }
    size_t digitShift = shift / Bits, bitShift = shift % Bits;
    for (size_t i = ndigits; i-- > 0;) {
        DIGIT_T value = 0;
        if (i >= digitShift) {
            value = b[i - digitShift] << bitShift;
            if (bitShift && i > digitShift) value |= b[i - digitShift - 1] >> (Bits - bitShift);
        }
        a[i] = value;
    }
    return out;
}

DIGIT_T mpShiftRight(DIGIT_T a[], const DIGIT_T b[], size_t shift, size_t ndigits) {
    const size_t total = ndigits * Bits;
    // The bits below bit 0: bits [shift - 32, shift) of b, those that exist.
    DIGIT_T out = 0;
    for (size_t k = 0; k < Bits && shift >= Bits; ++k) {
        size_t source = shift - 1 - k;
        if (source < total && mpGetBit(b, ndigits, source) == 1)
            out |= DIGIT_T(1) << (Bits - 1 - k);
    }
    if (shift < Bits && ndigits > 0) out = b[0] & ((DIGIT_T(1) << shift) - 1);
    size_t digitShift = shift / Bits, bitShift = shift % Bits;
    for (size_t i = 0; i < ndigits; ++i) {
        DIGIT_T value = 0;
        if (i + digitShift < ndigits) {
            value = b[i + digitShift] >> bitShift;
            if (bitShift && i + digitShift + 1 < ndigits)
                value |= b[i + digitShift + 1] << (Bits - bitShift);
        }
        a[i] = value;
    }
    return out;
}

int mpSetBit(DIGIT_T a[], size_t ndigits, size_t bit, int value) {
    if (bit >= ndigits * Bits) return -1;
    DIGIT_T mask = DIGIT_T(1) << (bit % Bits);
    if (value)
        a[bit / Bits] |= mask;
    else
        a[bit / Bits] &= ~mask;
    return 0;
}

int mpGetBit(const DIGIT_T a[], size_t ndigits, size_t bit) {
    if (bit >= ndigits * Bits) return -1;
    return (a[bit / Bits] >> (bit % Bits)) & 1;
}

void mpModPowerOf2(DIGIT_T a[], size_t ndigits, size_t L) {
    for (size_t i = 0; i < ndigits; ++i) {
        if (i * Bits >= L)
            a[i] = 0;
        else if ((i + 1) * Bits > L)
            a[i] &= (DIGIT_T(1) << (L - i * Bits)) - 1;
    }
}

void mpXorBits(DIGIT_T a[], const DIGIT_T b[], const DIGIT_T c[], size_t ndigits) {
    for (size_t i = 0; i < ndigits; ++i) a[i] = b[i] ^ c[i];
}

void mpOrBits(DIGIT_T a[], const DIGIT_T b[], const DIGIT_T c[], size_t ndigits) {
    for (size_t i = 0; i < ndigits; ++i) a[i] = b[i] | c[i];
}

void mpAndBits(DIGIT_T a[], const DIGIT_T b[], const DIGIT_T c[], size_t ndigits) {
    for (size_t i = 0; i < ndigits; ++i) a[i] = b[i] & c[i];
}

void mpNotBits(DIGIT_T a[], const DIGIT_T b[], size_t ndigits) {
    for (size_t i = 0; i < ndigits; ++i) a[i] = ~b[i];
}

int mpIsNegative(const DIGIT_T a[], size_t ndigits) {
    return ndigits > 0 && (a[ndigits - 1] & HighBit) ? 1 : 0;
}

int mpChs(DIGIT_T a[], const DIGIT_T b[], size_t ndigits) {
    mpNotBits(a, b, ndigits);
    mpShortAdd(a, a, 1, ndigits);
    return 0;
}

int mpAbs(DIGIT_T a[], const DIGIT_T b[], size_t ndigits) {
    if (mpIsNegative(b, ndigits))
        mpChs(a, b, ndigits);
    else
        mpSetEqual(a, b, ndigits);
    return 0;
}

size_t mpConvFromOctets(DIGIT_T a[], size_t ndigits, const unsigned char* bytes, size_t nbytes) {
    mpSetZero(a, ndigits);
    size_t filled = 0;
    for (size_t k = 0; k < nbytes && k / 4 < ndigits; ++k) {
        a[k / 4] |= DIGIT_T(bytes[nbytes - 1 - k]) << (8 * (k % 4));
        filled = k / 4 + 1;
    }
    return filled;
}

size_t mpConvToOctets(const DIGIT_T a[], size_t ndigits, unsigned char* bytes, size_t nbytes) {
    for (size_t k = 0; k < nbytes; ++k)
        bytes[nbytes - 1 - k] = k / 4 < ndigits ? (unsigned char)(a[k / 4] >> (8 * (k % 4))) : 0;
    return (mpBitLength(a, ndigits) + 7) / 8;
}

// Knuth's algorithm D over 32-bit digits, the divisor normalised in a copy.
int mpDivide(DIGIT_T q[], DIGIT_T r[], const DIGIT_T u[], size_t udigits, const DIGIT_T v[],
             size_t vdigits) {
    const size_t n = mpSizeof(v, vdigits);
    const size_t m = mpSizeof(u, udigits);
    mpSetZero(q, udigits);
    mpSetZero(r, udigits);
    if (n == 0) return -1;
    if (n == 1) {
        r[0] = mpShortDiv(q, u, v[0], udigits);
        return 0;
    }
    if (m < n || (m == n && mpCompare(u, v, n) < 0)) {
        mpSetEqual(r, u, udigits);
        return 0;
    }
    if (m == n && mpCompare(u, v, n) == 0) {
        q[0] = 1;
        return 0;
    }
    const size_t shift = size_t(__builtin_clz(v[n - 1]));
    Scratch vn(n), un(m + 1);
    if (!allOk({&vn, &un})) return -1;
    mpShiftLeft(vn, v, shift, n);
    un[m] = mpShiftLeft(un, u, shift, m);
    if (shift == 0) un[m] = 0;
    const DIGIT_T top = vn[n - 1], next = vn[n - 2];
    for (size_t j = m - n + 1; j-- > 0;) {
        DIGIT_T qhat, rhat;
        DIGIT_T pair[2] = {un[j + n - 1], un[j + n]};
        bool overflow = spDivide(&qhat, &rhat, pair, top) != 0;
        if (overflow) {
            // The estimate reached the base: take base - 1 and its remainder.
            qhat = ~DIGIT_T(0);
            uint64_t remainder =
                ((uint64_t(un[j + n]) << Bits) | un[j + n - 1]) - uint64_t(qhat) * top;
            rhat = DIGIT_T(remainder);
            overflow = (remainder >> Bits) != 0;
        }
        for (int correction = 0; correction < 2 && !overflow; ++correction) {
            uint64_t product = uint64_t(qhat) * next;
            uint64_t bound = (uint64_t(rhat) << Bits) | un[j + n - 2];
            if (product <= bound) break;
            --qhat;
            uint64_t sum = uint64_t(rhat) + top;
            rhat = DIGIT_T(sum);
            overflow = (sum >> Bits) != 0;
        }
        if (multiplySubtract(un + j, vn, qhat, n)) {
            --qhat;
            DIGIT_T carry = mpAdd(un + j, un + j, vn, n);
            un[j + n] += carry;
        }
        q[j] = qhat;
    }
    mpShiftRight(r, un, shift, n);
    return 0;
}

int mpModulo(DIGIT_T r[], const DIGIT_T u[], size_t udigits, const DIGIT_T v[], size_t vdigits) {
    size_t n = udigits > vdigits ? udigits : vdigits;
    Scratch quotient(n), remainder(n), dividend(n);
    if (!allOk({&quotient, &remainder, &dividend})) return -1;
    mpSetEqual(dividend, u, udigits);
    const bool zeroDivisor = mpIsZero(v, vdigits);
    if (mpDivide(quotient, remainder, dividend, n, v, vdigits) != 0 && !zeroDivisor) return -1;
    mpSetEqual(r, remainder, vdigits);
    return 0;
}

int mpModMult(DIGIT_T a[], const DIGIT_T x[], const DIGIT_T y[], const DIGIT_T m[],
              size_t ndigits) {
    Scratch wide(2 * ndigits);
    if (!wide.ok()) return -1;
    mpMultiply(wide, x, y, ndigits);
    return mpModulo(a, wide, 2 * ndigits, m, ndigits);
}

int mpModExp(DIGIT_T y[], const DIGIT_T x[], const DIGIT_T e[], const DIGIT_T m[], size_t ndigits) {
    const size_t bits = mpBitLength(e, ndigits);
    if (bits == 0) {
        mpSetDigit(y, 1, ndigits);
        return 1;
    }
    if (bits == 1) return mpModulo(y, x, ndigits, m, ndigits) == 0 ? 1 : -1;
    static const size_t windowTable[] = {5, 16, 64, 240, 768, 1024, 2048, 4096};
    size_t k = 0;
    for (size_t limit : windowTable)
        if (limit <= bits) ++k;
    Scratch wide(2 * ndigits), result(ndigits);
    if (!allOk({&wide, &result})) return -1;
    bool ok = true;
    if (k < 2) {
        mpSetEqual(result, x, ndigits);
        for (size_t bit = bits - 1; ok && bit-- > 0;) {
            ok = modSquareInPlace(result, m, ndigits, wide);
            if (ok && mpGetBit(e, ndigits, bit) == 1)
                ok = modMultInPlace(result, x, m, ndigits, wide);
        }
        if (!ok) return -1;
        mpSetEqual(y, result, ndigits);
        return 0;
    }
    // Odd powers x, x^3, ..., x^(2^k - 1) mod m.
    const size_t powers = size_t(1) << (k - 1);
    Scratch table(powers * ndigits), square(ndigits);
    if (!allOk({&table, &square}) || mpModulo(table, x, ndigits, m, ndigits) != 0) return -1;
    mpSetEqual(square, table, ndigits);
    ok = modSquareInPlace(square, m, ndigits, wide);
    for (size_t i = 1; ok && i < powers; ++i) {
        mpSetEqual(table + i * ndigits, table + (i - 1) * ndigits, ndigits);
        ok = modMultInPlace(table + i * ndigits, square, m, ndigits, wide);
    }
    bool started = false;
    size_t i = bits;  // bits i-1 down to 0 remain
    while (ok && i > 0) {
        if (mpGetBit(e, ndigits, i - 1) == 0) {
            ok = modSquareInPlace(result, m, ndigits, wide);
            --i;
            continue;
        }
        // The longest window of at most k bits from bit i-1 that ends in a 1 bit.
        size_t low = i > k ? i - k : 0;
        while (mpGetBit(e, ndigits, low) == 0) ++low;
        size_t value = 0;
        for (size_t b = i; b-- > low;) value = (value << 1) | size_t(mpGetBit(e, ndigits, b));
        const DIGIT_T* power = table + (value >> 1) * ndigits;
        if (started) {
            for (size_t s = 0; ok && s < i - low; ++s)
                ok = modSquareInPlace(result, m, ndigits, wide);
            ok = ok && modMultInPlace(result, power, m, ndigits, wide);
        } else {
            mpSetEqual(result, power, ndigits);
            started = true;
        }
        i = low;
    }
    if (!ok) return -1;
    mpSetEqual(y, result, ndigits);
    return 0;
}

int mpModInv(DIGIT_T inv[], const DIGIT_T u[], const DIGIT_T v[], size_t ndigits) {
    // Extended Euclid with the coefficients kept non-negative and the sign in a parity.
    Scratch u1(ndigits), v1(ndigits), u3(ndigits), v3(ndigits), t1(ndigits), t3(ndigits),
        q(ndigits), w(2 * ndigits);
    if (!allOk({&u1, &v1, &u3, &v3, &t1, &t3, &q, &w})) return -1;
    mpSetDigit(u1, 1, ndigits);
    mpSetEqual(u3, u, ndigits);
    mpSetEqual(v3, v, ndigits);
    bool negative = false;
    while (!mpIsZero(v3, ndigits)) {
        if (mpDivide(q, t3, u3, ndigits, v3, ndigits) != 0) return -1;
        mpMultiply(w, q, v1, ndigits);
        mpAdd(t1, u1, w, ndigits);
        mpSetEqual(u1, v1, ndigits);
        mpSetEqual(v1, t1, ndigits);
        mpSetEqual(u3, v3, ndigits);
        mpSetEqual(v3, t3, ndigits);
        negative = !negative;
    }
    if (mpShortCmp(u3, 1, ndigits) != 0) {
        mpSetZero(inv, ndigits);
        return 1;
    }
    if (negative)
        mpSubtract(inv, v, u1, ndigits);
    else
        mpSetEqual(inv, u1, ndigits);
    if (mpCompare(inv, v, ndigits) >= 0) mpSetZero(inv, ndigits);  // modulus 1
    return 0;
}

int mpGcd(DIGIT_T g[], const DIGIT_T x[], const DIGIT_T y[], size_t ndigits) {
    Scratch a(ndigits), b(ndigits), q(ndigits), r(ndigits);
    if (!allOk({&a, &b, &q, &r})) return -1;
    mpSetEqual(a, x, ndigits);
    mpSetEqual(b, y, ndigits);
    while (!mpIsZero(b, ndigits)) {
        if (mpDivide(q, r, a, ndigits, b, ndigits) != 0) return -1;
        mpSetEqual(a, b, ndigits);
        mpSetEqual(b, r, ndigits);
    }
    mpSetEqual(g, a, ndigits);
    return 0;
}

int mpSqrt(DIGIT_T s[], const DIGIT_T x[], size_t ndigits) {
    if (mpShortCmp(x, 1, ndigits) <= 0) {
        mpSetEqual(s, x, ndigits);
        return 0;
    }
    // Newton from a power of two not below the root; the sequence falls to floor(sqrt x).
    Scratch current(ndigits), next(ndigits), q(ndigits), r(ndigits);
    if (!allOk({&current, &next, &q, &r})) return -1;
    mpSetZero(current, ndigits);
    mpSetBit(current, ndigits, (mpBitLength(x, ndigits) + 1) / 2, 1);
    for (;;) {
        if (mpDivide(q, r, x, ndigits, current, ndigits) != 0) return -1;
        DIGIT_T carry = mpAdd(next, current, q, ndigits);
        mpShiftRight(next, next, 1, ndigits);
        if (carry) next[ndigits - 1] |= HighBit;
        if (mpCompare(next, current, ndigits) >= 0) break;
        mpSetEqual(current, next, ndigits);
    }
    mpSetEqual(s, current, ndigits);
    return 0;
}

int mpJacobi(const DIGIT_T a[], const DIGIT_T n[], size_t ndigits) {
    Scratch x(ndigits), y(ndigits), t(ndigits), q(ndigits);
    if (!allOk({&x, &y, &t, &q}) || mpModulo(x, a, ndigits, n, ndigits) != 0) return 0;
    mpSetEqual(y, n, ndigits);
    int result = 1;
    while (!mpIsZero(x, ndigits)) {
        while (!(x[0] & 1)) {
            mpShiftRight(x, x, 1, ndigits);
            DIGIT_T mod8 = y[0] & 7;
            if (mod8 == 3 || mod8 == 5) result = -result;
        }
        if ((x[0] & 3) == 3 && (y[0] & 3) == 3) result = -result;
        mpSetEqual(t, x, ndigits);
        if (mpDivide(q, x, y, ndigits, t, ndigits) != 0) return 0;
        mpSetEqual(y, t, ndigits);
    }
    return mpShortCmp(y, 1, ndigits) == 0 ? result : 0;
}
