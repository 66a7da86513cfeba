/*
 * Draws 64-bit numbers under a lock, from a stepped state once seeded and otherwise from a pool
 * the system fills, and derives bounded and fractional draws from them.
 */
#include "Effects/EffectRandom.h"

#include <sys/random.h>

#include <cstring>

namespace Plendra {

void EffectRandom::seed(uint64_t value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = value;
}

void EffectRandom::seedForScene(int64_t area, int64_t scene) {
    seed(0x5343454E45ull ^ (uint64_t(area) * 0x9E3779B97F4A7C15ull) ^
         (uint64_t(scene) * 0xC2B2AE3D27D4EB4Full));
}

uint64_t EffectRandom::next() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Asks whether a seed was given, not its value, so a seed of 0 also gives a fixed sequence.
    if (m_state) {
        // splitmix64: a fixed sequence for a seed.
        uint64_t z = (*m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    if (m_poolLeft == 0) {
        size_t filled = 0;
        auto* bytes = reinterpret_cast<unsigned char*>(m_pool);
        while (filled < sizeof m_pool) {
            ssize_t got = getrandom(bytes + filled, sizeof m_pool - filled, 0);
            // A failed call adds nothing and is tried again; a short one is continued.
            if (got > 0) filled += static_cast<size_t>(got);
        }
        m_poolLeft = 32;
    }
    return m_pool[--m_poolLeft];
}

uint64_t EffectRandom::below(uint64_t bound) {
    if (bound == 0) return 0;
    unsigned __int128 product = static_cast<unsigned __int128>(next()) * bound;
    auto low = static_cast<uint64_t>(product);
    // The threshold is below the bound, so its division is needed only here; for a bound of 6 it
    // is 4, and low words 0 to 3 are redrawn.
    if (low < bound) {
        uint64_t threshold = rejectionThreshold(bound);
        while (low < threshold) {
            product = static_cast<unsigned __int128>(next()) * bound;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

// The top 53 bits fit a double exactly, so the largest draw is 1 − 2^-53.
double EffectRandom::unit() { return double(next() >> 11) * 0x1.0p-53; }

}  // namespace Plendra
