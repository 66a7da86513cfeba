/*
 * Spreads a list of colours over the fixtures according to the chosen pattern. Each update turns a
 * fixture's index into a position along the colour list, then mixes the two neighbouring colours
 * by the fraction. The time argument is ignored, so the position depends only on pattern, index
 * and counts.
 */
#include "Effects/BasicEffect.h"

#include <array>
#include <cmath>

#include "Effects/ColorInterpolation.h"
#include "Effects/EffectEngine.h"

namespace Plendra {

namespace {

// The order must match the enum's values, since both lookups convert between index and enum by
// cast.
constexpr std::array<std::string_view, 5> kPatternTexts = {"Alternate", "First to Last",
                                                           "Last to First", "Outwards", "Inwards"};

}  // namespace

std::string_view basicEffectPatternText(BasicEffectPattern pattern) {
    return kPatternTexts[static_cast<size_t>(pattern)];
}

std::optional<BasicEffectPattern> basicEffectPatternFromText(std::string_view text) {
    for (size_t i = 0; i < kPatternTexts.size(); ++i)
        if (kPatternTexts[i] == text) return static_cast<BasicEffectPattern>(i);
    return std::nullopt;
}

// The starting duration works out at about 3141 ms.
BasicEffect::BasicEffect(EffectEngine& engine) : ColorEffect(engine) {
    direction = 1;
    loadParameters(parameterNames());
    // 65 % of a logarithmic scale from 100 to 20000 ms.
    mSignal->mDuration = static_cast<float>(
        std::expm1((std::log1p(20000.0) - std::log1p(100.0)) / 19900 * 12935 + std::log1p(100.0)));
}

const std::vector<EffectParameterName>& BasicEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {EffectParameterName::Pattern,
                                                           EffectParameterName::Fade};
    return names;
}

// Needs at least two fixtures, as count - 1 and h are divisors. With 3 colours and 5 fixtures, h
// is 2: case 3 gives 2, 1, 0, 1, 2 and case 4 gives 0, 1, 2, 1, 0.
float BasicEffect::patternPosition(float i) const {
    const float n = static_cast<float>(mColors.size());
    const float count = static_cast<float>(mFixtures.size());
    const float h = (count - 1) * 0.5f;
    switch (pattern) {
        case 1:
            return (n - 1) * i / (count - 1);
        case 2:
            return (n - 1) - i * (n - 1) / (count - 1);
        case 3:
            return (n - 1) * std::fabs(i - h) / h;
        case 4:
            return (n - 1) - std::fabs(i - h) * (n - 1) / h;
        default:
            return i;
    }
}

void BasicEffect::updateFixtures(double) {
    if (mColors.empty() || mFixtures.empty() || paused()) return;
    m_engine.controllersLock.sync([&] {
        const size_t count = mFixtures.size();
        const size_t n = mColors.size();
        // A lone fixture takes the first colour, bypassing the divisions by zero in
        // patternPosition.
        if (count == 1) {
            if (skippedForPlayWrite(0)) return;
            applyInterpolatedColor(interpolateColorMix(mColors[0], mColors[0], 0), 0);
        } else {
            for (size_t i = 0; i < count; ++i) {
                if (skippedForPlayWrite(i)) continue;
                const float p = patternPosition(static_cast<float>(i));
                // Written as a negation so that NaN is caught too, before the cast to an index.
                if (!(p >= 0) || !std::isfinite(p)) return;
                const double whole = std::floor(double(p));
                const auto j = static_cast<size_t>(std::fmod(whole, double(n)));
                const ColorMix& a = mColors[j];
                // The last colour's neighbour is the first. Position 1.5 mixes colours 1 and 2
                // with fraction 0.5.
                const ColorMix& b = mColors[(j + 1) % n];
                double f = std::fmod(double(p), 1.0);
                // Without fade the fraction snaps to 0 or 1, and 0.5 becomes 1.
                if (mSignal->mFade * 100 == 0) f = std::round(f);
                applyInterpolatedColor(interpolateColorMix(a, b, f), i);
            }
        }
        countPreviewPass();
    });
}

}  // namespace Plendra
