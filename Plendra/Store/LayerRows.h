#pragma once

#include <cstddef>
#include <string>

namespace Plendra {

// The layer list above the store, told when the store adds a layer or loads a scene's layers.
class LayerRows {
public:
    virtual ~LayerRows() = default;
    virtual void addLayerToTableView(const std::string& name) = 0;
    virtual void loadSceneLayers() = 0;
    // A layer of the list moved from one row to another (by any screen), before the rows load
    // again.
    virtual void layerMoved(size_t from, size_t to) = 0;
};

}  // namespace Plendra
