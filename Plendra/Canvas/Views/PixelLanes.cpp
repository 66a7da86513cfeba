/*
 * Picks the widest register size the pixel writers may use, as the lesser of what the processor
 * offers and an adjustable limit. The processor's answer is worked out once at start, while the
 * limit is atomic and read at each call.
 */
#include "Canvas/Views/PixelLanes.h"

#include <algorithm>
#include <atomic>

namespace Plendra {

namespace {

#if defined(__x86_64__)
const PixelLanes::Lanes kProcessorLanes =
    PixelLanes::lanesFor(__builtin_cpu_supports("avx512f"), __builtin_cpu_supports("avx512bw"),
                         __builtin_cpu_supports("avx2"));
#else
const PixelLanes::Lanes kProcessorLanes = PixelLanes::Lanes::Plain;
#endif

// Starts at the widest value, so it narrows nothing until limit is called.
std::atomic<PixelLanes::Lanes> laneLimit{PixelLanes::Lanes::Avx512};

}  // namespace

PixelLanes::Lanes PixelLanes::lanesFor(bool avx512f, bool avx512bw, bool avx2) {
    // The sixteen-lane writers blend in bytes and words, which AVX-512 has only with BW.
    if (avx512f && avx512bw) return Lanes::Avx512;
    return avx2 ? Lanes::Avx2 : Lanes::Plain;
}

PixelLanes::Lanes PixelLanes::widest() {
    // std::min compares the enumerators by their order of declaration, so Lanes must stay sorted
    // from narrowest to widest.
    return std::min(kProcessorLanes, laneLimit.load(std::memory_order_relaxed));
}

PixelLanes::Lanes PixelLanes::limit(Lanes widest) {
    return laneLimit.exchange(widest, std::memory_order_relaxed);
}

}  // namespace Plendra
