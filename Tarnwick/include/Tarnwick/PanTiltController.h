#pragma once

#include <optional>

#include "Tarnwick/GenericController.h"
#include "Tarnwick/XmlElement.h"

namespace Tarnwick {

// Pan and tilt of a moving head. The fixture writes and reads its
// calibration as a "CALIBRATION" child of the fixture element.
class PanTiltController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_PAN_TILT_CHANNELS();
    }

    // The calibration's element (the fixture adds the beam attribute), or
    // nothing while the controller carries no calibration.
    virtual std::optional<XmlElement> createCalibrationElement() { return std::nullopt; }
    virtual void parseCalibrationElement(const XmlElement&) {}
};

}  // namespace Tarnwick
