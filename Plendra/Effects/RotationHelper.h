#pragma once

namespace Plendra {

// The cosine and sine of the rotation being applied on the canvas.
class RotationHelper {
public:
    static RotationHelper& shared();

    double cosRotation = 1.0;
    double sinRotation = 0.0;
};

}  // namespace Plendra
