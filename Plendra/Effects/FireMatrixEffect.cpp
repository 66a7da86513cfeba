/*
 * Keeps a 100 by 102 grid of heat and turns it into matrix colours. Setting a parameter recomputes
 * the flame count, width and timing, and a changed flame count, width or start-up mode also raises
 * firstTick, so the next drawFrame restarts its clock. Once enough effect time has passed,
 * drawFrame calls advanceFire, which has updateFlames rewrite the last row before heat moves up,
 * then looks each cell up in the palette. buildPalette fills that table separately, when colours
 * change.
 */
#include "Effects/FireMatrixEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Effects/EffectEngine.h"

namespace Plendra {

FireMatrixEffect::FireMatrixEffect(EffectEngine& engine)
    : MatrixEffect(engine), fireBits(size_t(fireBitsArrayWidth * fireBitsArrayHeight), 0) {
    // buildPalette stops at entry 254, so entry 255, the hottest, keeps this white.
    paletteColor.fill(RgbaColor::white());
    for (auto name : parameterNames())
        FireMatrixEffect::setParameter(name, m_engine.currentLayerParameterValue(name));
    matrixPainter->colors.assign(size_t(matrixPainter->heightMatrix * fireBitsArrayWidth),
                                 RgbaColor::black());
}

const std::vector<EffectParameterName>& FireMatrixEffect::parameterNames() const {
    using N = EffectParameterName;
    static const std::vector<EffectParameterName> names = {N::Flames, N::Width, N::StartUp};
    return names;
}

int64_t FireMatrixEffect::randomColumn() {
    return int64_t(m_engine.random.below(uint64_t(fireBitsArrayWidth)));
}

float FireMatrixEffect::randomAge() {
    // A float holds integers up to 2^24 exactly, so neither the conversion nor the division
    // rounds.
    constexpr uint64_t kSteps = uint64_t(1) << 24;
    return float(m_engine.random.below(kSteps + 1)) / float(kSteps);
}

void FireMatrixEffect::setParameter(EffectParameterName name, int value) {
    const float flamesBefore = numberOfFlames, widthBefore = width;
    const int startUpBefore = startUp;
    ColorEffect::setParameter(name, value);
    m_engine.effectLock.syncOrInline([&] {
        // The chooser gives a new fire its flames after it is playing: a warm-up already run
        // with the flames it had is run again with these, or the fire starts cold.
        if (numberOfFlames != flamesBefore || width != widthBefore || startUp != startUpBefore)
            firstTick = true;
        // Flames and width as the editors give them, 0..100: 5 to 40 flames of 2 to 20 columns.
        flameProportion = std::clamp(numberOfFlames / 100, 0.0f, 1.0f);
        widthProportion = std::clamp(width / 100, 0.0f, 1.0f);
        // Only NaN differs from itself; clamp lets it through, and createFlames would cast it to
        // an integer.
        if (!(flameProportion == flameProportion)) flameProportion = 0;
        if (!(widthProportion == widthProportion)) widthProportion = 0;
        createFlames();
        flameWidthPixel = (widthProportion * 0.18f + 0.02f) * 100;
        const auto s = float(speedProportion);
        // A flame lives 1000 ms at speed 0 and 100 ms at speed 1, while the tick interval falls
        // from 60 to 20 ms.
        flameProportionPerMillis = 1 / (1000 - 900 * s);
        minTickIntervalMillis = 60 - 40 * s;
    });
}

// An unchanged count keeps the burning flames. Proportion 0.5 gives 22.5, cut to 22.
void FireMatrixEffect::createFlames() {
    const auto count = size_t(flameProportion * 35 + 5);
    if (count < flamesInUseCount) flamesInUseCount = count;
    if (count == flameArray.size()) return;
    flameArray.clear();
    for (size_t i = 0; i < count; ++i) {
        const int64_t column = randomColumn();
        flameArray.push_back({column, startUp == 1 ? 0.0f : randomAge()});
    }
}

void FireMatrixEffect::buildPalette() {
    std::array<std::array<int, 3>, 4> c{};
    for (size_t k = 0; k < 4; ++k) {
        if (k >= mColors.size()) continue;  // a missing step is black
        const RgbaColor col = colorOf(int64_t(k));
        auto part = [](double v) {
            return std::isfinite(v) ? int(std::clamp(v, 0.0, 1.0) * 255) : 0;
        };
        c[k] = {part(col.red), part(col.green), part(col.blue)};
    }
    const int s1 = int(paletteStopPosition1 * 255), s2 = int(paletteStopPosition2 * 255);
    // With stops at 63 and 127, i = 95 is halfway from the second colour to the third. An empty
    // band is never entered, so the divisor is not zero.
    auto ramp = [&](int i, size_t from, int start, int end) {
        const float t = float(i - start) / float(end - start);
        auto mix = [&](size_t part) {
            const auto a = float(c[from][part]), b = float(c[from + 1][part]);
            return double((a + (b - a) * t) / 255);
        };
        paletteColor[size_t(i)] = {mix(0), mix(1), mix(2), 1};
    };
    for (int i = 0; i < 255; ++i) {
        if (i < s1)
            ramp(i, 0, 0, s1);
        else if (i < s2)
            ramp(i, 1, s1, s2);
        else
            ramp(i, 2, s2, 255);
    }
}

void FireMatrixEffect::resetFire() {
    for (auto& flame : flameArray) flame.proportion = 0;
    flamesInUseCount = 0;
    std::fill(fireBits.begin(), fireBits.end(), 0);
}

void FireMatrixEffect::updateFlames(float dt) {
    constexpr int64_t source = fireBitsArrayHeight - 1;
    for (int64_t c = 0; c < fireBitsArrayWidth; ++c) heat(source, c) = 0;
    // One more flame joins per tick, so a reset fire grows gradually.
    if (flamesInUseCount < flameArray.size()) ++flamesInUseCount;
    for (size_t j = 0; j < flamesInUseCount; ++j) {
        Flame& flame = flameArray[j];
        const float a = flameProportionPerMillis * dt + flame.proportion;
        // A burnt-out flame moves and gives no heat this tick.
        if (!(a < 1)) {
            flame.centerX = randomColumn();
            flame.proportion = randomAge();
            continue;
        }
        const float w = flameWidthPixel;
        const auto n = int64_t(w);
        // Strength peaks at mid-life: a = 0.25 gives sqrt(0.5) * 255, about 180.
        const float strength = std::sqrt(a <= 0.5f ? 2 * a : 1 - 2 * (a - 0.5f)) * 255;
        for (int64_t k = 0; k < n; ++k) {
            const float q = float(k) / w;
            const float shape =
                std::sin((q <= 0.5f ? 2 * q : 1 - 2 * (q - 0.5f)) * std::numbers::pi_v<float> / 2);
            const int value = int(shape * strength);
            // Flames wrap round the sides: centre 2 and width 11 start at -3, which becomes column
            // 97.
            int64_t column = (k + flame.centerX - int64_t(w * 0.5f)) % fireBitsArrayWidth;
            if (column < 0) column += fireBitsArrayWidth;
            int& cell = heat(source, column);
            cell = std::max(cell, value);
        }
        flame.proportion = a;
    }
}

void FireMatrixEffect::advanceFire(float dt) {
    updateFlames(dt);
    constexpr int64_t w = fireBitsArrayWidth, rows = fireBitsArrayHeight;
    // Going from the top down reads rows below before they are overwritten, so heat climbs one row
    // per step. At r = 100, twoBelow wraps to row 0 and stays inside the grid.
    for (int64_t r = 0; r <= rows - 2; ++r) {
        const int64_t below = r + 1, twoBelow = (r + 2) % rows;
        for (int64_t c = 0; c < w; ++c) {
            const int sum = heat(below, (c + w - 1) % w) + heat(below, c) +
                            heat(below, (c + 1) % w) + heat(twoBelow, c);
            // Slightly under a quarter, so heat fades: four cells of 200 give 198, four of 1 give
            // 0.
            heat(r, c) = sum * 32 / 129;
        }
    }
}

void FireMatrixEffect::drawFrame(double e, float) {
    if (firstTick) {
        firstTick = false;
        lastTickEffectTimeMillis = e;
        if (startUp == 0) {
            isCreatingLines = true;
            // Heat needs 101 steps to climb from row 101 to row 0.
            for (int i = 0; i < 101; ++i) advanceFire(minTickIntervalMillis);
            isCreatingLines = false;
        }
    }
    // Effect time has jumped back; without a new start, dt would stay negative until it caught up.
    if (lastTickEffectTimeMillis > e) {
        lastTickEffectTimeMillis = e;
        if (startUp == 1) resetFire();
    }
    const auto dt = static_cast<float>(e - lastTickEffectTimeMillis);
    // The last tick time is left alone here, so short frames add up.
    if (minTickIntervalMillis > dt) return;
    advanceFire(dt);
    if (!isCreatingLines) {
        auto& colors = matrixPainter->colors;
        const size_t cells = std::min(colors.size(), fireBits.size());
        for (size_t i = 0; i < cells; ++i)
            colors[i] = paletteColor[size_t(std::clamp(fireBits[i], 0, 255))];
        matrixPainter->renderColors();
    }
    lastTickEffectTimeMillis = e;
}

}  // namespace Plendra
