/*
 * Encrypts many buffers in CBC mode by running up to eight chains in step. encrypt loads the round
 * keys once, sends full groups of eight through lanes and hands the remaining one to seven buffers
 * to tail. On processors other than x86 available returns false and encrypt does nothing, so
 * callers have to ask available first.
 */
#include "Cryptography/Qor_AesCbcLanes.h"

#include "Cryptography/Qor_AesCpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <utility>

namespace {

// Raising this also makes tail cover more sizes, as its index sequence is built from it.
constexpr size_t kLanes = 8;

// N chains side by side, every round of each lane issued before the next round.
template <size_t N>
__attribute__((target("aes,sse2"))) void lanes(const __m128i* keys, int rounds,
                                               uint8_t* const* buffers, uint32_t blocks,
                                               __m128i start) {
    __m128i chain[N];
    for (size_t j = 0; j < N; ++j) chain[j] = start;
    for (uint32_t b = 0; b < blocks; ++b) {
        __m128i s[N];
        for (size_t j = 0; j < N; ++j) {
            // blocks is length / 16, so 16 * b stays below length and cannot wrap in 32 bits.
            const __m128i plain =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffers[j] + 16 * b));
            s[j] = _mm_xor_si128(_mm_xor_si128(plain, chain[j]), keys[0]);
        }
        for (int r = 1; r < rounds; ++r)
            for (size_t j = 0; j < N; ++j) s[j] = _mm_aesenc_si128(s[j], keys[r]);
        for (size_t j = 0; j < N; ++j) {
            // The ciphertext is also the chaining value for this lane's next block.
            chain[j] = _mm_aesenclast_si128(s[j], keys[rounds]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(buffers[j] + 16 * b), chain[j]);
        }
    }
}

// Turns the run-time count n into a template argument: N runs from 0 to 6, and only the call with
// N + 1 equal to n is made. For n = 3 that is lanes<3>.
template <size_t... N>
__attribute__((target("aes,sse2"))) void tail(size_t n, const __m128i* keys, int rounds,
                                              uint8_t* const* buffers, uint32_t blocks,
                                              __m128i start, std::index_sequence<N...>) {
    ((n == N + 1 ? lanes<N + 1>(keys, rounds, buffers, blocks, start) : void()), ...);
}

}  // namespace

namespace Qor_AesCbcLanes {

bool available() { return Qor_AesCpu::available(); }

__attribute__((target("aes,sse2"))) void encrypt(const uint8_t* roundKeys, int rounds,
                                                 uint8_t* const* buffers, size_t count,
                                                 uint32_t length, const uint8_t* iv) {
    __m128i keys[15];
    // keys has room for 15 round keys, which is rounds + 1 at the most. Other values return before
    // a buffer is touched.
    if (rounds < 1 || rounds > 14) return;
    for (int r = 0; r <= rounds; ++r)
        keys[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKeys + 16 * r));
    const __m128i start = _mm_loadu_si128(reinterpret_cast<const __m128i*>(iv));
    const uint32_t blocks = length / 16;
    size_t first = 0;
    // With 19 buffers this runs for first = 0 and 8, then leaves 3 for tail.
    for (; first + kLanes <= count; first += kLanes)
        lanes<kLanes>(keys, rounds, buffers + first, blocks, start);
    if (first < count)
        tail(count - first, keys, rounds, buffers + first, blocks, start,
             std::make_index_sequence<kLanes - 1>());
}

}  // namespace Qor_AesCbcLanes

#else

namespace Qor_AesCbcLanes {
bool available() { return false; }
void encrypt(const uint8_t*, int, uint8_t* const*, size_t, uint32_t, const uint8_t*) {}
}  // namespace Qor_AesCbcLanes

#endif
