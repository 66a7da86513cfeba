#include "Effects/ChaserEffect.h"

#include <algorithm>
#include <cmath>

#include "Effects/ColorInterpolation.h"
#include "Effects/ColourStamp.h"
#include "Effects/EffectEngine.h"
#include "Effects/RgbBlend.h"
#include "Effects/SlotRows.h"

namespace Plendra {

namespace {

// More bar positions than this would only repeat fixtures nobody has.
constexpr double kMaxPositions = 1 << 24;

}  // namespace

ChaserEffect::ChaserEffect(EffectEngine& engine) : ColorEffect(engine) {
    direction = 1;
    mSignal = std::make_unique<Signal>(this);
    loadParameters(parameterNames());
}

const std::vector<EffectParameterName>& ChaserEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {
        EffectParameterName::Size, EffectParameterName::Feather, EffectParameterName::Bounce,
        EffectParameterName::GoOutside};
    return names;
}

void ChaserEffect::setSize(float value) {
    ColorEffect::setSize(value);
    refreshFixtureLayout();
}

void ChaserEffect::setFeather(double value) {
    ColorEffect::setFeather(value);
    refreshFixtureLayout();
}

void ChaserEffect::setGoOutside(double value) {
    ColorEffect::setGoOutside(value);
    refreshFixtureLayout();
}

void ChaserEffect::setBounce(double value) {
    ColorEffect::setBounce(value);
    m_engine.effectLock.syncOrInline([&] { mSignal->mDuration *= value == 0 ? 0.6666666f : 1.5f; });
    refreshFixtureLayout();
}

void ChaserEffect::setLoopDuration(float ms) {
    m_engine.effectLock.syncOrInline([&] { mSignal->mDuration = ms; });
    refreshFixtureLayout();
}

float ChaserEffect::loopDurationMillis() { return layerLoopMs(); }

void ChaserEffect::setColors(std::vector<ColorMix> colors) {
    storeColors(std::move(colors));
    refreshFixtureLayout();
}

void ChaserEffect::refreshFixtureLayout() {
    m_engine.effectLock.syncOrInline([&] {
        coloredPositionsArraysToUse.clear();
        if (mColors.empty()) return;
        const double n = double(mColors.size());
        const double count = double(mFixtures.size());
        numberOfFixtures = count;
        double size = std::ceil(double(mSignal->mSize) * count / 100);
        // At least one fixture and, as sizes up to 100 % give, at most the whole row.
        fixtureSize = std::clamp(std::isnan(size) ? 1.0 : size, 1.0, std::max(1.0, count));
        totalLoopDuration = mSignal->mDuration;
        const double s = fixtureSize;
        if (!bounceOn()) {
            startPosition = 0;
            endPosition = goOutsideOn() ? count + s - 1 : count - 1;
        } else if (!goOutsideOn()) {
            startPosition = -std::floor(s / 2);
            endPosition = count - std::ceil(s / 2);
        } else {
            startPosition = -s;
            endPosition = count;
        }
        const double m = endPosition - startPosition + 1;
        numberOfIndexArrays = m;
        double loopPositions = m;
        if (!bounceOn()) {
            shiftTime = totalLoopDuration / m;
        } else {
            loopPositions = 2 * m - 2;
            shiftTime = totalLoopDuration / loopPositions;
        }
        distanceBetweenColors = std::round(loopPositions / (n - 1));
        buildColoredPositionsArrays();
        comingBack.assign(size_t(barPositions), false);
    });
}

void ChaserEffect::buildColoredPositionsArrays() {
    // Bar t covers fixtureSize consecutive positions from startPosition + t, wrapped around
    // the row without bounce: kept as the count of bar positions, never as lists, so a
    // matrix of thousands of cells costs no memory per position.
    barPositions = 0;
    const double m = numberOfIndexArrays;
    if (!(fixtureSize > 0) || !(m > 0) || m > kMaxPositions) return;
    barPositions = static_cast<int64_t>(m);
}

int64_t ChaserEffect::firstPlace(int64_t t) const {
    if (bounceOn()) return -(static_cast<int64_t>(startPosition) + t);
    int64_t place = (-static_cast<int64_t>(startPosition) - t) % barPositions;
    if (place < 0) place += barPositions;
    return place;
}

