#include "Canvas/Views/PixelLanes.h"

#include <algorithm>
#include <atomic>

namespace Plendra {

namespace {

#if defined(__x86_64__)
const PixelLanes::Lanes kProcessorLanes =
    __builtin_cpu_supports("avx512f") ? PixelLanes::Lanes::Avx512
    : __builtin_cpu_supports("avx2")  ? PixelLanes::Lanes::Avx2
                                      : PixelLanes::Lanes::Plain;
#else
const PixelLanes::Lanes kProcessorLanes = PixelLanes::Lanes::Plain;
#endif

std::atomic<PixelLanes::Lanes> laneLimit{PixelLanes::Lanes::Avx512};

}  // namespace

PixelLanes::Lanes PixelLanes::widest() {
    return std::min(kProcessorLanes, laneLimit.load(std::memory_order_relaxed));
}

PixelLanes::Lanes PixelLanes::limit(Lanes widest) {
    return laneLimit.exchange(widest, std::memory_order_relaxed);
}

}  // namespace Plendra
