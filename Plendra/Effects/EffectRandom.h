#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Plendra {

// The effects' random numbers: the system source (getrandom) unless seeded,
// draws below a bound by multiply-shift with rejection, Fisher–Yates shuffles.
class EffectRandom {
public:
    EffectRandom() = default;
    explicit EffectRandom(uint64_t seed) : m_state(seed) {}

    // From now on the fixed sequence of that seed.
    void seed(uint64_t value);
    // The sequence a scene's effects draw from whenever it starts, tapped or written: the same
    // draws every time, so that the card holds the scene as it played.
    void seedForScene(int64_t area, int64_t scene);

    uint64_t next();
    // Uniform in 0..bound−1; 0 for a bound of 0.
    uint64_t below(uint64_t bound);
    // Uniform in [0, 1).
    double unit();
    // 2^64 mod bound: draws whose low product word falls below it are redrawn.
    static uint64_t rejectionThreshold(uint64_t bound) { return (0 - bound) % bound; }

    template <class T>
    void shuffle(std::vector<T>& values) {
        for (size_t i = values.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(below(i));
            std::swap(values[i - 1], values[j]);
        }
    }

private:
    std::mutex m_mutex;
    std::optional<uint64_t> m_state;  // a seeded sequence; none draws from the system
    uint64_t m_pool[32] = {};
    int m_poolLeft = 0;
};

}  // namespace Plendra
