#include "Effects/WideRuns.h"

#include <atomic>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Plendra {

namespace {

#if defined(__x86_64__)
const bool kProcessorHasAvx2 = __builtin_cpu_supports("avx2");
#else
const bool kProcessorHasAvx2 = false;
#endif

std::atomic<bool> wanted{true};

}  // namespace

bool WideRuns::inUse() { return kProcessorHasAvx2 && wanted.load(std::memory_order_relaxed); }

bool WideRuns::use(bool on) { return wanted.exchange(on, std::memory_order_relaxed); }

#if defined(__x86_64__)

namespace {

#define WIDE __attribute__((target("avx2")))

// Two cells at a time share each layer's weight and step; four spill their sums.
constexpr size_t kGroup = 2;

// The sums of `N` neighbouring cells from `first`, over the layers at once: each layer's weight
// and step are shared by them.
template <size_t N>
WIDE inline void sumGroup(const ColorEffect::ViewColour* const* from, size_t stride,
                          const double* weights, size_t parts, size_t first,
                          ColorEffect::ViewColour* sums) {
    // Red to white, cold white to the temperature, and the dimmer alone.
    __m256d low[N], high[N];
    double dimmer[N];
    for (size_t i = 0; i < N; ++i) {
        low[i] = high[i] = _mm256_setzero_pd();
        dimmer[i] = 0;
    }
    for (size_t p = 0; p < parts; ++p) {
        const ColorEffect::ViewColour* const* row = from + p * stride + first;
        const __m256d w = _mm256_broadcast_sd(weights + p);
        for (size_t i = 0; i < N; ++i) {
            const double* c = &row[i]->red;
            low[i] = _mm256_add_pd(low[i], _mm256_mul_pd(_mm256_loadu_pd(c), w));
            high[i] = _mm256_add_pd(high[i], _mm256_mul_pd(_mm256_loadu_pd(c + 4), w));
            dimmer[i] += c[8] * weights[p];
        }
    }
    for (size_t i = 0; i < N; ++i) {
        double* sum = &sums[first + i].red;
        _mm256_storeu_pd(sum, low[i]);
        _mm256_storeu_pd(sum + 4, high[i]);
        sum[8] = dimmer[i];
    }
}

}  // namespace

WIDE void WideRuns::sumCells(const ColorEffect::ViewColour* const* from, size_t stride,
                             const double* weights, size_t parts, size_t count,
                             ColorEffect::ViewColour* sums) {
    size_t k = 0;
    for (; k + kGroup <= count; k += kGroup)
        sumGroup<kGroup>(from, stride, weights, parts, k, sums);
    for (; k < count; ++k) sumGroup<1>(from, stride, weights, parts, k, sums);
}

#undef WIDE

#else

void WideRuns::sumCells(const ColorEffect::ViewColour* const*, size_t, const double*, size_t,
                        size_t, ColorEffect::ViewColour*) {}

#endif

}  // namespace Plendra
