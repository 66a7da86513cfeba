#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// Colour mixing and the colour wheel of a fixture.
// The fixture makes it from its library mode; the operations of its kind
// build on the base.
class ColorController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_COLOR_CHANNELS();
    }
};

}  // namespace Tarnwick
