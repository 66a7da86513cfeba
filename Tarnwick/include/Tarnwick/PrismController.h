#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// One prism function (prism, rotation, index).
// The fixture makes it from its library mode; the operations of its kind
// build on the base.
class PrismController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() { return ControllerType::CONTROLLER_PRISM(); }
};

}  // namespace Tarnwick
