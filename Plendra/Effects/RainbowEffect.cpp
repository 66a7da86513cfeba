#include "Effects/RainbowEffect.h"

#include <algorithm>
#include <cmath>

#include "Effects/ColorInterpolation.h"
#include "Effects/EffectEngine.h"
#include "Effects/SawTooth.h"

namespace Plendra {

RainbowEffect::RainbowEffect(EffectEngine& engine) : ColorEffect(engine) {
    mSignal = std::make_unique<SawTooth>(this);
    direction = 1;
    loadParameters(parameterNames());
}

const std::vector<EffectParameterName>& RainbowEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {
        EffectParameterName::Fade, EffectParameterName::Phasing, EffectParameterName::Direction};
    return names;
}

void RainbowEffect::setFade(float value) {
    if (!(value > 0)) value = 0.01f;
    ColorEffect::setFade(value);
}

void RainbowEffect::setColors(std::vector<ColorMix> colors) {
    // The last step goes first.
    if (!colors.empty()) std::rotate(colors.rbegin(), colors.rbegin() + 1, colors.rend());
    storeColors(std::move(colors));
}

float RainbowEffect::loopDurationMillis() {
    return layerLoopMs() / static_cast<float>(mColors.size());
}

void RainbowEffect::setLoopDuration(float ms) {
    m_engine.effectLock.syncOrInline([&] { mSignal->mDuration = ms; });
}

void RainbowEffect::advanceColorIndex(Signal&, double) {
    ++mIndexColor1;
    if (mIndexColor1 >= static_cast<int>(mColors.size())) mIndexColor1 = 0;
}

void RainbowEffect::updateFixtures(double t) {
    if (mColors.empty() || mFixtures.empty() || paused()) return;
    m_engine.controllersLock.sync([&] {
        const int n = static_cast<int>(mColors.size());
        const size_t count = mFixtures.size();
        // The phases of the cells that play, then the saw-tooth at all of them in one call.
        m_playing.clear();
        m_phases.clear();
        for (size_t i = 0; i < count; ++i) {
            if (skippedForPlayWrite(i)) continue;
            if (!(phasing >= 0)) phasing = 0;
            if (phasing > 100) phasing = 100;
            const float spread = float(n) * (float(phasing) / float(count));
            m_playing.push_back(i);
            m_phases.push_back(float(count - 1 - i) * spread / 100);
        }
        m_levels.resize(m_phases.size());
        m_loops.resize(m_phases.size());
        mSignal->values(t, m_phases.data(), m_phases.size(), m_levels.data(), m_loops.data());
        for (size_t k = 0; k < m_playing.size(); ++k) {
            const size_t i = m_playing[k];
            const int loops = m_loops[k];
            int steps = loops < n ? loops : loops - n;
            // The index walks forward steps times, wrapping at both ends.
            int c = mIndexColor1;
            if (steps > 0) {
                const int64_t walked = int64_t(c) + steps;
                c = int(walked >= 0 && walked < 2 * int64_t(n) ? (walked < n ? walked : walked - n)
                                                               : walked % n);
            }
            if (c < 0) c = n - 1;
            if (c >= n) c = 0;
            const ColorMix& a = mColors[size_t(c)];
            const ColorMix& b = mColors[size_t(c + 1 < n ? c + 1 : 0)];
            auto& colour = cellColour(direction == 0 ? count - 1 - i : i);
            interpolateChannels(a, b, std::fabs(double(m_levels[k])), colour);
            clampNegativeChannels(colour);
        }
        applyCellColours();
        countPreviewPass();
    });
}

}  // namespace Plendra
