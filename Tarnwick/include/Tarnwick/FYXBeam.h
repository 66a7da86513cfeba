#pragma once

#include <memory>

#include "Tarnwick/Pair.h"

namespace Tarnwick {

// One beam of a fixture, at its position on the two axes.
class FYXBeam {
public:
    FYXBeam(double posX, double posY)
        : beamPosXPosY(std::make_shared<Pair<double, double>>(posX, posY)) {}
    explicit FYXBeam(PairRef<double, double> beamposXposY)
        : beamPosXPosY(std::move(beamposXposY)) {}

    PairRef<double, double> beamPosXPosY;
};

}  // namespace Tarnwick
