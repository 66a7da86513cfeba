#pragma once

#include <string>

namespace Plendra {

// The colour values a fixture's name spells by its initials ("R", "G", "B", "A",
// "W", "Ct", "Cw", "Ww", "D"); "D" alone shows the dimmer as grey. Worked out
// once per name, not once per painted cell.
struct ChannelLetters {
    bool dimmerOnly = false;
    bool red = false, green = false, blue = false, amber = false, white = false;
    bool colorTemperature = false, coldWhite = false, warmWhite = false, dimmer = false;

    static ChannelLetters of(const std::string& name);
};

}  // namespace Plendra
