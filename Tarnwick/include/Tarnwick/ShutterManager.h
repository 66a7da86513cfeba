#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The shutter controllers (virtual shutters included) of every fixture.
class ShutterManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
