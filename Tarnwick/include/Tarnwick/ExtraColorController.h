#pragma once

#include <atomic>

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// The emitters beside red, green and blue (white, cold white, warm white,
// amber, colour temperature), all channels of the white type told apart by
// the maximum colour their library channel declares.
class ExtraColorController : public GenericController {
public:
    using GenericController::GenericController;

    int64_t getWhite() const { return white; }
    int64_t getColdWhite() const { return coldWhite; }
    int64_t getWarmWhite() const { return warmWhite; }
    int64_t getAmber() const { return amber; }
    int64_t getColourTemperature() const { return colourTemperature; }

    void setExtraColours(int64_t white, int64_t coldWhite, int64_t warmWhite,
                         int64_t colourTemperature, int64_t amber) {
        setExtraColours(white, coldWhite, warmWhite, amber, colourTemperature, true);
    }
    // Note the order: amber before colour temperature here.
    void setExtraColours(int64_t white, int64_t coldWhite, int64_t warmWhite, int64_t amber,
                         int64_t colourTemperature, bool needToUpdate);

private:
    std::atomic<int64_t> white{0}, coldWhite{0}, warmWhite{0}, amber{0}, colourTemperature{0};
};

}  // namespace Tarnwick
