#pragma once

namespace Plendra {

// The canvas beside the area list: it places the list's container for the height the list needs.
class AreaDelegate {
public:
    virtual ~AreaDelegate() = default;
    virtual void layoutSelectorViews(double height) = 0;
};

}  // namespace Plendra
