#pragma once

namespace Plendra {

// What the layer edit popover asks of the list that opened it, for the edited row.
class EditLayerDelegate {
public:
    virtual ~EditLayerDelegate() = default;
    virtual void showDeleteLayerAlert() = 0;
    virtual void showEditLayerNameAlert() = 0;
};

}  // namespace Plendra
