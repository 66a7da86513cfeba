#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// The X and Y rollers of a scanner.
// The fixture makes it from its library mode; the operations of its kind
// build on the base.
class RollerController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_ROLLER_CHANNELS();
    }
};

}  // namespace Tarnwick
