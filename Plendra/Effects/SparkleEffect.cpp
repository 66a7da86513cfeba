/*
 * Draws twinkling spots on a row of fixtures: overlapping windows of neighbouring cells each
 * follow a sine wave, offset in time by a shuffled rank. The layout comes in two parts, the
 * windows and ranks from prepareSparkles() and the colours, timings and feathering from
 * refreshFixtureLayout(), which divides the loop by the number of ranks. Each frame,
 * updateFixtures() runs computeSparkle() cell by cell; that and fadeSparkle() pass their results
 * through members such as color2Factor and fadingOut, so one cell must be finished before the next
 * begins.
 */
#include "Effects/SparkleEffect.h"

#include <algorithm>
#include <cmath>

#include "Effects/ColorInterpolation.h"
#include "Effects/EffectEngine.h"
#include "Effects/SparkleOrderTable.h"

namespace Plendra {

SparkleEffect::SparkleEffect(EffectEngine& engine) : ColorEffect(engine) {
    direction = 1;
    mSignal = std::make_unique<Signal>(this);
    loadParameters(parameterNames());
    prepareSparkles();
}

void SparkleEffect::start(double at) {
    ColorEffect::start(at);
    // Forgets the last waves, so that the first frame after a start counts as rising instead of
    // being compared with the run before.
    m_engine.effectLock.syncOrInline([&] { fixturesColor2Factor.clear(); });
}

const std::vector<EffectParameterName>& SparkleEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {
        EffectParameterName::Size, EffectParameterName::Feather, EffectParameterName::FadeIn,
        EffectParameterName::FadeOut};
    return names;
}

void SparkleEffect::prepareSparkles() {
    if (fixturesSize == 0) return;
    const int64_t total = m_engine.fixtureModel.totalMatrixSubs();
    // One slot for each place a window fits: 10 cells with windows of 3 give 8 slots, starting at
    // cells 0 to 7.
    int64_t slots = total - fixturesSize + 1;
    if (slots > kMaxSlots) {
        m_engine.log("sparkle: more fixtures than the order table, the first 512 sparkle");
        slots = kMaxSlots;
    }
    if (slots < 0) slots = 0;
    sparkleIndexes.assign(static_cast<size_t>(slots), {});
    buildSparkleOrder(static_cast<size_t>(slots));
    buildSparkleIndexes(static_cast<size_t>(slots));
}

void SparkleEffect::buildSparkleOrder(size_t slots) {
    const auto& table = sparkleOrderTable();
    randomSparklesToUse.assign(table.begin(), table.begin() + static_cast<ptrdiff_t>(slots));
    orderedRandomSparklesToUse = randomSparklesToUse;
    std::sort(orderedRandomSparklesToUse.begin(), orderedRandomSparklesToUse.end());
    // Turns the table's values into ranks from 0: 40, 7, 19 become 2, 0, 1. Equal values would
    // share the lower rank.
    sparkleRandomMap.assign(slots, 0);
    for (size_t i = 0; i < slots; ++i)
        sparkleRandomMap[i] = static_cast<int>(std::lower_bound(orderedRandomSparklesToUse.begin(),
                                                                orderedRandomSparklesToUse.end(),
                                                                randomSparklesToUse[i]) -
                                               orderedRandomSparklesToUse.begin());
}

void SparkleEffect::buildSparkleIndexes(size_t slots) {
    for (size_t i = 0; i < slots; ++i) {
        sparkleIndexes[i].clear();
        for (int k = 0; k < fixturesSize; ++k) sparkleIndexes[i].push_back(int64_t(i) + k);
    }
}

void SparkleEffect::setSize(float value) {
    ColorEffect::setSize(value);
    refreshFixtureLayout();
}

void SparkleEffect::setColors(std::vector<ColorMix> colors) {
    storeColors(std::move(colors));
    refreshFixtureLayout();
}

void SparkleEffect::setLoopDuration(float ms) {
    m_engine.effectLock.syncOrInline([&] { mSignal->mDuration = ms; });
    refreshFixtureLayout();
}

float SparkleEffect::loopDurationMillis() { return layerLoopMs(); }

void SparkleEffect::refreshFixtureLayout() {
    m_engine.effectLock.syncOrInline([&] {
        // The first colour is the background and is split off below, which needs at least one
        // colour; without any, the former layout stays.
        if (mColors.empty()) return;
        totalLoopDuration = mSignal->mDuration;
        // Size is a percentage of the cells, rounded up: 25 of 10 cells gives 3.
        const double size = std::ceil(double(mSignal->mSize) * double(mFixtures.size()) / 100);
        // At least one fixture wide, at most the slots the table has.
        fixturesSize = std::isnan(size) ? 1 : int(std::clamp(size, 1.0, double(kMaxSlots)));
        sparkleColors.assign(mColors.begin() + 1, mColors.end());
        shiftTime = totalLoopDuration / double(sparkleRandomMap.size());
        if (!mFixtures.empty()) computeFeatherValues();
        const double d = totalLoopDuration;
        // The wave height that counts as a flash. Shorter loops move further along the wave
        // between frames, so their bar is lower: 0.975 at 400 ms, 0.997 at 1000 ms, 0.9996 at 5000
        // ms.
        shouldSparkleFactor = 1 - 3 / d;
        if (d < 500) shouldSparkleFactor = 1 - 10 / d;
        if (d > 4000) shouldSparkleFactor = 1 - 2 / d;
    });
}

