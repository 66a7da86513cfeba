#include "Qor_Sha256.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define QOR_SHA256_X86 1
#endif

namespace {

const uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

const uint32_t initialHash[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

const uint8_t padding[64] = {0x80};

inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline uint32_t readBE(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void writeBE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

#ifdef QOR_SHA256_X86
// The processor's SHA extensions, when it has them with SSSE3 and SSE4.1.
bool haveShaInstructions() {
    static const bool have = [] {
        unsigned a, b, c, d;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1)) return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29));
    }();
    return have;
}

// Whole blocks with the SHA instructions: the state is kept as ABEF and CDGH, and the
// schedule's four-word groups are made with sha256msg1 and sha256msg2.
__attribute__((target("sha,sse4.1,ssse3"))) void processWithShaInstructions(uint32_t state[8],
                                                                            const uint8_t* data,
                                                                            uint64_t blocks) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i state1 =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abef = state0, cdgh = state1;
        __m128i w[4];
        for (int i = 0; i < 16; ++i) {
            __m128i& group = w[i & 3];
            if (i < 4) {
                group = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
            } else {
                const __m128i previous = w[(i - 1) & 3];
                group = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(group, w[(i - 3) & 3]),
                                  _mm_alignr_epi8(previous, w[(i - 2) & 3], 4)),
                    previous);
            }
            __m128i message = _mm_add_epi32(
                group, _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundConstants + 4 * i)));
            state1 = _mm_sha256rnds2_epu32(state1, state0, message);
            message = _mm_shuffle_epi32(message, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, message);
        }
        state0 = _mm_add_epi32(state0, abef);
        state1 = _mm_add_epi32(state1, cdgh);
    }
    tmp = _mm_shuffle_epi32(state0, 0x1B);
    state1 = _mm_shuffle_epi32(state1, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(tmp, state1, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(state1, tmp, 8));
}
#endif

}  // namespace

// One round; the callers rotate the roles of a..h instead of moving values.
#define QOR_SHA256_ROUND(a, b, c, d, e, f, g, h, k, w)                                          \
    do {                                                                                        \
        uint32_t t1 =                                                                           \
            h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + (k) + (w);    \
        uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c)); \
        d += t1;                                                                                \
        h = t1 + t2;                                                                            \
    } while (0)

// Message schedule on 16 rolling words.
#define QOR_SHA256_W(i)                                                                  \
    (w[(i)&15] +=                                                                        \
     (rotr(w[((i)-2) & 15], 17) ^ rotr(w[((i)-2) & 15], 19) ^ (w[((i)-2) & 15] >> 10)) + \
     w[((i)-7) & 15] +                                                                   \
     (rotr(w[((i)-15) & 15], 7) ^ rotr(w[((i)-15) & 15], 18) ^ (w[((i)-15) & 15] >> 3)))

#define QOR_SHA256_EIGHT(j, W)                                                 \
    QOR_SHA256_ROUND(a, b, c, d, e, f, g, h, roundConstants[j], W(j));         \
    QOR_SHA256_ROUND(h, a, b, c, d, e, f, g, roundConstants[j + 1], W(j + 1)); \
    QOR_SHA256_ROUND(g, h, a, b, c, d, e, f, roundConstants[j + 2], W(j + 2)); \
    QOR_SHA256_ROUND(f, g, h, a, b, c, d, e, roundConstants[j + 3], W(j + 3)); \
    QOR_SHA256_ROUND(e, f, g, h, a, b, c, d, roundConstants[j + 4], W(j + 4)); \
    QOR_SHA256_ROUND(d, e, f, g, h, a, b, c, roundConstants[j + 5], W(j + 5)); \
    QOR_SHA256_ROUND(c, d, e, f, g, h, a, b, roundConstants[j + 6], W(j + 6)); \
    QOR_SHA256_ROUND(b, c, d, e, f, g, h, a, roundConstants[j + 7], W(j + 7))

#define QOR_SHA256_PLAIN(i) w[i]

void sha256_process(sha256_context* ctx, const uint8_t* block) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = readBE(block + 4 * i);
    uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];
    uint32_t e = ctx->state[4], f = ctx->state[5], g = ctx->state[6], h = ctx->state[7];
    QOR_SHA256_EIGHT(0, QOR_SHA256_PLAIN);
    QOR_SHA256_EIGHT(8, QOR_SHA256_PLAIN);
    QOR_SHA256_EIGHT(16, QOR_SHA256_W);
    QOR_SHA256_EIGHT(24, QOR_SHA256_W);
    QOR_SHA256_EIGHT(32, QOR_SHA256_W);
    QOR_SHA256_EIGHT(40, QOR_SHA256_W);
    QOR_SHA256_EIGHT(48, QOR_SHA256_W);
    QOR_SHA256_EIGHT(56, QOR_SHA256_W);
    ctx->state[0] += a;
    ctx->state[1] += b;
    ctx->state[2] += c;
    ctx->state[3] += d;
    ctx->state[4] += e;
    ctx->state[5] += f;
    ctx->state[6] += g;
    ctx->state[7] += h;
}

sha256_context* sha256_init(sha256_context* ctx) {
    ctx->countLow = 0;
    ctx->countHigh = 0;
    std::memcpy(ctx->state, initialHash, sizeof initialHash);
    return ctx;
}

void sha256_update(sha256_context* ctx, const uint8_t* data, uint64_t length) {
    if (length == 0) return;
    uint32_t held = ctx->countLow & 63;
    // The full 64-bit length counts, so that even a call of 4 GiB or more pads right.
    uint32_t added = static_cast<uint32_t>(length);
    ctx->countLow += added;
    ctx->countHigh += static_cast<uint32_t>(length >> 32);
    if (ctx->countLow < added) ++ctx->countHigh;
    if (held > 0 && length >= 64 - held) {
        std::memcpy(ctx->buffer + held, data, 64 - held);
        sha256_process(ctx, ctx->buffer);
        data += 64 - held;
        length -= 64 - held;
        held = 0;
    }
#ifdef QOR_SHA256_X86
    if (length >= 64 && haveShaInstructions()) {
        processWithShaInstructions(ctx->state, data, length / 64);
        data += length / 64 * 64;
        length %= 64;
    }
#endif
    while (length >= 64) {
        sha256_process(ctx, data);
        data += 64;
        length -= 64;
    }
    if (length > 0) std::memcpy(ctx->buffer + held, data, length);
}

void sha256_final(sha256_context* ctx, uint8_t* digest) {
    uint8_t bitCount[8];
    writeBE(bitCount, (ctx->countHigh << 3) | (ctx->countLow >> 29));
    writeBE(bitCount + 4, ctx->countLow << 3);
    uint32_t held = ctx->countLow & 63;
    sha256_update(ctx, padding, held < 56 ? 56 - held : 120 - held);
    sha256_update(ctx, bitCount, 8);
    for (int i = 0; i < 8; ++i) writeBE(digest + 4 * i, ctx->state[i]);
}

void sha256(const uint8_t* data, uint32_t length, uint8_t* digest) {
    sha256_context ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, data, length);
    sha256_final(&ctx, digest);
}
