/*
 * Supplies the P-256 constants and the plain 256-bit arithmetic that keys, signatures and
 * inversions rest on. The raw digit functions return or absorb carries, and the modular ones build
 * on them to bring a result back below a modulus passed by the caller, so the same code serves
 * both p and n. Values here are ordinary numbers, not Montgomery form. The arithmetic may write
 * its result over a left or right operand, since digits are read before being overwritten or kept
 * in local copies.
 */
#include "Qor_EccField.h"

namespace Qor_EccField {

using u128 = unsigned __int128;

const Int curveP = {0xFFFFFFFFFFFFFFFFull, 0x00000000FFFFFFFFull, 0x0000000000000000ull,
                    0xFFFFFFFF00000001ull};
const Int curveB = {0x3BCE3C3E27D2604Bull, 0x651D06B0CC53B0F6ull, 0xB3EBBD55769886BCull,
                    0x5AC635D8AA3A93E7ull};
// Above 2^255, so any 256-bit value is below 2n and one subtraction reduces it, which the scalar
// and hash reductions rely on.
const Int curveN = {0xF3B9CAC2FC632551ull, 0xBCE6FAADA7179E84ull, 0xFFFFFFFFFFFFFFFFull,
                    0xFFFFFFFF00000000ull};
const Int baseX = {0xF4A13945D898C296ull, 0x77037D812DEB33A0ull, 0xF8BCE6E563A440F2ull,
                   0x6B17D1F2E12C4247ull};
const Int baseY = {0xCBB6406837BF51F5ull, 0x2BCE33576B315ECEull, 0x8EE7EB4A7C0F9E16ull,
                   0x4FE342E2FE1A7F9Bull};

void clear(uint64_t* value) {
    for (int i = 0; i < Digits; ++i) value[i] = 0;
}

bool isZero(const uint64_t* value) { return (value[0] | value[1] | value[2] | value[3]) == 0; }

bool testBit(const uint64_t* value, unsigned bit) { return (value[bit / 64] >> (bit % 64)) & 1; }

unsigned numBits(const uint64_t* value) {
    // The test also keeps zero away from __builtin_clzll, which is undefined there. For {0, 1, 0,
    // 0} the result is 64 + 64 - 63 = 65.
    for (int i = Digits - 1; i >= 0; --i)
        if (value[i]) return unsigned(64 * i + 64 - __builtin_clzll(value[i]));
    return 0;
}

void set(uint64_t* result, const uint64_t* value) {
    for (int i = 0; i < Digits; ++i) result[i] = value[i];
}

int compare(const uint64_t* left, const uint64_t* right) {
    for (int i = Digits - 1; i >= 0; --i) {
        if (left[i] > right[i]) return 1;
        if (left[i] < right[i]) return -1;
    }
    return 0;
}

uint64_t add(uint64_t* result, const uint64_t* left, const uint64_t* right) {
    uint64_t carry = 0;
    for (int i = 0; i < Digits; ++i) {
        u128 sum = u128(left[i]) + right[i] + carry;
        result[i] = uint64_t(sum);
        carry = uint64_t(sum >> 64);
    }
    return carry;
}

uint64_t subtract(uint64_t* result, const uint64_t* left, const uint64_t* right) {
    uint64_t borrow = 0;
    for (int i = 0; i < Digits; ++i) {
        u128 difference = u128(left[i]) - right[i] - borrow;
        result[i] = uint64_t(difference);
        // A negative difference wraps in 128 bits and sets the whole upper half, so its lowest bit
        // is the borrow.
        borrow = uint64_t(difference >> 64) & 1;
    }
    return borrow;
}

void multiply(uint64_t* product, const uint64_t* left, const uint64_t* right) {
    uint64_t out[2 * Digits] = {};
    for (int i = 0; i < Digits; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < Digits; ++j) {
            // Cannot overflow: (2^64 - 1)^2 + 2 (2^64 - 1) is exactly 2^128 - 1.
            u128 t = u128(left[i]) * right[j] + out[i + j] + carry;
            out[i + j] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
        out[i + Digits] = carry;
    }
    for (int i = 0; i < 2 * Digits; ++i) product[i] = out[i];
}

void modAdd(uint64_t* result, const uint64_t* left, const uint64_t* right, const uint64_t* mod) {
    uint64_t carry = add(result, left, right);
    // The sum is below twice the modulus, so one subtraction is enough. After a carry the stored
    // digits lack 2^256, and the subtraction's own wraparound makes up for it.
    if (carry || compare(result, mod) >= 0) subtract(result, result, mod);
}

void modSub(uint64_t* result, const uint64_t* left, const uint64_t* right, const uint64_t* mod) {
    if (subtract(result, left, right)) add(result, result, mod);
}

namespace {

void shiftRight1(uint64_t* value, uint64_t topBit) {
    for (int i = 0; i < Digits - 1; ++i) value[i] = (value[i] >> 1) | (value[i + 1] << 63);
    value[Digits - 1] = (value[Digits - 1] >> 1) | (topBit << 63);
}

// value / 2 modulo an odd modulus.
void halve(uint64_t* value, const uint64_t* mod) {
    uint64_t carry = 0;
    // Adding the odd modulus makes an odd value even without changing its residue: 3 modulo 7
    // becomes 10, then 5. The carry is bit 256 of the sum and must be shifted back in.
    if (value[0] & 1) carry = add(value, value, mod);
    shiftRight1(value, carry);
}

}  // namespace

void modInv(uint64_t* result, const uint64_t* value, const uint64_t* mod) {
    if (isZero(value)) {
        clear(result);
        return;
    }
    // Throughout, a = u * value and b = v * value modulo mod. When a and b meet they hold the gcd,
    // so u is the inverse only if value and mod share no factor. For 3 modulo 7, b goes 7, 2, 1
    // with v = 0, 3, 5, then a becomes 1 with u = 5.
    Int a, b, u = {1, 0, 0, 0}, v = {0, 0, 0, 0};
    set(a, value);
    set(b, mod);
    int order;
    while ((order = compare(a, b)) != 0) {
        if (!(a[0] & 1)) {
            shiftRight1(a, 0);
            halve(u, mod);
        } else if (!(b[0] & 1)) {
            shiftRight1(b, 0);
            halve(v, mod);
        } else if (order > 0) {
            // Both are odd here, so the difference is even and the shift loses nothing.
            subtract(a, a, b);
            shiftRight1(a, 0);
            modSub(u, u, v, mod);
            halve(u, mod);
        } else {
            subtract(b, b, a);
            shiftRight1(b, 0);
            modSub(v, v, u, mod);
            halve(v, mod);
        }
    }
    set(result, u);
}

void modMult(uint64_t* result, const uint64_t* left, const uint64_t* right, const uint64_t* mod) {
    constexpr int Wide = 2 * Digits;
    uint64_t product[Wide];
    multiply(product, left, right);
    auto wideBits = [](const uint64_t* v) -> int {
        for (int i = Wide - 1; i >= 0; --i)
            if (v[i]) return 64 * i + 64 - __builtin_clzll(v[i]);
        return 0;
    };
    // Starts with the top bits aligned, so the product is below twice the shifted modulus and each
    // shift needs at most one subtraction. For 35 modulo 6, 48 is skipped, 24 leaves 11, 12 is
    // skipped and 6 leaves 5.
    for (int shift = wideBits(product) - int(numBits(mod)); shift >= 0; --shift) {
        // mod << shift, as eight digits
        uint64_t shifted[Wide] = {};
        int digitShift = shift / 64, bitShift = shift % 64;
        for (int i = 0; i < Digits && i + digitShift < Wide; ++i) {
            shifted[i + digitShift] |= mod[i] << bitShift;
            // A zero bitShift is excluded because shifting a 64-bit digit by 64 is undefined.
            if (bitShift && i + digitShift + 1 < Wide)
                shifted[i + digitShift + 1] |= mod[i] >> (64 - bitShift);
        }
        int order = 0;
        for (int i = Wide - 1; i >= 0 && order == 0; --i)
            order = product[i] > shifted[i] ? 1 : (product[i] < shifted[i] ? -1 : 0);
        if (order < 0) continue;
        uint64_t borrow = 0;
        for (int i = 0; i < Wide; ++i) {
            u128 difference = u128(product[i]) - shifted[i] - borrow;
            product[i] = uint64_t(difference);
            borrow = uint64_t(difference >> 64) & 1;
        }
    }
    set(result, product);
}

void fromBytes(uint64_t* native, const uint8_t* bytes) {
    for (int i = 0; i < Digits; ++i) {
        // Digit 0 comes from bytes 24 to 31 and digit 3 from bytes 0 to 7; toBytes uses the same
        // mapping.
        const uint8_t* p = bytes + 24 - 8 * i;
        uint64_t digit = 0;
        for (int j = 0; j < 8; ++j) digit = (digit << 8) | p[j];
        native[i] = digit;
    }
}

void toBytes(uint8_t* bytes, const uint64_t* native) {
    for (int i = 0; i < Digits; ++i) {
        uint8_t* p = bytes + 24 - 8 * i;
        for (int j = 0; j < 8; ++j) p[j] = uint8_t(native[i] >> (56 - 8 * j));
    }
}

}  // namespace Qor_EccField
