#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The pan and tilt controllers (rollers included) of every fixture.
class PanTiltManager : public GenericManager {
public:
    using GenericManager::GenericManager;
    void setPanTilt(int64_t pan, int64_t tilt, bool needToUpdate);
};

}  // namespace Tarnwick
