#include "RoadShowMatch.h"

#include <algorithm>
#include <cmath>

#include "support/Nsa/PlayedSteps.h"

namespace PlendraRoad {

namespace {
constexpr double kTickMs = 40;
}  // namespace

LiveTicks liveTicks(const std::vector<DmxFrame>& frames) {
    // Two universes of 512 channels are all a Varn 1A drives.
    constexpr size_t kUniverses = 2;
    // Frames of one tick leave within a few milliseconds; the next tick is 40 ms on.
    constexpr uint64_t kSameTickMs = 20;
    LiveTicks out;
    uint64_t start = 0;
    for (const DmxFrame& f : frames) {
        if (f.universe < 0 || size_t(f.universe) >= kUniverses) continue;
        const size_t u = size_t(f.universe);
        if (out.empty() || out.back().present[u] || f.stamp >= start + kSameTickMs) {
            LiveTick tick;
            tick.values.assign(kUniverses * 512, 0);
            tick.present.assign(kUniverses, false);
            // The send time for now; made the computing time below.
            tick.ms = double(f.stamp);
            out.push_back(std::move(tick));
            start = f.stamp;
        }
        LiveTick& tick = out.back();
        tick.present[u] = true;
        std::copy_n(f.values.begin(), std::min<size_t>(f.values.size(), 512),
                    tick.values.begin() + long(u * 512));
    }
    for (size_t k = out.size(); k-- > 0;) {
        const double sentMs = out[k].ms;
        out[k].earliestMs = k > 0 ? out[k - 1].ms : sentMs - kTickMs;
        out[k].ms = std::max(out[k].earliestMs, sentMs - kTickMs);
    }
    return out;
}

uint8_t cardValue(const NsaShowDecoder::Scene& scene, size_t channel, double ms) {
    const auto& steps = scene.steps;
    if (steps.empty()) return 0;
    double cycle = 0;
    for (const auto& s : steps) cycle += s.fadeMs + s.waitMs;
    if (cycle <= 0) return channel < steps[0].values.size() ? steps[0].values[channel] : 0;
    double t = std::fmod(std::max(ms, 0.0), cycle);
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        const auto& before = steps[(i + steps.size() - 1) % steps.size()];
        const double to = channel < s.values.size() ? s.values[channel] : 0;
        if (t < s.fadeMs) {
            const double from = channel < before.values.size() ? before.values[channel] : 0;
            return uint8_t(std::lround(from + (to - from) * t / s.fadeMs));
        }
        t -= s.fadeMs;
        if (t < s.waitMs) return uint8_t(to);
        t -= s.waitMs;
    }
    return steps.back().values.size() > channel ? steps.back().values[channel] : 0;
}

namespace {

// The card's values at each 40 ms tick of one cycle, as the device plays them.
PlayedSteps::Between cardTicks(const NsaShowDecoder::Scene& scene) {
    const size_t range = scene.steps.empty() ? 0 : scene.steps[0].values.size();
    double cycle = 0;
    for (const auto& s : scene.steps) cycle += s.fadeMs + s.waitMs;
    const size_t ticks = std::max<size_t>(1, size_t(std::ceil(cycle / kTickMs)));
    std::vector<PlayedSteps::Values> values(ticks, PlayedSteps::Values(range));
    for (size_t j = 0; j < ticks; ++j)
        for (size_t c = 0; c < range; ++c) values[j][c] = cardValue(scene, c, double(j) * kTickMs);
    return PlayedSteps::Between(values);
}

// Whether a live tick computed `fromMs` to `toMs` after the start agrees with the card within
// one 40 ms step of that time: taken at some moment from the card's tick k to tick k + 1, late
// or early by up to a step. The first channel that does not.
bool agrees(const NsaShowDecoder::Scene& scene, const PlayedSteps::Between& card,
            const LiveTick& tick, const std::vector<bool>& owned, double fromMs, double toMs,
            int base, int tolerance, std::string* why) {
    const long first = std::lround(fromMs / kTickMs) - 1, last = std::lround(toMs / kTickMs) + 1;
    for (size_t c = 0; c < card.channels(); ++c) {
        const long live = long(scene.firstChannel) + long(c) - base;
        if (!owned.empty() && (live < 0 || size_t(live) >= owned.size() || !owned[size_t(live)]))
            continue;
        // A universe the device got no frame of in this tick says nothing.
        if (live >= 0 && size_t(live / 512) < tick.present.size() &&
            !tick.present[size_t(live / 512)])
            continue;
        const int seen =
            live >= 0 && size_t(live) < tick.values.size() ? tick.values[size_t(live)] : 0;
        int lo = 255, hi = 0;
        for (long j = first; j <= last; ++j)
            lo = std::min(lo, card.lowest(j, c)), hi = std::max(hi, card.highest(j, c));
        if (seen >= lo - tolerance && seen <= hi + tolerance) continue;
        if (why)
            *why =
                std::string("at ")
                    .append(std::to_string(std::lround(toMs)))
                    .append(" ms channel ")
                    .append(std::to_string(scene.firstChannel + c))
                    .append(" was ")
                    .append(std::to_string(seen))
                    .append(" live, ")
                    .append(std::to_string(lo))
                    .append(lo == hi ? std::string() : std::string("-").append(std::to_string(hi)))
                    .append(" on the card");
        return false;
    }
    return true;
}

SceneMatch compare(const NsaShowDecoder::Scene& scene, const PlayedSteps::Between& card,
                   const LiveTicks& live, const std::vector<bool>& owned, long offset, int base,
                   int tolerance, size_t limit) {
    SceneMatch m;
    m.offset = offset;
    m.base = base;
    for (size_t k = size_t(offset); k < live.size() && m.frames < limit; ++k) {
        ++m.frames;
        std::string why;
        const double start = live[size_t(offset)].ms;
        if (agrees(scene, card, live[k], owned, live[k].earliestMs - start, live[k].ms - start,
                   base, tolerance, &why))
            ++m.matching;
        else if (m.firstMismatch.empty())
            m.firstMismatch = why;
        else if (m.frames - m.matching <= 5)
            m.laterMismatches.append("; ").append(why);
    }
    return m;
}

}  // namespace

SceneMatch matchScene(const NsaShowDecoder::Scene& scene, const LiveTicks& live,
                      const std::vector<bool>& owned, long maxOffset, int tolerance) {
    if (scene.firstChannel == 0xFFFF || scene.steps.empty()) return {};
    const PlayedSteps::Between card = cardTicks(scene);
    // The start found on the first two seconds, then every tick compared from it.
    SceneMatch best;
    for (int base : {0, 1})
        for (long offset = 0; offset <= maxOffset && offset < long(live.size()); ++offset) {
            const SceneMatch m = compare(scene, card, live, owned, offset, base, tolerance, 50);
            if (best.frames == 0 || m.share() > best.share()) best = m;
        }
    return compare(scene, card, live, owned, best.offset, best.base, tolerance, live.size());
}

}  // namespace PlendraRoad
