#pragma once

#include <cstdint>

#include "Ground/TimeProperty.h"

namespace Plendra {

// The owner of a time row cell: told which field of which row was tapped and
// where the field's button centre lies within the cell.
class EffectTimeCellDelegate {
public:
    virtual ~EffectTimeCellDelegate() = default;
    virtual void timeFieldTapped(int64_t index, TimeProperty property, double x, double y) = 0;
};

}  // namespace Plendra
