#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// The dimmer channels of a fixture; the fixture makes it with a maximum of 254.
class DimmerController : public GenericController {
public:
    using GenericController::GenericController;
};

}  // namespace Tarnwick
