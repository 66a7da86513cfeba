#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The dimmer controllers (virtual dimmers included) of every fixture.
class DimmerManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
