#pragma once

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "Effects/ColorEffect.h"

namespace Plendra {

// The shapes the curve effect swings along.
enum class CurveEffectSignal { Sine, Saw, InverseSaw, Square, Triangle, Tangent, Strobe };

std::string_view curveEffectSignalText(CurveEffectSignal shape);
std::optional<CurveEffectSignal> curveEffectSignalFromText(std::string_view text);

// Every fixture swings between two colour steps along a periodic curve,
// shifted in time by a regular or random phasing.
class CurveEffect : public ColorEffect {
public:
    explicit CurveEffect(EffectEngine& engine);

    void setSize(float value) override;
    void updateFixtures(double t) override;
    // A cell without a random phase takes the factor the cell before left.
    bool passKeepsNoState(double) const override {
        return randomPhaseValues.size() >= mFixtures.size();
    }
    void advanceColorIndex(Signal& signal, double t) override;
    const std::vector<EffectParameterName>& parameterNames() const override;
    void setColors(std::vector<ColorMix> colors) override;
    void refreshFixtureLayout() override;
    float loopDurationMillis() override;
    void setAmplitude(double value) override;
    void setPhasing(double value) override;
    void setRandomPhasing(double value) override;
    void setOffset(double value) override;
    void setCurve(double value) override;
    void setLoopDuration(float ms) override;

    void computeCurveFactor(size_t i, double timePoint);
    // The same with phasing / 100 given, as a frame works it out once.
    void computeCurveFactor(size_t i, double timePoint, double evenPhase);
    void buildRandomPhaseValues();

    double shiftTime = 2500;
    double totalLoopDuration = 0;
    double timePoint = 0;
    double color2Factor = 0;
    int colorIndex = 0;
    double strobeTime = 80;
    CurveEffectSignal signalType = CurveEffectSignal::Sine;
    std::vector<double> randomPhaseValues;

private:
    // Where in its period the cell at i stands at g0 (ms), and the shape's value there.
    double placeInPeriod(size_t i, double g0, double evenPhase) const;
    double shapeAt(double g) const;
    // The sine's value at a share x of its period.
    static double sineOfShare(double x) { return (std::sin(x * 6.284) + 1) * 0.5; }
    // sineOfShare() of each of `count` values in place, the same bits.
    static void sinesOfShares(double* values, size_t count);
    // The shape's values of a pass's first `count` cells into m_shapes (kept: no allocation
    // a frame).
    void shapesOfPass(size_t count, double evenPhase);
    // The places in their periods of cells i up to count into m_shapes, the time point held.
    void placesFrom(size_t i, size_t count, double evenPhase);
    std::vector<double> m_shapes;
};

}  // namespace Plendra
