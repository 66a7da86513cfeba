#include "RoadShowMatch.h"

#include <algorithm>
#include <cmath>

#include "support/Nsa/PlayedSteps.h"

namespace PlendraRoad {

LiveTicks liveTicks(const std::vector<DmxFrame>& frames) {
    std::vector<std::vector<const DmxFrame*>> byUniverse;
    for (const DmxFrame& f : frames) {
        // Two universes of 512 channels are all a Varn 1A drives.
        if (f.universe < 0 || f.universe > 1) continue;
        if (byUniverse.size() <= size_t(f.universe)) byUniverse.resize(size_t(f.universe) + 1);
        byUniverse[size_t(f.universe)].push_back(&f);
    }
    size_t ticks = 0;
    for (const auto& u : byUniverse) ticks = std::max(ticks, u.size());
    LiveTicks out(ticks, std::vector<uint8_t>(byUniverse.size() * 512, 0));
    for (size_t u = 0; u < byUniverse.size(); ++u)
        for (size_t k = 0; k < byUniverse[u].size(); ++k) {
            const auto& values = byUniverse[u][k]->values;
            std::copy_n(values.begin(), std::min<size_t>(values.size(), 512),
                        out[k].begin() + long(u * 512));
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

constexpr double kTickMs = 40;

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

// Whether live tick `k` agrees with the card within one 40 ms step of its time: the tick was
// taken at some moment from the card's tick k to tick k + 1, late or early by up to a step.
// The first channel that does not.
bool agrees(const NsaShowDecoder::Scene& scene, const PlayedSteps::Between& card,
            const std::vector<uint8_t>& tick, const std::vector<bool>& owned, long k, int base,
            int tolerance, std::string* why) {
    for (size_t c = 0; c < card.channels(); ++c) {
        const long live = long(scene.firstChannel) + long(c) - base;
        if (!owned.empty() && (live < 0 || size_t(live) >= owned.size() || !owned[size_t(live)]))
            continue;
        const int seen = live >= 0 && size_t(live) < tick.size() ? tick[size_t(live)] : 0;
        int lo = 255, hi = 0;
        for (long j = k - 1; j <= k + 1; ++j)
            lo = std::min(lo, card.lowest(j, c)), hi = std::max(hi, card.highest(j, c));
        if (seen >= lo - tolerance && seen <= hi + tolerance) continue;
        if (why)
            *why =
                std::string("at ")
                    .append(std::to_string(long(double(k) * kTickMs)))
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
        if (agrees(scene, card, live[k], owned, long(k - size_t(offset)), base, tolerance, &why))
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
