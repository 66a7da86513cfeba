#pragma once

#include <cstdint>
#include <vector>

#include "Effects/ColorEffect.h"

namespace Plendra {

// The first colour step is the background; every further step is a bar of
// fixtures running along the row, around or back and forth.
class ChaserEffect : public ColorEffect {
public:
    explicit ChaserEffect(EffectEngine& engine);

    void setSize(float value) override;
    void updateFixtures(double t) override;
    // A bouncing chaser keeps which bars are coming back.
    bool passKeepsNoState(double) const override { return !bounceOn(); }
    const std::vector<EffectParameterName>& parameterNames() const override;
    void setColors(std::vector<ColorMix> colors) override;
    void refreshFixtureLayout() override;
    void setFeather(double value) override;
    float loopDurationMillis() override;
    void setBounce(double value) override;
    void setGoOutside(double value) override;
    void setLoopDuration(float ms) override;

    double shiftTime = 2500;
    double totalLoopDuration = 0;
    double timePoint = 0;
    double fixtureSize = 0;
    double numberOfFixtures = 0;
    double startPosition = 0;
    double endPosition = 0;
    double numberOfIndexArrays = 0;
    double distanceBetweenColors = 0;
    // The bar positions there are (M), and the position each bar stands at now.
    int64_t barPositions = 0;
    std::vector<int64_t> coloredPositionsArraysToUse;
    std::vector<bool> comingBack;

private:
    void selectBarPositions();
    void updateComingBack(size_t bar);
    // Where fixture 0 lies from the start of the bar at position t (in the bar when 0 up to
    // its size), and each bar's place in m_places moved on by a number of fixtures.
    int64_t firstPlace(int64_t t) const;
    void nextPlaces(bool bounce, int64_t cells);
    std::vector<int64_t> m_places;
    // The bars over a stretch of cells (kept: no allocation a frame).
    std::vector<size_t> m_over;
    // A pass's bars: left out (no colour or coming-back flag for it), running on or back.
    enum class BarWay : uint8_t { None, Forth, Back };
    std::vector<BarWay> m_barWays;
    // A row's weights under one bar (a row is at most a run of cells).
    double m_weights[kCellRun];
    void buildColoredPositionsArrays();
    bool bounceOn() const { return bounce == 1; }
    bool goOutsideOn() const { return goOutside == 1; }
};

}  // namespace Plendra
