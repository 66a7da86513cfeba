/*
 * Portable AES built on 32-bit columns and lookup tables that are computed at compile time.
 * expandKey makes the encryption schedule and invertSchedule derives the decryption schedule from
 * it, so they run in that order before any cipher call. The block, CBC and counter functions load
 * bytes into four columns, pass them through the shared rounds template and store them back. CBC
 * and counter mode write their chaining value back to the caller, so a later call can go on from
 * it.
 */
#include "Qor_AesRounds.h"

#include <array>
#include <cstring>

namespace Qor_AesRounds {
namespace {

using Table = std::array<uint32_t, 256>;
using Bytes = std::array<uint8_t, 256>;

// Doubling in GF(2^8): when the top bit falls out, 0x1b is folded back in, so 0x80 gives 0x1b.
constexpr uint8_t times2(uint8_t x) { return uint8_t(x << 1 ^ (x & 0x80 ? 0x1b : 0)); }

// Adds a copy of a, doubled once per bit position, for each set bit of b: 0x80 times 3 is 0x80 ^
// 0x1b = 0x9b.
constexpr uint8_t multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    for (; b; b >>= 1, a = times2(a))
        if (b & 1) product ^= a;
    return product;
}

// The S-box from its definition: the multiplicative inverse in GF(2^8), then
// the affine map with the constant 0x63.
constexpr Bytes makeSbox() {
    Bytes box{};
    for (int x = 0; x < 256; ++x) {
        uint8_t inverse = 0;
        // Zero has no inverse; the x test skips the search and leaves 0, so box[0] becomes 0x63.
        for (int y = 1; y < 256 && x; ++y)
            if (multiply(uint8_t(x), uint8_t(y)) == 1) inverse = uint8_t(y);
        // XORs the inverse with itself rotated left by 1 to 4 bits. For x = 1 that gives 0x1f, and
        // box[1] is 0x1f ^ 0x63 = 0x7c.
        uint8_t s = inverse;
        for (int shift = 1; shift < 5; ++shift)
            s ^= uint8_t(inverse << shift | inverse >> (8 - shift));
        box[x] = uint8_t(s ^ 0x63);
    }
    return box;
}

constexpr Bytes makeInverse(const Bytes& box) {
    Bytes inverse{};
    // Fills every entry because the S-box is a permutation.
    for (int x = 0; x < 256; ++x) inverse[box[x]] = uint8_t(x);
    return inverse;
}

constexpr uint32_t column(uint8_t r0, uint8_t r1, uint8_t r2, uint8_t r3) {
    return uint32_t(r0) << 24 | uint32_t(r1) << 16 | uint32_t(r2) << 8 | r3;
}

// Zero is handled apart since shifting a 32-bit word by 32 is undefined, and makeTables does ask
// for 0.
constexpr uint32_t rotateRight(uint32_t word, int bits) {
    return bits ? word >> bits | word << (32 - bits) : word;
}

// Table k of a kind: the column a byte contributes from row k, rotated into place.
constexpr std::array<Table, 4> makeTables(const Bytes& box, const uint8_t (&mix)[4]) {
    std::array<Table, 4> tables{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = box[x];
        const uint32_t word = column(multiply(s, mix[0]), multiply(s, mix[1]), multiply(s, mix[2]),
                                     multiply(s, mix[3]));
        // With the encryption mix, byte 0 has s = 0x63, so table 0 holds 0xc66363a5 and table 1
        // holds 0xa5c66363.
        for (int k = 0; k < 4; ++k) tables[k][x] = rotateRight(word, 8 * k);
    }
    return tables;
}

// The first column of the MixColumns matrix, top row first, and below it that of its inverse. The
// other columns are rotations of these, which is why one word per byte is enough.
constexpr uint8_t EncryptMix[4] = {2, 1, 1, 3};
constexpr uint8_t DecryptMix[4] = {14, 9, 13, 11};
constexpr Bytes Sbox = makeSbox();
constexpr Bytes InverseSbox = makeInverse(Sbox);
constexpr std::array<Table, 4> Te = makeTables(Sbox, EncryptMix);
constexpr std::array<Table, 4> Td = makeTables(InverseSbox, DecryptMix);

inline uint32_t load(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline void store(uint8_t* p, uint32_t w) {
    p[0] = uint8_t(w >> 24);
    p[1] = uint8_t(w >> 16);
    p[2] = uint8_t(w >> 8);
    p[3] = uint8_t(w);
}
inline uint32_t b0(uint32_t w) { return w >> 24; }
inline uint32_t b1(uint32_t w) { return (w >> 16) & 0xff; }
inline uint32_t b2(uint32_t w) { return (w >> 8) & 0xff; }
inline uint32_t b3(uint32_t w) { return w & 0xff; }

inline uint32_t subWord(uint32_t w) {
    return column(Sbox[b0(w)], Sbox[b1(w)], Sbox[b2(w)], Sbox[b3(w)]);
}

// The rounds over four columns. Row k of output column c comes from input column
// c + k x Step: Step 1 is ShiftRows (encryption), Step 3 its inverse.
template <int Step>
inline void rounds(const std::array<Table, 4>& t, const Bytes& box, const uint32_t* rk, int rounds,
                   uint32_t s[4]) {
    // Each new column reads from all four old ones, so results gather in y and replace x only when
    // the round is complete.
    uint32_t x[4], y[4];
    for (int c = 0; c < 4; ++c) x[c] = s[c] ^ rk[c];
    for (int round = 1; round < rounds; ++round) {
        rk += 4;
        for (int c = 0; c < 4; ++c)
            y[c] = t[0][b0(x[c])] ^ t[1][b1(x[(c + Step) & 3])] ^ t[2][b2(x[(c + 2 * Step) & 3])] ^
                   t[3][b3(x[(c + 3 * Step) & 3])] ^ rk[c];
        for (int c = 0; c < 4; ++c) x[c] = y[c];
    }
    // The last round has no MixColumns, so it looks up the plain box instead of the tables.
    rk += 4;
    for (int c = 0; c < 4; ++c)
        s[c] = column(box[b0(x[c])], box[b1(x[(c + Step) & 3])], box[b2(x[(c + 2 * Step) & 3])],
                      box[b3(x[(c + 3 * Step) & 3])]) ^
               rk[c];
}

inline void encryptColumns(const uint32_t* rk, int count, uint32_t s[4]) {
    rounds<1>(Te, Sbox, rk, count, s);
}
// Needs the keys from invertSchedule; those from expandKey are in the wrong order and not mixed
// for these tables.
inline void decryptColumns(const uint32_t* rk, int count, uint32_t s[4]) {
    rounds<3>(Td, InverseSbox, rk, count, s);
}

inline void loadBlock(uint32_t s[4], const uint8_t* p) {
    for (int c = 0; c < 4; ++c) s[c] = load(p + 4 * c);
}
inline void storeBlock(uint8_t* p, const uint32_t s[4]) {
    for (int c = 0; c < 4; ++c) store(p + 4 * c, s[c]);
}

}  // namespace

// Writes 4 * (rounds + 1) words, which schedule has to hold: 44 for a 4-word key with 10 rounds,
// 60 for an 8-word key with 14.
void expandKey(uint32_t* schedule, const uint8_t* key, int keyWords, int rounds) {
    for (int i = 0; i < keyWords; ++i) schedule[i] = load(key + 4 * i);
    uint8_t rcon = 1;
    for (int i = keyWords; i < 4 * (rounds + 1); ++i) {
        uint32_t t = schedule[i - 1];
        if (i % keyWords == 0) {
            // Rotates the word left by one byte before the S-box; the round constant goes into the
            // top byte only.
            t = subWord(t << 8 | t >> 24) ^ uint32_t(rcon) << 24;
            rcon = times2(rcon);
        } else if (keyWords > 6 && i % keyWords == 4) {
            t = subWord(t);
        }
        schedule[i] = schedule[i - keyWords] ^ t;
    }
}

void invertSchedule(uint32_t* inverse, const uint32_t* schedule, int rounds) {
    for (int round = 0; round <= rounds; ++round)
        for (int c = 0; c < 4; ++c) {
            // Takes the round keys from the back: with 10 rounds, words 0 to 3 come from schedule
            // words 40 to 43. The two arrays must not overlap, or early writes would destroy keys
            // that are still to be read.
            const uint32_t w = schedule[4 * (rounds - round) + c];
            // Td of S[x] is InvMixColumns of x in that row.
            inverse[4 * round + c] = round == 0 || round == rounds
                                         ? w
                                         : Td[0][Sbox[b0(w)]] ^ Td[1][Sbox[b1(w)]] ^
                                               Td[2][Sbox[b2(w)]] ^ Td[3][Sbox[b3(w)]];
        }
}

// Reads the whole block before writing, so in and out may be the same buffer.
void encryptBlock(const uint32_t* schedule, int rounds, const uint8_t* in, uint8_t* out) {
    uint32_t s[4];
    loadBlock(s, in);
    encryptColumns(schedule, rounds, s);
    storeBlock(out, s);
}

void decryptBlock(const uint32_t* inverse, int rounds, const uint8_t* in, uint8_t* out) {
    uint32_t s[4];
    loadBlock(s, in);
    decryptColumns(inverse, rounds, s);
    storeBlock(out, s);
}

void encryptCbc(const uint32_t* schedule, int rounds, uint8_t* buffer, uint64_t length,
                uint8_t* chain) {
    uint32_t c[4], p[4];
    loadBlock(c, chain);
    for (uint64_t offset = 0; offset + 16 <= length; offset += 16) {
        loadBlock(p, buffer + offset);
        // c holds the previous ciphertext; with the plaintext mixed in and encrypted it becomes
        // this block's ciphertext and the next chaining value.
        for (int i = 0; i < 4; ++i) c[i] ^= p[i];
        encryptColumns(schedule, rounds, c);
        storeBlock(buffer + offset, c);
    }
    storeBlock(chain, c);
}

void decryptCbc(const uint32_t* inverse, int rounds, uint8_t* buffer, uint64_t length,
                uint8_t* chain) {
    uint32_t c[4], s[4];
    loadBlock(c, chain);
    for (uint64_t offset = 0; offset + 16 <= length; offset += 16) {
        loadBlock(s, buffer + offset);
        // Decryption works in place, so the ciphertext is kept aside as the chaining value for the
        // next block.
        const uint32_t kept[4] = {s[0], s[1], s[2], s[3]};
        decryptColumns(inverse, rounds, s);
        // The order matters: s takes the old chaining value before c is replaced.
        for (int i = 0; i < 4; ++i) s[i] ^= c[i], c[i] = kept[i];
        storeBlock(buffer + offset, s);
    }
    storeBlock(chain, c);
}

void counterMode(const uint32_t* schedule, int rounds, uint8_t* buffer, uint64_t length,
                 uint8_t* counter) {
    uint8_t keystream[16];
    // Starts at the end of the keystream, so the first byte makes a fresh block. A length of 0
    // leaves the counter alone.
    unsigned position = 16;
    for (uint64_t i = 0; i < length; ++i) {
        if (position == 16) {
            encryptBlock(schedule, rounds, counter, keystream);
            // Adds one from the last byte up and stops at the first byte that does not wrap: 00 ff
            // becomes 01 00. It runs after the encryption, so the counter already points at the
            // next block.
            for (int k = 15; k >= 0; --k) {
                if (++counter[k] != 0) break;
            }
            position = 0;
        }
        buffer[i] ^= keystream[position++];
    }
}

}  // namespace Qor_AesRounds
