#pragma once

#include <cstdint>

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

inline void mulAdd(u64& digit, u64 a, u64 b, u64& carry) {
    const u128 t = u128(a) * b + digit + carry;
    digit = u64(t);
    carry = u64(t >> 64);
}

inline void addCarry(u64& digit, u64& carry) {
    const u128 t = u128(digit) + carry;
    digit = u64(t);
    carry = u64(t >> 64);
}

// r = t - p when t (with its top bit) is at least p, else t.
inline void reduceOnce(u64* r, const u64* t, u64 top) {
    u64 d[4], borrow = 0;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const u128 s = u128(t[i]) - P[i] - borrow;
        d[i] = u64(s);
        borrow = u64(s >> 64) & 1;
    }
    // Keep t only when t < p: a borrow out with no top bit.
    const u64 keep = u64(0) - (borrow & (top ^ 1));
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) r[i] = (t[i] & keep) | (d[i] & ~keep);
}

}  // namespace detail

// r = a b 2^-256 mod p.
inline void mul(u64* r, const u64* a, const u64* b) {
    u64 t[8] = {};
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        u64 carry = 0;
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) detail::mulAdd(t[i + j], a[i], b[j], carry);
        t[i + 4] = carry;
    }
    // -p^-1 = 1 mod 2^64: each step adds t[i] p, clearing digit i.
    u64 top = 0;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const u64 m = t[i];
        u64 carry = 0;
        detail::mulAdd(t[i], m, P[0], carry);
        detail::mulAdd(t[i + 1], m, P[1], carry);
        detail::addCarry(t[i + 2], carry);
        detail::mulAdd(t[i + 3], m, P[3], carry);
        const u128 s = u128(t[i + 4]) + carry + top;
        t[i + 4] = u64(s);
        top = u64(s >> 64);
    }
    detail::reduceOnce(r, t + 4, top);
}

inline void sqr(u64* r, const u64* a) { mul(r, a, a); }

inline void add(u64* r, const u64* a, const u64* b) {
    u64 t[4], carry = 0;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const u128 s = u128(a[i]) + b[i] + carry;
        t[i] = u64(s);
        carry = u64(s >> 64);
    }
    detail::reduceOnce(r, t, carry);
}

inline void sub(u64* r, const u64* a, const u64* b) {
    u64 t[4], borrow = 0;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const u128 s = u128(a[i]) - b[i] - borrow;
        t[i] = u64(s);
        borrow = u64(s >> 64) & 1;
    }
    // Add p back when the difference went below zero.
    const u64 mask = u64(0) - borrow;
    u64 carry = 0;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const u128 s = u128(t[i]) + (P[i] & mask) + carry;
        r[i] = u64(s);
        carry = u64(s >> 64);
    }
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
