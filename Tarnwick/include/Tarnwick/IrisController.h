#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// The iris of a fixture.
// The fixture makes it from its library mode; the operations of its kind
// build on the base.
class IrisController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_NO_TYPE();
    }
};

}  // namespace Tarnwick
