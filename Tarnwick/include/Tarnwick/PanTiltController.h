#pragma once

#include <memory>

#include "Tarnwick/Calibration.h"
#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// Pan and tilt of a moving head, 16 bits each, with the head's calibration,
// which the fixture writes as a "CALIBRATION" child of its element.
class PanTiltController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_PAN_TILT_CHANNELS();
    }

    // Nothing in this class; the roller gives them their meaning.
    virtual void setRollerPan(int64_t, bool) {}
    virtual void setRoller(int64_t, bool) {}
    void setPanTilt(int64_t pan, int64_t tilt, bool needToUpdate);
    void setCalibration(std::shared_ptr<Calibration> calibration) {
        mCalibration = std::move(calibration);
    }
    // Made on first use when none was set.
    const std::shared_ptr<Calibration>& getCalibration();

protected:
    // The fine byte to fine halves, the coarse byte to every other channel.
    static void writeAxis(const std::vector<Channel::Ref>& channels, int64_t value);

private:
    std::shared_ptr<Calibration> mCalibration;
};

}  // namespace Tarnwick
