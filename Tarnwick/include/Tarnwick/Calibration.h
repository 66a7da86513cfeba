#pragma once

#include <memory>

#include "Tarnwick/JdomElementDelegate.h"
#include "Tarnwick/VRBRect.h"

namespace Tarnwick {

// How the full pan and tilt range of a moving head maps onto a rectangle of
// positions; either axis may run backwards. Written as a "CALIBRATION" element.
class Calibration : public JdomElementDelegate {
public:
    static constexpr double MAX_SIZE = 65025.0;

    VRBRect& getLimitation() { return mLimitation; }
    const VRBRect& getLimitation() const { return mLimitation; }
    const VRBPoint& getMAdjustedCenter() const { return mAdjustedCenter; }
    void setMAdjustedCenter(const VRBPoint& point) { mAdjustedCenter = point; }

    // Takes the other's corners; the adjusted centre stays.
    void copy(const Calibration& other) { mLimitation = other.mLimitation; }
    virtual bool panIsInversed() const { return mLimitation.getLeft() > mLimitation.getRight(); }
    virtual bool tiltIsInversed() const { return mLimitation.getTop() > mLimitation.getBottom(); }
    // A point of the full scale (0 to 65025) as a point of the rectangle.
    VRBPoint getAdjustedCenter(const VRBPoint& point);

    XmlElement createJdomElement() override;
    void parseJdomElement(const XmlElement& element) override;

private:
    VRBPoint mAdjustedCenter{0, 0};
    VRBRect mLimitation;
};

}  // namespace Tarnwick
