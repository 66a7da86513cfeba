#include "Effects/RainbowEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ChannelRamp.h"
#include "Effects/EffectEngine.h"
#include "Effects/SawTooth.h"
#include "Effects/SlotRows.h"

namespace Plendra {

namespace {

// The first k from `from` up to `end` whose loop is not loops[from] (end if none): four at a
// time while all four match.
size_t endOfLoop(const int* loops, size_t from, size_t end) {
    size_t k = from + 1;
#if defined(__SSE2__)
    const __m128i loop = _mm_set1_epi32(loops[from]);
    for (; k + 4 <= end; k += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(loops + k));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, loop)) != 0xffff) break;
    }
#endif
    while (k < end && loops[k] == loops[from]) ++k;
    return k;
}

}  // namespace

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
        // Asked once a pass: without the play/write screen no cell is skipped.
        const bool screen = m_engine.fixtureViewModel.showPlayAndWriteScreen;
        // The phases of the cells that play, then the saw-tooth at all of them in one call.
        m_playing.clear();
        if (!screen && count < size_t(INT32_MAX)) {
            clampPhasing();
            const float spread = float(n) * (float(phasing) / float(count));
            uint32_t bits;
            std::memcpy(&bits, &spread, sizeof bits);
            // The phases are the count's and the spread's alone: made again when either moved.
            if (!m_phasesMade || m_phasesCount != count || m_phasesSpread != bits) {
                m_phases.resize(count);
                float* phases = m_phases.data();
                // A plain loop the compiler widens; the count from the end is exact as an int.
                const auto last = int32_t(count - 1);
                for (int32_t i = 0; i <= last; ++i) phases[i] = float(last - i) * spread / 100;
                m_phasesCount = count;
                m_phasesSpread = bits;
                m_phasesMade = true;
            }
        } else {
            m_phases.clear();
            m_phasesMade = false;
            for (size_t i = 0; i < count; ++i) {
                if (skippedForPlayWrite(i)) continue;
                clampPhasing();
                const float spread = float(n) * (float(phasing) / float(count));
                m_playing.push_back(i);
                m_phases.push_back(float(count - 1 - i) * spread / 100);
            }
        }
        const size_t played = m_phases.size();
        const bool all = m_playing.empty();
        m_levels.resize(played);
        m_loops.resize(played);
        mSignal->values(t, m_phases.data(), played, m_levels.data(), m_loops.data());
        const bool reversed = direction == 0;
        // Neighbouring cells mostly share their loop, so their pair of colours and its ramp.
        int lastLoops = 0;
        bool known = false;
        ChannelRamp ramp(mColors[0], mColors[0]);
        const auto rampAt = [&](size_t k) -> const ChannelRamp& {
            const int loops = m_loops[k];
            if (!known || loops != lastLoops) {
                const int c = colourStep(loops, n);
                ramp = ChannelRamp(mColors[size_t(c)], mColors[size_t(c + 1 < n ? c + 1 : 0)]);
                lastLoops = loops;
                known = true;
            }
            return ramp;
        };
        if (all && count > 0) {
            // Every cell in its order: rows of slots side by side.
            // A row's cells of one loop share their ramp: filled at once.
            const auto rows = [&](size_t k, size_t n, SlotRow row) {
                for (size_t j = 0; j < n;) {
                    const size_t end = endOfLoop(m_loops.data() + k, j, n);
                    SlotRows::ramp(rampAt(k + j), m_levels.data() + k + j, end - j, row + j);
                    j = end;
                }
            };
            fillRows(reversed ? count - 1 : 0, played, reversed, rows, [&](size_t k, Slot slot) {
                rampAt(k).at(std::fabs(double(m_levels[k])), slot);
            });
        } else {
            for (size_t k = 0; k < played; ++k) {
                const size_t i = all ? k : m_playing[k];
                rampAt(k).at(std::fabs(double(m_levels[k])),
                             cellColourToFill(reversed ? count - 1 - i : i));
            }
        }
        applyCellColours();
        countPreviewPass();
    });
}

void RainbowEffect::clampPhasing() {
    if (!(phasing >= 0)) phasing = 0;
    if (phasing > 100) phasing = 100;
}

int RainbowEffect::colourStep(int loops, int n) const {
    const int steps = loops < n ? loops : loops - n;
    // The index walks forward steps times, wrapping at both ends.
    int c = mIndexColor1;
    if (steps > 0) {
        const int64_t walked = int64_t(c) + steps;
        c = int(walked >= 0 && walked < 2 * int64_t(n) ? (walked < n ? walked : walked - n)
                                                       : walked % n);
    }
    if (c < 0) c = n - 1;
    if (c >= n) c = 0;
    return c;
}

}  // namespace Plendra
