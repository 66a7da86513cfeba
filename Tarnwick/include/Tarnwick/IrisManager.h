#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The iris controllers of every fixture.
class IrisManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
