#pragma once

namespace Plendra {

// The canvas beside the layer list: it places the list's container for the height the list needs.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    virtual void resizeLayerContainer(double height) = 0;
};

}  // namespace Plendra
