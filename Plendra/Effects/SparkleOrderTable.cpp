/*
 * Builds the slot order on the first call, ten set values followed by the other 502 shuffled, and
 * hands out that same array afterwards.
 */
#include "Effects/SparkleOrderTable.h"

#include <algorithm>
#include <vector>

#include "Effects/EffectRandom.h"

namespace Plendra {

const std::array<int, 512>& sparkleOrderTable() {
    static const std::array<int, 512> table = [] {
        // Must stay distinct and within 0 to 511: a repeat leaves over 502 values in rest, and the
        // last copy overruns out.
        const std::array<int, 10> head = {170, 331, 13, 453, 24, 112, 459, 171, 139, 44};
        std::vector<int> rest;
        for (int i = 0; i < 512; ++i)
            if (std::find(head.begin(), head.end(), i) == head.end()) rest.push_back(i);
        // A fixed seed: the order never changes between runs or machines.
        EffectRandom fixed(0x5350524Bull);
        fixed.shuffle(rest);
        std::array<int, 512> out{};
        std::copy(head.begin(), head.end(), out.begin());
        std::copy(rest.begin(), rest.end(), out.begin() + head.size());
        return out;
    }();
    return table;
}

}  // namespace Plendra
