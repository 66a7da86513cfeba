#pragma once

namespace Plendra {

// The cosine and sine of the rotation being applied on the canvas (the engine's).
class RotationHelper {
public:
    double cosRotation = 1.0;
    double sinRotation = 0.0;
};

}  // namespace Plendra
