/*
 * Holds the tables that tie a project document's effect parameters to layer values and effect
 * kinds. A parameter name leads to a getter and setter pair on TessaroLayer, and an effect type
 * number leads to a kind name and an ordered list of parameter names. The project import looks
 * parameters up here and keeps their position in the table, then uses that position to call the
 * setter.
 */
#include "Writers/ProjectEffectParameters.h"

#include <array>

namespace Plendra {

// The table is built on first use and then stays unchanged, so pointers into it and positions in
// it remain valid while the program runs.
const std::vector<ProjectEffectParameter>& projectEffectParameters() {
    using L = TessaroLayer;
    static const std::vector<ProjectEffectParameter> table = {
        {"Size", &L::size, &L::setSize},
        {"Fade", &L::fade, &L::setFade},
        {"Direction", &L::direction, &L::setDirection},
        {"Change Direction", &L::changeDirection, &L::setChangeDirection},
        {"Scale", &L::scale, &L::setScale},
        {"Feather", &L::feather, &L::setFeather},
        {"Fade in", &L::effectFadeIn, &L::setEffectFadeIn},
        {"Fade out", &L::effectFadeOut, &L::setEffectFadeOut},
        {"Flames", &L::numberOfFlames, &L::setNumberOfFlames},
        {"Color width", &L::colorWidth, &L::setColorWidth},
        {"Gradient", &L::gradient, &L::setGradient},
        {"Bounce", &L::bounce, &L::setBounce},
        {"Go outside", &L::goOutside, &L::setGoOutside},
        {"Amplitude", &L::amplitude, &L::setAmplitude},
        {"Offset", &L::offset, &L::setOffset},
        {"Phasing", &L::phasing, &L::setPhasing},
        {"Curve", &L::curve, &L::setCurve},
        {"Random", &L::randomPhasing, &L::setRandomPhasing},
        {"Clockwise", &L::clockwise, &L::setClockwise},
        {"Angle", &L::angle, &L::setAngle},
        {"One way", &L::oneWayOnly, &L::setOneWayOnly},
        {"Width", &L::width, &L::setWidth},
        {"Height", &L::height, &L::setHeight},
        {"Number", &L::number, &L::setNumber},
        {"Trail size", &L::trailSize, &L::setTrailSize},
        {"Pitch", &L::pitch, &L::setPitch},
        {"Frequency", &L::frequency, &L::setFrequency},
        {"Collide", &L::collide, &L::setCollide},
        {"Start-up", &L::startUp, &L::setStartUp},
        {"Pattern", &L::pattern, &L::setPattern},
    };
    return table;
}

// The match is exact and case-sensitive: "Fade in" is found, "Fade In" gives null.
const ProjectEffectParameter* projectEffectParameter(std::string_view name) {
    for (const auto& p : projectEffectParameters())
        if (p.name == name) return &p;
    return nullptr;
}

// The range is tested in 64 bits before the cast, so a negative or huge type gives an empty name
// instead of a wild index.
std::string_view effectKindName(int64_t type) {
    static constexpr std::array<std::string_view, 15> names = {
        "Basic",       "Rainbow",     "Chaser", "Curve", "Sparkler", "Sweep", "Burst", "Butterfly",
        "Knightrider", "Random Fill", "Rain",   "Graph", "Bouncing", "Fire",  "Matrix"};
    return type >= 0 && type < int64_t(names.size()) ? names[size_t(type)] : std::string_view();
}

// Lists stand in the order of effectKindName: type 5, "Sweep", gives "Direction" and "Change
// Direction". There are 14 lists for 15 names, so type 14 falls past the end and gets the empty
// list. A new kind must be added at the same position in both tables.
const std::vector<std::string_view>& effectParameterNames(int64_t type) {
    static const std::vector<std::vector<std::string_view>> lists = {
        {"Pattern", "Fade"},
        {"Fade", "Phasing", "Direction"},
        {"Size", "Feather", "Bounce", "Go outside"},
        {"Curve", "Offset", "Amplitude", "Phasing", "Random"},
        {"Size", "Feather", "Fade in", "Fade out"},
        {"Direction", "Change Direction"},
        {"Size", "Gradient"},
        {"Angle", "Clockwise"},
        {"Size", "Feather", "One way", "Go outside"},
        {"Width", "Height"},
        {"Width", "Height", "Number", "Trail size"},
        {"Height", "Width", "Pitch", "Phasing", "Amplitude", "Offset"},
        {"Number", "Size", "Gradient", "Collide"},
        {"Flames", "Width", "Start-up"},
    };
    static const std::vector<std::string_view> none;
    return type >= 0 && type < int64_t(lists.size()) ? lists[size_t(type)] : none;
}

// Two names depend on the effect kind: "Direction" gives 0 for type 5 and 3 for type 1, and
// "Feather" gives 2 for type 8, "Knightrider", and 0 elsewhere. An unknown type has an empty kind
// name, so its "Direction" gives 3.
int effectParameterKindCode(std::string_view name, int64_t type) {
    static constexpr std::array<std::string_view, 8> switches = {
        "Change Direction", "Bounce",  "Go outside", "Random",
        "Clockwise",        "One way", "Collide",    "Start-up"};
    for (auto s : switches)
        if (s == name) return 2;
    if (name == "Curve") return 1;
    if (name == "Direction") return effectKindName(type) == "Sweep" ? 0 : 3;
    if (name == "Feather") return effectKindName(type) == "Knightrider" ? 2 : 0;
    return 0;
}

}  // namespace Plendra
