#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The gobo controllers of one gobo function.
class GoboManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
