#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The roller controllers of every fixture.
class RollerManager : public GenericManager {
public:
    using GenericManager::GenericManager;
    void setRoller(int64_t value, bool needToUpdate);
    void noRotation();
};

}  // namespace Tarnwick
