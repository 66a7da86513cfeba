#include "Effects/StoredLayerValues.h"

#include <algorithm>

#include "Store/TessaroColorMix.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

namespace {

// The schedule moves its copies of a layer's times by the clock and by a scene's pass, and
// takes them as doubles: stored times beyond 2^53 hundredths (some 2.8 million years) either
// way are held there, where those sums stay exact and within 64 bits. The store keeps its own.
int64_t scheduleTime(int64_t value) {
    constexpr int64_t farthest = int64_t(1) << 53;
    return std::clamp(value, -farthest, farthest);
}

}  // namespace

// One parameter a line: clang-format would fold the list into a staircase.
// clang-format off
#define PLENDRA_EFFECT_LAYER_PARAMETERS(X) \
    X(size, setSize)                       \
    X(fade, setFade)                       \
    X(direction, setDirection)             \
    X(changeDirection, setChangeDirection) \
    X(speedPercent, setSpeedPercent)       \
    X(scale, setScale)                     \
    X(feather, setFeather)                 \
    X(effectFadeIn, setEffectFadeIn)       \
    X(effectFadeOut, setEffectFadeOut)     \
    X(numberOfFlames, setNumberOfFlames)   \
    X(colorWidth, setColorWidth)           \
    X(gradient, setGradient)               \
    X(bounce, setBounce)                   \
    X(goOutside, setGoOutside)             \
    X(amplitude, setAmplitude)             \
    X(offset, setOffset)                   \
    X(phasing, setPhasing)                 \
    X(curve, setCurve)                     \
    X(randomPhasing, setRandomPhasing)     \
    X(clockwise, setClockwise)             \
    X(angle, setAngle)                     \
    X(oneWayOnly, setOneWayOnly)           \
    X(width, setWidth)                     \
    X(height, setHeight)                   \
    X(number, setNumber)                   \
    X(trailSize, setTrailSize)             \
    X(pitch, setPitch)                     \
    X(frequency, setFrequency)             \
    X(collide, setCollide)                 \
    X(startUp, setStartUp)                 \
    X(pattern, setPattern)
// clang-format on

EffectLayerValues layerValuesOf(const TessaroLayer& layer) {
    EffectLayerValues v;
    v.startTime = scheduleTime(layer.startTime());
    v.endTime = scheduleTime(layer.endTime());
    v.position = layer.position();
    v.type = layer.type();
    v.duration = layer.duration();
    v.fadeIn = layer.fadeIn();
    v.fadeOut = layer.fadeOut();
    v.storedLayer = &layer;
    // Identity only, as the canvas names areas.
    if (const auto* area = layer.area())
        v.area = EffectArea(EffectArea(), static_cast<const void*>(area));
#define PLENDRA_READ(name, setter) v.name = layer.name();
    PLENDRA_EFFECT_LAYER_PARAMETERS(PLENDRA_READ)
#undef PLENDRA_READ
    auto mixes = layer.colorMixes();
    std::stable_sort(mixes.begin(), mixes.end(),
                     [](const TessaroColorMix* a, const TessaroColorMix* b) {
                         return a->position() < b->position();
                     });
    for (const TessaroColorMix* m : mixes) {
        ColorMix c;
        c.allFYXChannelTypes = ColorMix::redTypes();
        c.red = m->red();
        c.green = m->green();
        c.blue = m->blue();
        c.white = m->white();
        c.coldWhite = m->coldWhite();
        c.warmWhite = m->warmWhite();
        c.amber = m->amber();
        c.colorTemperature = m->colorTemperature();
        c.dimmer = m->dimmer();
        c.position = m->position();
        c.index = m->index();
        v.colorMixes.push_back(c);
    }
    return v;
}

void storeLayerParameters(const EffectLayerValues& v, TessaroLayer& layer) {
#define PLENDRA_WRITE(name, setter) \
    if (layer.name() != v.name) layer.setter(v.name);
    PLENDRA_EFFECT_LAYER_PARAMETERS(PLENDRA_WRITE)
#undef PLENDRA_WRITE
}

#undef PLENDRA_EFFECT_LAYER_PARAMETERS

}  // namespace Plendra
