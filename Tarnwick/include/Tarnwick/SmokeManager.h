#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The smoke controllers of every fixture.
class SmokeManager : public GenericManager {
public:
    using GenericManager::GenericManager;
    void smokeOn();
    void smokeOff();
    void smokeVolume(int64_t volume, bool needToUpdate);
};

}  // namespace Tarnwick
