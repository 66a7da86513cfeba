#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The prism controllers of one prism function.
class PrismManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
