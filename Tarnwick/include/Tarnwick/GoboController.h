#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// One gobo wheel function (wheel, rotation, index, shake, bounce).
// The fixture makes it from its library mode; the operations of its kind
// build on the base.
class GoboController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() { return ControllerType::CONTROLLER_GOBO(); }
};

}  // namespace Tarnwick
