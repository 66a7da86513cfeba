#pragma once

#include <string>

namespace Plendra {

// One row of the layer list.
struct LayerCellViewModel {
    std::string layerName;
};

}  // namespace Plendra
