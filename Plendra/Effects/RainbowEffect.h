#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Effects/ColorEffect.h"

namespace Plendra {

// The colour steps flow over the fixtures along a saw-tooth, each fixture
// shifted in time by the phasing.
class RainbowEffect : public ColorEffect {
public:
    explicit RainbowEffect(EffectEngine& engine);

    void setFade(float value) override;
    void updateFixtures(double t) override;
    // Unless the saw-tooth starts its period anew at t, as its value then does.
    bool passKeepsNoState(double t) const override {
        return mSignal->mStartEffectTime != 0 && t - mSignal->mStartEffectTime < mSignal->mDuration;
    }
    void advanceColorIndex(Signal& signal, double t) override;
    const std::vector<EffectParameterName>& parameterNames() const override;
    void setColors(std::vector<ColorMix> colors) override;
    float loopDurationMillis() override;
    void setLoopDuration(float ms) override;

private:
    void clampPhasing();
    // The first of the cell's two colour steps after `loops` loops of the saw-tooth.
    int colourStep(int loops, int n) const;
    // A frame's playing cells: their index, phase, saw-tooth level and loop (kept: no
    // allocation a frame).
    std::vector<size_t> m_playing;
    std::vector<float> m_phases;
    std::vector<float> m_levels;
    std::vector<int> m_loops;
    // What the phases were made from in a pass without the play/write screen (the count and
    // the spread's bits): a pass with both the same keeps them.
    size_t m_phasesCount = 0;
    uint32_t m_phasesSpread = 0;
    bool m_phasesMade = false;
};

}  // namespace Plendra
