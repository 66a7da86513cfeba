#pragma once

#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The gobo controllers of one gobo function.
class GoboManager : public GenericManager {
public:
    using GenericManager::GenericManager;
    void leftRotation(int64_t speed, int64_t minValue, int64_t maxValue);
    void rightRotation(int64_t speed, int64_t minValue, int64_t maxValue);
    void noRotation();
};

}  // namespace Tarnwick
