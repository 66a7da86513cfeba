#include "Effects/ColourSlots.h"

namespace Plendra {

const ColourSlots::Rest ColourSlots::kFixed[2] = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 255}};

}  // namespace Plendra
