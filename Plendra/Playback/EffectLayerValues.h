#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Ground/ColorMix.h"
#include "Ground/EffectParameterName.h"
#include "Playback/EffectArea.h"

namespace Plendra {

// What an effect reads of and writes back to its stored layer: times in
// hundredths of a second, the duration in ms, the parameters as 16-bit values.
struct EffectLayerValues {
    int64_t startTime = 0;
    int64_t endTime = 0;
    int16_t position = 0;
    int16_t type = 0;
    float duration = 1000;
    // As long as the timeline gives them: up to the layer's length, past 16 bits.
    int64_t fadeIn = 0;
    int64_t fadeOut = 0;
    int16_t speedPercent = 20;

    int16_t size = 0, fade = 0, direction = 0, changeDirection = 0, effectFadeIn = 0,
            effectFadeOut = 0, feather = 0, scale = 0, numberOfFlames = 0, startUp = 0,
            colorWidth = 0, gradient = 0, bounce = 0, goOutside = 0, amplitude = 0, phasing = 0,
            randomPhasing = 0, offset = 0, curve = 0, clockwise = 0, angle = 0, oneWayOnly = 0,
            height = 0, width = 0, number = 0, trailSize = 0, frequency = 0, pitch = 0, collide = 0,
            pattern = 0;

    std::vector<ColorMix> colorMixes;  // sorted by position
    // The layer's own area: its effect drives only the fixtures this area plays.
    EffectArea area;
    // The stored layer these values were read from (identity only; null: none).
    const void* storedLayer = nullptr;
    // The layer's stored fixtures in position order (the canvas model's handles).
    std::vector<std::shared_ptr<void>> fixtures;

    // The stored value of a parameter; Duration is the duration truncated to
    // 16 bits (NaN gives 0), Time is 0.
    int16_t parameterValue(EffectParameterName name) const;
    // Writes the attribute of a parameter; Duration and Time store nothing.
    void setParameterValue(EffectParameterName name, int16_t value);

private:
    int16_t* attribute(EffectParameterName name);
};

}  // namespace Plendra