void ChaserEffect::nextPlaces(bool bounce, int64_t cells) {
    // A stretch ends at the wrap at the latest: a place reaches the wrap, never passes it.
    for (int64_t& place : m_places) {
        place += cells;
        if (place == barPositions && !bounce) place = 0;
    }
}

void ChaserEffect::updateComingBack(size_t bar) {
    if (bar == 0 || bar >= comingBack.size()) return;
    const double n = double(mColors.size());
    const double x = std::fmod(timePoint / shiftTime + double(bar - 1) * distanceBetweenColors,
                               distanceBetweenColors * (n - 1));
    const double count = double(mFixtures.size());
    if (x >= count) comingBack[bar - 1] = true;
    if (x < count - 1) comingBack[bar - 1] = false;
}

void ChaserEffect::selectBarPositions() {
    coloredPositionsArraysToUse.clear();
    const size_t n = mColors.size();
    if (n < 2) return;
    const double m = numberOfIndexArrays;
    for (size_t b = 1; b < n; ++b) {
        const double step = std::max(0.0, std::ceil(timePoint / shiftTime) - 1);
        double g = step + double(b - 1) * distanceBetweenColors;
        double c;
        if (!bounceOn()) {
            c = std::fmod(g, m);
            if (c < 0) c = 0;
        } else {
            if (m == 0) {
                g = 0;
            } else if (std::isfinite(g)) {
                // Reflect into 0 … M − 1; each pass folds at least one period off.
                const double period = 2 * m - 2;
                if (period > 0 && g > m - 1) g = std::fmod(g, period);
                int guard = 0;
                while (g > m - 1 && guard++ < 4) g = std::fabs(2 * m - 2 - g);
            }
            c = g;
            updateComingBack(b);
        }
        if (!std::isfinite(c) || c < 0 || c >= double(barPositions)) break;
        coloredPositionsArraysToUse.push_back(static_cast<int64_t>(c));
    }
}

