#pragma once

#include "Tarnwick/FYXPrismType.h"
#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The prism controllers of one prism function.
class PrismManager : public GenericManager {
public:
    using GenericManager::GenericManager;
    void leftRotation(int64_t speed, int64_t minValue, int64_t maxValue);
    void rightRotation(int64_t speed, int64_t minValue, int64_t maxValue);
    void noRotation();
    void noPrism();
    void setPrism(FYXPrismType prismType);
};

}  // namespace Tarnwick
