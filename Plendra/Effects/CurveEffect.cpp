#include "Effects/CurveEffect.h"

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
    const double period = totalLoopDuration;
    const double c = randomPhasing == 1 ? randomPhaseValues[i] : evenPhase;
    double g = double(i) * shiftTime * c + g0;
    if (g > period) g = exactRemainder(g, period);
    const double x = g / period;
    double value = 0;
    switch (signalType) {
        case CurveEffectSignal::Sine:
            value = (std::sin(x * 6.284) + 1) * 0.5;
            break;
        case CurveEffectSignal::Saw:
            value = x;
            break;
        case CurveEffectSignal::InverseSaw:
            value = 1 - x;
            break;
        case CurveEffectSignal::Square:
            value = std::round(x);
            break;
        case CurveEffectSignal::Triangle:
            value = g < 0.5 * period ? 2 * x : (0.5 * period - (g - 0.5 * period)) / (0.5 * period);
            break;
        case CurveEffectSignal::Tangent:
            value = (std::tan(x * 6.284) + 1) * 0.5;
            break;
        case CurveEffectSignal::Strobe:
            value = (0.5 * period - 0.5 * strobeTime < g && g < 0.5 * period + 0.5 * strobeTime)
                        ? 1
                        : 0;
            break;
    }
    color2Factor = value;
}

void CurveEffect::advanceColorIndex(Signal& signal, double) {
    if (&signal != mSignal.get()) return;
    if (!(colorIndex > 0 && colorIndex < int(mColors.size()))) colorIndex = 0;
}

void CurveEffect::updateFixtures(double t) {
    timePoint = t - mSignal->mStartEffectTime;
    if (mFixtures.empty() || randomPhaseValues.empty() || mColors.empty() || paused()) return;
    const size_t n = mColors.size();
    const size_t next = size_t(colorIndex) + 1 < n ? size_t(colorIndex) + 1 : 0;
    const size_t from = size_t(colorIndex) < n ? size_t(colorIndex) : 0;
    // One hold of the controllers' lock for the frame, not one per cell. The parameters'
    // shares hold still through the pass (the effect lock): worked out once, not a few
    // divisions a cell.
    const double evenPhase = phasing / 100, level = amplitude / 100, base = offset / 100;
    m_engine.controllersLock.sync([&] {
        for (size_t i = 0; i < mFixtures.size(); ++i) {
            if (skippedForPlayWrite(i)) continue;
            if (timePoint < 0) timePoint += totalLoopDuration;
            computeCurveFactor(i, timePoint, evenPhase);
            double factor = level * color2Factor + base;
            if (std::isnan(factor)) factor = 0;
            color2Factor = factor;
            blendChannelsRGB(mColors[next], mColors[from], factor, cellColour(i));
        }
        applyCellColours();
    });
    countPreviewPass();
}

}  // namespace Plendra
