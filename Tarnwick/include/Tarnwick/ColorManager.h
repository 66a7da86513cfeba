#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The colour controllers of every fixture.
class ColorManager : public GenericManager {
public:
    using GenericManager::GenericManager;
    // setRGB on every colour controller, lock clear.
    void setRGB(double red, double greenn, double bluee, bool needToUpdate);
};

}  // namespace Tarnwick
