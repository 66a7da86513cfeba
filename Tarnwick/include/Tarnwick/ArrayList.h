#pragma once

#include <cstdint>
#include <vector>

namespace Tarnwick {

// A list of values; the range constructor fills `count` values from `start`,
// `interval` apart (a negative count gives none).
template <typename T>
class ArrayList {
public:
    ArrayList() = default;
    ArrayList(double start, double interval, std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i)
            m_listValue.push_back(static_cast<T>(start + interval * static_cast<double>(i)));
    }
    const std::vector<T>& values() const { return m_listValue; }

private:
    std::vector<T> m_listValue;
};

}  // namespace Tarnwick
