#include "Tarnwick/ExtraColorController.h"

#include "Tarnwick/FYXChannelType.h"
#include "Tarnwick/FYXValue.h"

namespace Tarnwick {

void ExtraColorController::setExtraColours(int64_t white_, int64_t coldWhite_, int64_t warmWhite_,
                                           int64_t amber_, int64_t colourTemperature_,
                                           bool needToUpdate) {
    white = white_;
    coldWhite = coldWhite_;
    warmWhite = warmWhite_;
    amber = amber_;
    colourTemperature = colourTemperature_;
    for (const auto& channel : getChannel(FYXChannelType::FYX_CH_WHITE())) {
        auto colour =
            FYXValue::integer(channel->getFYXChannel()->getAttribute("FYXCHANNELCOLORMAX"));
        int64_t level = colourTemperature_;
        if (colour == 16777215) {
            level = white_;
        } else if (colour == 12910591) {
            level = coldWhite_;
        } else if (colour == 16766607) {
            level = warmWhite_;
        } else if (colour == 16751104 || colour == 48895) {
            // 48895 is amber (255, 190, 0) written blue first: the design app's own amber
            // channels declare it.
            level = amber_;
        }
        // The kind's colour is what keeps these channels out of colour
        // mixing; this controller writes them all the same.
        channel->setAdmittedValue(level);
    }
    if (needToUpdate) updateFixture();
}

}  // namespace Tarnwick
