#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The extra colour controllers of every fixture.
class ExtraColorManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
