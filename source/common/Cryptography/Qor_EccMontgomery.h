#pragma once

#include <cstdint>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

// Arithmetic modulo the P-256 prime p in Montgomery form (a stands for a 2^-256), for the
// point arithmetic's inner loops: four 64-bit digits, least significant first, inputs and
// results below p. Inline and without data-dependent branches, since the scalar
// multiplication spends nearly all its time here.
namespace Qor_EccMontgomery {

using u64 = uint64_t;
using u128 = unsigned __int128;

inline constexpr u64 P[4] = {0xFFFFFFFFFFFFFFFFull, 0x00000000FFFFFFFFull, 0,
                             0xFFFFFFFF00000001ull};
// 2^512 mod p, which takes a number into the form, and 2^256 mod p, the form's one.
inline constexpr u64 RR[4] = {0x3, 0xFFFFFFFBFFFFFFFFull, 0xFFFFFFFFFFFFFFFEull, 0x4FFFFFFFDull};
inline constexpr u64 One[4] = {0x1, 0xFFFFFFFF00000000ull, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFEull};

namespace detail {

inline u64 multiply(u64 a, u64 b, u64& high) {
    const u128 t = u128(a) * b;
    high = u64(t >> 64);
    return u64(t);
}

// digit + addend + carry, the carry (0 or 1) updated. On x86-64 the compiler's intrinsic
// makes one add-with-carry of it; elsewhere the wide sum does.
inline u64 addCarry(u64 digit, u64 addend, unsigned char& carry) {
#if defined(__x86_64__)
    unsigned long long sum;
    carry = _addcarry_u64(carry, digit, addend, &sum);
    return sum;
#else
    const u128 t = u128(digit) + addend + carry;
    carry = static_cast<unsigned char>(t >> 64);
    return u64(t);
#endif
}

inline u64 subBorrow(u64 digit, u64 subtrahend, unsigned char& borrow) {
#if defined(__x86_64__)
    unsigned long long difference;
    borrow = _subborrow_u64(borrow, digit, subtrahend, &difference);
    return difference;
#else
    const u128 t = u128(digit) - subtrahend - borrow;
    borrow = static_cast<unsigned char>((t >> 64) & 1);
    return u64(t);
#endif
}

// r = t - p when t (with its top bit) is at least p, else t.
inline void reduceOnce(u64* r, const u64* t, u64 top) {
    u64 d[4];
    unsigned char borrow = 0;
    for (int i = 0; i < 4; ++i) d[i] = subBorrow(t[i], P[i], borrow);
    // Keep t only when t < p: a borrow out with no top bit.
    const u64 keep = u64(0) - (borrow & (top ^ 1));
    for (int i = 0; i < 4; ++i) r[i] = (t[i] & keep) | (d[i] & ~keep);
}

}  // namespace detail

// r = a b 2^-256 mod p, in portable C.
inline void mulPortable(u64* r, const u64* a, const u64* b) {
    using detail::addCarry;
    u64 t[9] = {};
    for (int i = 0; i < 4; ++i) {
        u64 low[4], high[4];
        for (int j = 0; j < 4; ++j) low[j] = detail::multiply(a[i], b[j], high[j]);
        unsigned char carry = 0;
        for (int j = 0; j < 4; ++j) t[i + j] = addCarry(t[i + j], low[j], carry);
        t[i + 4] = addCarry(t[i + 4], 0, carry);
        carry = 0;
        for (int j = 0; j < 4; ++j) t[i + j + 1] = addCarry(t[i + j + 1], high[j], carry);
    }
    // -p^-1 = 1 mod 2^64, so each step adds m p with m = t[i], which clears digit i:
    // m p = m 2^256 - m 2^224 + m 2^192 + m 2^96 - m, i.e. m 2^32 one digit up (the -m and
    // the m (2^32 - 1) of p's second digit together) and m (2^64 - 2^32 + 1) three up.
    u64 top = 0;
    for (int i = 0; i < 4; ++i) {
        const u64 m = t[i];
        u64 high;
        const u64 low = detail::multiply(m, P[3], high);
        unsigned char carry = 0;
        t[i + 1] = addCarry(t[i + 1], m << 32, carry);
        t[i + 2] = addCarry(t[i + 2], m >> 32, carry);
        t[i + 3] = addCarry(t[i + 3], low, carry);
        t[i + 4] = addCarry(t[i + 4], high, carry);
        // What overflows digit i + 4 joins the next step's top digit.
        top = addCarry(top, 0, carry);
        if (i < 3) {
            carry = 0;
            t[i + 5] = addCarry(t[i + 5], top, carry);
            top = carry;
        }
    }
    detail::reduceOnce(r, t + 4, top);
}

#if defined(__x86_64__)
namespace detail {
// One round of the x86-64 multiplication: the window W0..W4 (top W5, zero going in) takes
// a b[I], then m p with m = W0 (see mulPortable), which leaves W0 zero: the next top.
#define QOR_ECC_MONTGOMERY_ROUND(I, W0, W1, W2, W3, W4, W5) \
    "movq 0(%[a]), %%rax\n\t"                               \
    "mulq " #I                                              \
    "(%[b])\n\t"                                            \
    "addq %%rax, %" W0                                      \
    "\n\t"                                                  \
    "adcq $0, %%rdx\n\t"                                    \
    "movq %%rdx, %[t]\n\t"                                  \
    "movq 8(%[a]), %%rax\n\t"                               \
    "mulq " #I                                              \
    "(%[b])\n\t"                                            \
    "addq %[t], %" W1                                       \
    "\n\t"                                                  \
    "adcq $0, %%rdx\n\t"                                    \
    "addq %%rax, %" W1                                      \
    "\n\t"                                                  \
    "adcq $0, %%rdx\n\t"                                    \
    "movq %%rdx, %[t]\n\t"                                  \
    "movq 16(%[a]), %%rax\n\t"                              \
    "mulq " #I                                              \
    "(%[b])\n\t"                                            \
    "addq %[t], %" W2                                       \
    "\n\t"                                                  \
    "adcq $0, %%rdx\n\t"                                    \
    "addq %%rax, %" W2                                      \
    "\n\t"                                                  \
    "adcq $0, %%rdx\n\t"                                    \
    "movq %%rdx, %[t]\n\t"                                  \
    "movq 24(%[a]), %%rax\n\t"                              \
    "mulq " #I                                              \
    "(%[b])\n\t"                                            \
    "addq %[t], %" W3                                       \
    "\n\t"                                                  \
    "adcq $0, %%rdx\n\t"                                    \
    "addq %%rax, %" W3                                      \
    "\n\t"                                                  \
    "adcq $0, %%rdx\n\t"                                    \
    "addq %%rdx, %" W4                                      \
    "\n\t"                                                  \
    "adcq $0, %" W5                                         \
    "\n\t"                                                  \
    "movabsq $0xffffffff00000001, %%rax\n\t"                \
    "mulq %" W0                                             \
    "\n\t"                                                  \
    "movq %" W0                                             \
    ", %[t]\n\t"                                            \
    "shlq $32, %[t]\n\t"                                    \
    "shrq $32, %" W0                                        \
    "\n\t"                                                  \
    "addq %[t], %" W1                                       \
    "\n\t"                                                  \
    "adcq %" W0 ", %" W2                                    \
    "\n\t"                                                  \
    "adcq %%rax, %" W3                                      \
    "\n\t"                                                  \
    "adcq %%rdx, %" W4                                      \
    "\n\t"                                                  \
    "adcq $0, %" W5                                         \
    "\n\t"                                                  \
    "xorq %" W0 ", %" W0 "\n\t"
}  // namespace detail

// The same product kept in registers, about twice the portable form's speed with GCC.
inline void mul(u64* r, const u64* a, const u64* b) {
    u64 x0, x1, x2, x3, x4, x5, t, rax, rdx;
    asm("xorq %[x0], %[x0]\n\t"
        "xorq %[x1], %[x1]\n\t"
        "xorq %[x2], %[x2]\n\t"
        "xorq %[x3], %[x3]\n\t"
        "xorq %[x4], %[x4]\n\t"
        "xorq %[x5], %[x5]\n\t" QOR_ECC_MONTGOMERY_ROUND(0, "[x0]", "[x1]", "[x2]", "[x3]", "[x4]",
                                                         "[x5]")
            QOR_ECC_MONTGOMERY_ROUND(8, "[x1]", "[x2]", "[x3]", "[x4]", "[x5]", "[x0]")
                QOR_ECC_MONTGOMERY_ROUND(16, "[x2]", "[x3]", "[x4]", "[x5]", "[x0]", "[x1]")
                    QOR_ECC_MONTGOMERY_ROUND(24, "[x3]", "[x4]", "[x5]", "[x0]", "[x1]", "[x2]")
        : [x0] "=&r"(x0), [x1] "=&r"(x1), [x2] "=&r"(x2), [x3] "=&r"(x3), [x4] "=&r"(x4),
          [x5] "=&r"(x5), [t] "=&r"(t), "=&a"(rax), "=&d"(rdx)
        : [a] "r"(a), [b] "r"(b), "m"(*reinterpret_cast<const u64(*)[4]>(a)),
          "m"(*reinterpret_cast<const u64(*)[4]>(b))
        : "cc");
    const u64 result[4] = {x4, x5, x0, x1};
    detail::reduceOnce(r, result, x2);
}
#undef QOR_ECC_MONTGOMERY_ROUND
#else
inline void mul(u64* r, const u64* a, const u64* b) { mulPortable(r, a, b); }
#endif

inline void sqr(u64* r, const u64* a) { mul(r, a, a); }

inline void add(u64* r, const u64* a, const u64* b) {
    u64 t[4];
    unsigned char carry = 0;
    for (int i = 0; i < 4; ++i) t[i] = detail::addCarry(a[i], b[i], carry);
    detail::reduceOnce(r, t, carry);
}

inline void sub(u64* r, const u64* a, const u64* b) {
    u64 t[4];
    unsigned char borrow = 0;
    for (int i = 0; i < 4; ++i) t[i] = detail::subBorrow(a[i], b[i], borrow);
    // Add p back when the difference went below zero.
    const u64 mask = u64(0) - borrow;
    unsigned char carry = 0;
    for (int i = 0; i < 4; ++i) r[i] = detail::addCarry(t[i], P[i] & mask, carry);
}

inline void toForm(u64* r, const u64* a) { mul(r, a, RR); }

inline void fromForm(u64* r, const u64* a) {
    static constexpr u64 Unit[4] = {1, 0, 0, 0};
    mul(r, a, Unit);
}

// r = a^e in the form; e is a plain number.
inline void power(u64* r, const u64* a, const u64* e) {
    u64 acc[4] = {One[0], One[1], One[2], One[3]};
    for (int bit = 255; bit >= 0; --bit) {
        sqr(acc, acc);
        if ((e[bit / 64] >> (bit % 64)) & 1) mul(acc, acc, a);
    }
    for (int i = 0; i < 4; ++i) r[i] = acc[i];
}

}  // namespace Qor_EccMontgomery
