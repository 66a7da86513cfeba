#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The colour controllers of every fixture.
class ColorManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
