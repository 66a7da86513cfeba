#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The roller controllers of every fixture.
class RollerManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
