#pragma once

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// The shutter and strobe channel of a fixture.
// The fixture makes it from its library mode; the operations of its kind
// build on the base.
class ShutterController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_SHUTTER_CHANNELS();
    }
};

}  // namespace Tarnwick
