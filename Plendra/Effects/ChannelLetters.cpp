/*
 * Searches the name for each initial, minding case, so flags can overlap: "Ww" sets white and
 * warmWhite, "Cw" only coldWhite, "D" both dimmerOnly and dimmer.
 */
#include "Effects/ChannelLetters.h"

namespace Plendra {

ChannelLetters ChannelLetters::of(const std::string& name) {
    auto has = [&](const char* initials) { return name.find(initials) != std::string::npos; };
    ChannelLetters l;
    l.dimmerOnly = name == "D";
    l.red = has("R");
    l.green = has("G");
    l.blue = has("B");
    l.amber = has("A");
    l.white = has("W");
    l.colorTemperature = has("Ct");
    l.coldWhite = has("Cw");
    l.warmWhite = has("Ww");
    l.dimmer = has("D");
    return l;
}

}  // namespace Plendra
