#pragma once

#include <cstdint>

namespace Plendra {

// Told the universe, 1 or 2, chosen in the universe popover.
class UniverseSelectionDelegate {
public:
    virtual ~UniverseSelectionDelegate() = default;
    virtual void universeSelected(int64_t universe) = 0;
};

}  // namespace Plendra
