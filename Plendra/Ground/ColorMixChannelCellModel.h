#pragma once

#include <string>

namespace Plendra {

// One channel row of the colour-mixing screen.
struct ColorMixChannelCellModel {
    std::string channelName;
    std::string channelImageName;
    double channelValue = 0;
    // Some fixture of the current areas has a channel of this name.
    bool channelAvailable = false;
};

}  // namespace Plendra
