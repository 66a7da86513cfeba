/*
 * Block cipher on pairs of 64-bit words: RC5_SETUP expands the key into the table S, which
 * RC5_ENCRYPT walks forwards and RC5_DECRYPT backwards, so both need a context already set up.
 */
#include "Cryptography/Qor_RC5.h"

#include <bit>

namespace {

constexpr int kRounds = 18;
constexpr int kTableWords = 2 * kRounds + 2;
constexpr int kKeyWords = 4;
constexpr uint64_t kP = 0xB7E15163u;
constexpr uint64_t kQ = 0x9E3779B9u;

// Counts are whole data words of which only the low six bits matter: 67 rotates by 3.
uint64_t rotl(uint64_t value, uint64_t count) { return std::rotl(value, int(count & 63)); }
uint64_t rotr(uint64_t value, uint64_t count) { return std::rotr(value, int(count & 63)); }

}  // namespace

void RC5_SETUP(const unsigned char* key, RC5_CTX* context) {
    uint64_t L[kKeyWords] = {};
    for (int i = 0; i < 8 * kKeyWords; ++i) L[i / 8] |= uint64_t(key[i]) << (8 * (i % 8));
    uint64_t* S = context->S;
    S[0] = kP;
    for (int i = 1; i < kTableWords; ++i) S[i] = S[i - 1] + kQ;
    uint64_t A = 0, B = 0;
    // 3 * 38 = 114 steps: three passes over S while the four key words go round.
    for (int k = 0, i = 0, j = 0; k < 3 * kTableWords; ++k) {
        A = S[i] = rotl(S[i] + A + B, 3);
        B = L[j] = rotl(L[j] + A + B, A + B);
        i = (i + 1) % kTableWords;
        j = (j + 1) % kKeyWords;
    }
}

void RC5_ENCRYPT(const RC5_CTX* context, uint64_t a, uint64_t b, uint64_t* outA, uint64_t* outB) {
    const uint64_t* S = context->S;
    uint64_t A = a + S[0];
    uint64_t B = b + S[1];
    for (int i = 1; i <= kRounds; ++i) {
        A = rotl(A ^ B, B) + S[2 * i];
        B = rotl(B ^ A, A) + S[2 * i + 1];
    }
    *outA = A;
    *outB = B;
}

void RC5_DECRYPT(const RC5_CTX* context, uint64_t a, uint64_t b, uint64_t* outA, uint64_t* outB) {
    const uint64_t* S = context->S;
    uint64_t A = a;
    uint64_t B = b;
    for (int i = kRounds; i >= 1; --i) {
        // B changed last in the round, so it is undone first, with the A that rotated it.
        B = rotr(B - S[2 * i + 1], A) ^ A;
        A = rotr(A - S[2 * i], B) ^ B;
    }
    *outA = A - S[0];
    *outB = B - S[1];
}