void ChaserEffect::updateFixtures(double t) {
    timePoint = t - mSignal->mStartEffectTime;
    if (mFixtures.empty() || mColors.empty() || paused()) return;
    m_engine.controllersLock.sync([&] {
        selectBarPositions();
        const double m = std::fmod(timePoint, shiftTime);
        const double half = shiftTime * fixtureSize * 0.5;
        const double v = feather / 100;
        const auto halfBar = static_cast<int64_t>(std::floor(fixtureSize / 2));
        const auto size = static_cast<int64_t>(fixtureSize);
        const auto& bars = coloredPositionsArraysToUse;
        // Each bar's place at the first fixture, moved on a fixture at a time (placeInBar()
        // without its division a fixture).
        m_places.clear();
        for (const int64_t bar : bars) m_places.push_back(firstPlace(bar));
        struct Rgb {
            double red, green, blue;
        };
        // What each bar's place asks that holds through the pass: whether the bar has its
        // colour and its coming-back flag, and whether it runs back. Without the play/write
        // screen no cell is skipped.
        const bool bounce = bounceOn();
        const bool screen = m_engine.fixtureViewModel.showPlayAndWriteScreen;
        m_barWays.clear();
        for (size_t j = 0; j < bars.size(); ++j) {
            const bool coloured = j < comingBack.size() && j + 1 < mColors.size();
            m_barWays.push_back(!coloured                 ? BarWay::None
                                : bounce && comingBack[j] ? BarWay::Back
                                                          : BarWay::Forth);
        }
        // Where in bar j a cell moved on from the stretch's first lies, as a share of the bar.
        const auto shareAt = [&](size_t j, int64_t moved) {
            double sj = double(m_places[j] + moved - halfBar);
            if (m_barWays[j] == BarWay::Back) sj = -sj;
            double u = (half - sj * shiftTime + m) / half;
            if (u > 1) u = 1 - std::fabs(1 - u);
            if (std::isnan(u)) u = 1;
            return u;
        };
        const ColorMix& ground = mColors[0];
        // A cell under no bar: the background blended over itself at weight 1, the same each.
        ColorEffect::ViewColour background;
        blendChannelsRGB(ground, Rgb{ground.red, ground.green, ground.blue}, 1.0, background);
        const ColourStamp stamp(background);
        const size_t count = mFixtures.size();
        if (bars.empty()) {
            // Nothing is drawn: the pass ends at its first cell that plays.
            for (size_t k = 0; k < count; ++k)
                if (!screen || !skippedForPlayWrite(k)) return;
        }
        // The cells go in stretches over which no bar enters or leaves: a stretch under no
        // bar is the background throughout, and under the others each cell asks only the bars
        // over it. A bar's place moves on by one a cell.
        for (size_t k = 0; k < count && !bars.empty();) {
            size_t end = count;
            m_over.clear();
            for (size_t j = 0; j < bars.size(); ++j) {
                if (m_barWays[j] == BarWay::None) continue;
                const int64_t place = m_places[j];
                // Cells until the bar's place crosses 0, the bar's end or the wrap.
                int64_t until = -1;
                if (place < 0) {
                    until = -place;
                } else if (place < size) {
                    m_over.push_back(j);
                    until = (bounce ? size : std::min(size, barPositions)) - place;
                } else if (!bounce) {
                    until = barPositions - place;
                }
                if (until >= 0 && uint64_t(until) < end - k) end = k + size_t(until);
            }
            // A stretch holds a cell at least, so the pass always moves on.
            end = std::max(end, k + 1);
            const size_t start = k;
            if (m_over.size() == 1) {
                // One bar over the stretch: its colour under the background at each cell's
                // weight, the two colours loaded once.
                const size_t j = m_over.front();
                const RgbBlend blend(ground, mColors[j + 1]);
                const auto weightAt = [&](size_t cell) {
                    const double weight = (1 - shareAt(j, int64_t(cell - start))) * v;
                    return std::isnan(weight) ? 0 : weight;
                };
                const auto put = [&](size_t cell, Slot slot) { blend.at(weightAt(cell), slot); };
                if (!screen) {
                    // A row's weights first, then its colours at once.
                    const auto rows = [&](size_t at, size_t n, SlotRow row) {
                        const int64_t first = m_places[j] + int64_t(k + at - start) - halfBar;
                        size_t i = SlotRows::chaserWeights(first, n, m_barWays[j] == BarWay::Back,
                                                           half, shiftTime, m, v, m_weights);
                        for (; i < n; ++i) m_weights[i] = weightAt(k + at + i);
                        SlotRows::blend(blend, m_weights, n, row);
                    };
                    fillRows(k, end - k, false, rows,
                             [&](size_t at, Slot slot) { put(k + at, slot); });
                    k = end;
                }
                for (; k < end; ++k)
                    if (!skippedForPlayWrite(k)) put(k, cellColourToFill(k));
            } else if (m_over.empty() && !screen) {
                fillRows(
                    k, end - k, false,
                    [&](size_t, size_t n, SlotRow row) { SlotRows::stamp(background, n, row); },
                    [&](size_t, Slot slot) { stamp.to(slot); });
                k = end;
            }
            for (; k < end; ++k) {
                if (screen && skippedForPlayWrite(k)) continue;
                if (m_over.empty()) {
                    stamp.to(cellColourToFill(k));
                    continue;
                }
                Rgb colour{ground.red, ground.green, ground.blue};
                double weight = 1;
                bool found = false;
                for (const size_t j : m_over) {
                    const double u = shareAt(j, int64_t(k - start));
                    weight *= (1 - u) * v;
                    const ColorMix& bar = mColors[j + 1];
                    if (!found) {
                        colour = {bar.red, bar.green, bar.blue};
                        found = true;
                    } else {
                        ColorEffect::ViewColour mixed;
                        blendChannelsRGB(bar, colour, v * u, mixed);
                        colour = {mixed.red, mixed.green, mixed.blue};
                    }
                }
                if (std::isnan(weight)) weight = 0;
                ColorEffect::ViewColour blended;
                blendChannelsRGB(ground, colour, weight, blended);
                cellColourToFill(k).put(blended);
            }
            nextPlaces(bounce, int64_t(end - start));
        }
        applyCellColours();
        countPreviewPass();
    });
}

}  // namespace Plendra
