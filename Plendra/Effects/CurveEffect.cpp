#include "Effects/CurveEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ColorInterpolation.h"
#include "Effects/EffectEngine.h"
#include "Effects/ExactRemainder.h"
#include "Effects/ExactSine.h"
#include "Effects/RgbBlend.h"
#include "Effects/SlotRows.h"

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
    size_t i = 0;
    // Once not below 0 the time point holds for the rest of the pass.
    for (; i < count && timePoint < 0; ++i) {
        timePoint += totalLoopDuration;
        values[i] = placeInPeriod(i, timePoint, evenPhase);
    }
    placesFrom(i, count, evenPhase);
    const double period = totalLoopDuration;
    // Without phasing every cell from the pass's time point on stands at one place: a cell
    // whose argument has the bits of the one before takes that cell's value, the library's sine
    // called once a run. With phasing the cells spread along the period, so theirs are not
    // compared: the comparison only saves calls.
    const bool onePlace = randomPhasing != 1 && evenPhase == 0;
    const bool sine = signalType == CurveEffectSignal::Sine;
    if (sine) {
        SlotRows::shares(values, count, period);
        if (!onePlace) {
            sinesOfShares(values, count);
            return;
        }
    } else if (!onePlace) {
        for (i = 0; i < count; ++i) values[i] = shapeAt(values[i]);
        return;
    }
    uint64_t before = 0;
    double last = 0;
    for (i = 0; i < count; ++i) {
        uint64_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        if (i == 0 || bits != before) last = sine ? sineOfShare(values[i]) : shapeAt(values[i]);
        before = bits;
        values[i] = last;
    }
}

void CurveEffect::sinesOfShares(double* values, size_t count) {
    // sineOfShare() of each, its three steps a loop each: the sines of a row at once.
    for (size_t i = 0; i < count; ++i) values[i] = values[i] * 6.284;
    ExactSine::of(values, count, values);
    for (size_t i = 0; i < count; ++i) values[i] = (values[i] + 1) * 0.5;
}

void CurveEffect::placesFrom(size_t i, size_t count, double evenPhase) {
    double* values = m_shapes.data();
    const double g0 = timePoint, period = totalLoopDuration;
    i = SlotRows::curvePlaces(i, count, randomPhasing == 1 ? randomPhaseValues.data() : nullptr,
                              evenPhase, shiftTime, g0, period, values);
#if defined(__SSE2__)
    // Two cells at a time, the same operations on each; a place past the period takes the
    // remainder's short way where it may (as exactRemainder() asks), otherwise the cell's own.
    const bool random = randomPhasing == 1;
    const bool shortWay = period > 0 && period < 3.0e38 && double(float(period)) == period;
    const __m128d shift = _mm_set1_pd(shiftTime), start = _mm_set1_pd(g0);
    const __m128d whole = _mm_set1_pd(period), even = _mm_set1_pd(evenPhase);
    const __m128d most = _mm_set1_pd(period * 268435456.0);
    for (; i + 2 <= count; i += 2) {
        const __m128d c = random ? _mm_loadu_pd(&randomPhaseValues[i]) : even;
        const __m128d at = _mm_set_pd(double(i + 1), double(i));
        const __m128d g = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(at, shift), c), start);
        const __m128d over = _mm_cmpgt_pd(g, whole);
        const int past = _mm_movemask_pd(over);
        if (past == 0) {
            _mm_storeu_pd(values + i, g);
            continue;
        }
        if (!shortWay || (_mm_movemask_pd(_mm_cmplt_pd(g, most)) & past) != past) {
            values[i] = placeInPeriod(i, g0, evenPhase);
            values[i + 1] = placeInPeriod(i + 1, g0, evenPhase);
            continue;
        }
        __m128i loops;
        const __m128d r = exactRemainders(g, whole, loops);
        _mm_storeu_pd(values + i, selectLanes(over, r, g));
    }
#endif
    for (; i < count; ++i) values[i] = placeInPeriod(i, g0, evenPhase);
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
        const RgbBlend blend(to, from);
        const auto factorOf = [&](double shape) {
            const double factor = level * shape + base;
            return std::isnan(factor) ? 0 : factor;
        };
        if (!screen) {
            // The factors of the cells with a phase in a loop of their own, then their colours.
            shapesOfPass(phased, evenPhase);
            double* factors = m_shapes.data();
            for (size_t i = 0; i < phased; ++i) factors[i] = factorOf(factors[i]);
            fillRows(
                0, phased, false,
                [&](size_t i, size_t n, SlotRow row) {
                    SlotRows::blend(blend, factors + i, n, row);
                },
                [&](size_t i, Slot slot) { blend.at(factors[i], slot); });
            if (phased > 0) color2Factor = factors[phased - 1];
        }
        for (size_t i = phased; i < count; ++i) {
            if (screen) {
                if (skippedForPlayWrite(i)) continue;
                if (timePoint < 0) timePoint += totalLoopDuration;
                computeCurveFactor(i, timePoint, evenPhase);
            } else if (timePoint < 0) {
                timePoint += totalLoopDuration;
            }
            color2Factor = factorOf(color2Factor);
            blend.at(color2Factor, cellColourToFill(i));
        }
        applyCellColours();
    });
    countPreviewPass();
}

}  // namespace Plendra