// Weights fall from 1 at the window's middle towards its edges: 3 cells give 0.5, 1, 0.5 and 4
// give 0.6, 1, 1, 0.6.
void SparkleEffect::computeFeatherValues() {
    featherValues.assign(static_cast<size_t>(fixturesSize) + 1, 0);
    const double x = (fixturesSize + 1) * 0.5;
    for (int p = 0; p < fixturesSize; ++p)
        featherValues[static_cast<size_t>(p)] = 1 - std::floor(std::fabs(p + 1 - x)) / x;
}

void SparkleEffect::fadeSparkle(size_t k, size_t slot) {
    fadingOut = false;
    // Cell in the upper 32 bits and slot in the lower, as a cell under several windows needs a
    // separate history for each.
    const uint64_t key = (uint64_t(k) << 32) | uint64_t(slot);
    auto [it, inserted] = fixturesColor2Factor.try_emplace(key, 0.0);
    if (it->second > color2Factor) fadingOut = true;
    // Kept before the rescaling below, so that the next frame compares raw wave with raw wave.
    it->second = color2Factor;
    if (fadingOut) {
        // Only the wave's top fadeOut share stays lit, stretched to 0..1: with 0.5, a wave of 0.75
        // gives 0.5, and anything under 0.5 goes negative and is cut to 0 at the end.
        if (fadeOut > 0 && fadeOut <= 1)
            color2Factor = (color2Factor - (1 - fadeOut)) / fadeOut;
        else if (fadeOut <= 0)
            color2Factor = 0;
    } else {
        if (fadeIn > 0 && fadeIn < 1)
            color2Factor = (color2Factor - (1 - fadeIn)) / fadeIn;
        else if (fadeIn == 0)
            color2Factor = 0;
    }
    if (!std::isfinite(color2Factor) || color2Factor < 0) color2Factor = 0;
}

void SparkleEffect::computeSparkle(size_t k, double g0) {
    // The colour's fallback from the time in the loop, used when no window gives this cell a level
    // above 0.
    double idx = std::trunc(g0 / shiftTime);
    double bestOut = 0;
    double bestIn = 0;
    size_t place = 0;
    for (size_t s = 0; s < sparkleIndexes.size(); ++s) {
        const auto& slot = sparkleIndexes[s];
        auto at = std::find(slot.begin(), slot.end(), int64_t(k));
        if (at == slot.end() || s >= sparkleRandomMap.size()) continue;
        const double m = sparkleRandomMap[s];
        // Ranks spread the peaks evenly over the loop: 8 slots in 1000 ms follow each other 125 ms
        // apart.
        const double w = (std::sin((m * shiftTime + g0) / totalLoopDuration * 6.284) + 1) * 0.5;
        color2Factor = w;
        if (w > shouldSparkleFactor) shouldSparkle = true;
        fadeSparkle(k, s);
        const double v = color2Factor;
        if (fadingOut && v > bestOut) {
            bestOut = v;
            idx = m;
            place = static_cast<size_t>(at - slot.begin());
        } else if (!fadingOut && v > bestIn) {
            bestIn = v;
            idx = m;
            place = static_cast<size_t>(at - slot.begin());
        }
    }
    const double colours = double(sparkleColors.size());
    // Ranks cycle through the colours: rank 7 of 3 colours takes colour 1.
    double index = std::trunc(std::fmod(idx, colours));
    colorIndex = index > 0 && index < colours ? int(index) : 0;
    color2Factor = std::max(bestIn, bestOut);
    featherFact = 1;
    if (place < featherValues.size() && featherValues[place] > 0)
        featherFact = 1 - feather / 100 * (1 - featherValues[place]);
    // With both fades 0, fadeSparkle() makes every level 0, so the cell is either dark or, near a
    // wave's peak, fully lit.
    if (shouldSparkle && fadeIn == 0 && fadeOut == 0) color2Factor = 1;
}

void SparkleEffect::updateFixtures(double t) {
    timePoint = t - mSignal->mStartEffectTime;
    if (mFixtures.empty() || mColors.empty() || sparkleColors.empty() || paused()) return;
    for (size_t k = 0; k < mFixtures.size(); ++k) {
        if (skippedForPlayWrite(k)) continue;
        // computeSparkle() only ever sets this, so it is cleared for each cell or one flash would
        // carry over to the cells after it.
        shouldSparkle = false;
        m_engine.controllersLock.sync([&] {
            if (timePoint < 0) timePoint += totalLoopDuration;
            computeSparkle(k, timePoint);
            const ColorMix colour = blendColorMixRGB(sparkleColors[size_t(colorIndex)], mColors[0],
                                                     featherFact * color2Factor);
            applyColorToFixture(colour, k);
        });
    }
    countPreviewPass();
}

}  // namespace Plendra
