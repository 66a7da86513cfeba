#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The pan and tilt controllers of every fixture.
class PanTiltManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
