#include "Effects/CurveEffect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Effects/ColorInterpolation.h"
#include "Effects/EffectEngine.h"
#include "Effects/ExactRemainder.h"

namespace Plendra {

namespace {

constexpr std::array<std::string_view, 7> kShapeTexts = {
    "Sine", "Saw", "Inverse Saw", "Square", "Triangle", "Tangent", "Strobe"};

}  // namespace

std::string_view curveEffectSignalText(CurveEffectSignal shape) {
    return kShapeTexts[static_cast<size_t>(shape)];
}

std::optional<CurveEffectSignal> curveEffectSignalFromText(std::string_view text) {
    for (size_t i = 0; i < kShapeTexts.size(); ++i)
        if (kShapeTexts[i] == text) return static_cast<CurveEffectSignal>(i);
    return std::nullopt;
}

CurveEffect::CurveEffect(EffectEngine& engine) : ColorEffect(engine) {
    direction = 1;
    mSignal = std::make_unique<Signal>(this);
    loadParameters(parameterNames());
}

const std::vector<EffectParameterName>& CurveEffect::parameterNames() const {
    static const std::vector<EffectParameterName> names = {
        EffectParameterName::Curve, EffectParameterName::Offset, EffectParameterName::Amplitude,
        EffectParameterName::Phasing, EffectParameterName::RandomPhasing};
    return names;
}

void CurveEffect::setSize(float value) {
    ColorEffect::setSize(value);
    refreshFixtureLayout();
}
void CurveEffect::setAmplitude(double value) {
    ColorEffect::setAmplitude(value);
    refreshFixtureLayout();
}
void CurveEffect::setPhasing(double value) {
    ColorEffect::setPhasing(value);
    refreshFixtureLayout();
}
void CurveEffect::setRandomPhasing(double value) {
    ColorEffect::setRandomPhasing(value);
    refreshFixtureLayout();
}
void CurveEffect::setOffset(double value) {
    ColorEffect::setOffset(value);
    refreshFixtureLayout();
}

void CurveEffect::setCurve(double value) {
    ColorEffect::setCurve(value);
    // A number with no shape keeps the shape there was.
    if (value >= 0 && value < double(kShapeTexts.size()))
        signalType = static_cast<CurveEffectSignal>(static_cast<int>(value));
    else
        m_engine.log("curve: unknown curve number, the shape stays");
    refreshFixtureLayout();
}

void CurveEffect::setLoopDuration(float ms) {
    m_engine.effectLock.syncOrInline([&] { mSignal->mDuration = ms; });
    refreshFixtureLayout();
}

float CurveEffect::loopDurationMillis() { return layerLoopMs(); }

void CurveEffect::setColors(std::vector<ColorMix> colors) {
    storeColors(std::move(colors));
    refreshFixtureLayout();
}

void CurveEffect::refreshFixtureLayout() {
    const bool laidOut = m_engine.effectLock.syncOrInline([&] {
        if (mColors.empty()) return false;
        totalLoopDuration = mSignal->mDuration;
        shiftTime = totalLoopDuration / double(mFixtures.size());
        return true;
    });
    if (laidOut) buildRandomPhaseValues();
}

void CurveEffect::buildRandomPhaseValues() {
    m_engine.effectLock.syncOrInline([&] {
        std::vector<double> values(tessaroFixtureViews.size() + 1);
        for (size_t k = 0; k < values.size(); ++k) values[k] = double(k) * (phasing * 0.5 + 0.4);
        m_engine.random.shuffle(values);
        randomPhaseValues = std::move(values);
    });
}

void CurveEffect::computeCurveFactor(size_t i, double g0) {
    computeCurveFactor(i, g0, phasing / 100);
}

void CurveEffect::computeCurveFactor(size_t i, double g0, double evenPhase) {
    if (i >= randomPhaseValues.size()) return;
    color2Factor = shapeAt(placeInPeriod(i, g0, evenPhase));
}

inline double CurveEffect::placeInPeriod(size_t i, double g0, double evenPhase) const {
    const double period = totalLoopDuration;
    const double c = randomPhasing == 1 ? randomPhaseValues[i] : evenPhase;
    double g = double(i) * shiftTime * c + g0;
    if (g > period) g = exactRemainder(g, period);
    return g;
}

double CurveEffect::shapeAt(double g) const {
    const double period = totalLoopDuration;
    const double x = g / period;
    switch (signalType) {
        case CurveEffectSignal::Sine:
            return sineOfShare(x);
        case CurveEffectSignal::Saw:
            return x;
        case CurveEffectSignal::InverseSaw:
            return 1 - x;
        case CurveEffectSignal::Square:
            return std::round(x);
        case CurveEffectSignal::Triangle:
            return g < 0.5 * period ? 2 * x : (0.5 * period - (g - 0.5 * period)) / (0.5 * period);
        case CurveEffectSignal::Tangent:
            return (std::tan(x * 6.284) + 1) * 0.5;
        case CurveEffectSignal::Strobe:
            return (0.5 * period - 0.5 * strobeTime < g && g < 0.5 * period + 0.5 * strobeTime) ? 1
                                                                                                : 0;
    }
    return 0;
}

void CurveEffect::shapesOfPass(size_t count, double evenPhase) {
    // The places first (the time point moved on as each cell would), then the shape's values
    // in a loop of their own: the divisions and the library's sine meet no branch between.
    m_shapes.resize(count);
    double* values = m_shapes.data();
    for (size_t i = 0; i < count; ++i) {
        if (timePoint < 0) timePoint += totalLoopDuration;
        values[i] = placeInPeriod(i, timePoint, evenPhase);
    }
    const double period = totalLoopDuration;
    if (signalType == CurveEffectSignal::Sine) {
        for (size_t i = 0; i < count; ++i) values[i] = values[i] / period;
        for (size_t i = 0; i < count; ++i) values[i] = sineOfShare(values[i]);
    } else {
        for (size_t i = 0; i < count; ++i) values[i] = shapeAt(values[i]);
    }
}

void CurveEffect::advanceColorIndex(Signal& signal, double) {
    if (&signal != mSignal.get()) return;
    if (!(colorIndex > 0 && colorIndex < int(mColors.size()))) colorIndex = 0;
}

void CurveEffect::updateFixtures(double t) {
    timePoint = t - mSignal->mStartEffectTime;
    if (mFixtures.empty() || randomPhaseValues.empty() || mColors.empty() || paused()) return;
    const size_t n = mColors.size();
    const ColorMix& to = mColors[size_t(colorIndex) + 1 < n ? size_t(colorIndex) + 1 : 0];
    const ColorMix& from = mColors[size_t(colorIndex) < n ? size_t(colorIndex) : 0];
    // One hold of the controllers' lock for the frame, not one per cell. The parameters'
    // shares hold still through the pass (the effect lock): worked out once, not a few
    // divisions a cell.
    const double evenPhase = phasing / 100, level = amplitude / 100, base = offset / 100;
    m_engine.controllersLock.sync([&] {
        const size_t count = mFixtures.size();
        const bool screen = m_engine.fixtureViewModel.showPlayAndWriteScreen;
        // Without the play/write screen every cell plays: the shape's values of the cells
        // with a phase are worked out first. A cell past them keeps the factor the cell before
        // left.
        const size_t phased = screen ? 0 : std::min(count, randomPhaseValues.size());
        if (!screen) shapesOfPass(phased, evenPhase);
        for (size_t i = 0; i < count; ++i) {
            if (screen) {
                if (skippedForPlayWrite(i)) continue;
                if (timePoint < 0) timePoint += totalLoopDuration;
                computeCurveFactor(i, timePoint, evenPhase);
            } else if (i < phased) {
                color2Factor = m_shapes[i];
            } else if (timePoint < 0) {
                timePoint += totalLoopDuration;
            }
            double factor = level * color2Factor + base;
            if (std::isnan(factor)) factor = 0;
            color2Factor = factor;
            blendChannelsRGB(to, from, factor, cellColour(i));
        }
        applyCellColours();
    });
    countPreviewPass();
}

}  // namespace Plendra
