#pragma once

#include <memory>

namespace Plendra {

// A play/write area as the effects see it: compared by identity only.
using EffectArea = std::shared_ptr<const void>;

}  // namespace Plendra
