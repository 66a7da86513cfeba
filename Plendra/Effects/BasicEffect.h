#pragma once

#include <optional>
#include <string_view>

#include "Effects/ColorEffect.h"

namespace Plendra {

// The five fixed ways the basic effect lays the colour steps over the fixtures.
enum class BasicEffectPattern { Alternate, FirstToLast, LastToFirst, Outwards, Inwards };

std::string_view basicEffectPatternText(BasicEffectPattern pattern);
std::optional<BasicEffectPattern> basicEffectPatternFromText(std::string_view text);

// Lays the colour steps over the fixtures in a fixed pattern and holds them.
class BasicEffect : public ColorEffect {
public:
    explicit BasicEffect(EffectEngine& engine);

    float signalValue() override { return -1; }
    void updateFixtures(double t) override;
    const std::vector<EffectParameterName>& parameterNames() const override;

    // The colour position of a fixture: the whole part picks a step, the
    // fraction blends towards the next.
    float patternPosition(float index) const;
};

}  // namespace Plendra
