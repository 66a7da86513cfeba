#pragma once

// The check that a written scene is the played one: the 40 ms steps a scene's show file holds
// against the frames a device took while the scene played from its start, one frame a step.
// Header-only, for test programs and the tour alike.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace PlayedSteps {

using Values = std::vector<uint8_t>;

struct Comparison {
    bool equal = false;
    int shift = 0;           // frame k + shift matched step k
    std::string difference;  // at the best shift, when not equal
};

// Step k's channel c (show channel firstChannel + c) against frame k + shift's channel
// firstChannel + c, for the one shift in −1, 0, 1 that matches everywhere: a live run
// may start one frame before or after the written one. Values within `tolerance` agree.
// Steps without a frame at the shift are not compared, but at most one at either end.
inline Comparison compare(const std::vector<Values>& steps, const std::vector<Values>& frames,
                          size_t firstChannel = 0, int tolerance = 1) {
    Comparison best;
    size_t bestAgreeing = 0;
    for (int shift : {0, -1, 1}) {
        size_t agreeing = 0, compared = 0;
        std::string difference;
        for (size_t k = 0; k < steps.size() && difference.empty(); ++k) {
            const long long at = static_cast<long long>(k) + shift;
            if (at < 0 || at >= static_cast<long long>(frames.size())) continue;
            ++compared;
            const Values& frame = frames[size_t(at)];
            for (size_t c = 0; c < steps[k].size(); ++c) {
                const size_t channel = firstChannel + c;
                const int live = channel < frame.size() ? frame[channel] : -1;
                if (std::abs(live - int(steps[k][c])) <= tolerance) continue;
                difference = "step " + std::to_string(k) + " channel " + std::to_string(channel) +
                             ": written " + std::to_string(steps[k][c]) + ", played " +
                             std::to_string(live) + " (frame " + std::to_string(at) + ")";
                break;
            }
            if (difference.empty()) ++agreeing;
        }
        if (difference.empty() && compared + 1 >= steps.size() && !steps.empty())
            return {true, shift, {}};
        if (steps.empty() && frames.empty()) return {true, 0, {}};
        const std::string why = difference.empty() ? "too few frames" : difference;
        if (best.difference.empty() || agreeing > bestAgreeing) {
            best = {false, shift, why + (best.difference.empty() ? "" : "; " + best.difference)};
            bestAgreeing = agreeing;
        } else {
            best.difference += "; " + why;
        }
    }
    return best;
}

// What a frame taken once a step, but not at the steps' own times, may hold: between step k's
// time and step k + 1's the effect runs from one step's value to the next, and at a peak or a
// trough it goes beyond both, as far as the lines through the steps on either side meet.
class Between {
public:
    // `looping`: after the last step comes the first again.
    explicit Between(const std::vector<Values>& steps, bool looping = true)
        : m_count(steps.size()), m_width(steps.empty() ? 0 : steps[0].size()) {
        m_lo.resize(m_count * m_width);
        m_hi.resize(m_count * m_width);
        const auto at = [&](long k, size_t c) -> double {
            const long n = long(m_count);
            k = looping ? ((k % n) + n) % n : std::clamp(k, 0L, n - 1);
            return c < steps[size_t(k)].size() ? steps[size_t(k)][c] : 0;
        };
        for (size_t k = 0; k < m_count; ++k)
            for (size_t c = 0; c < m_width; ++c) {
                const long i = long(k);
                const double a = at(i, c), b = at(i + 1, c);
                // Each side's slope over one step, pointing into the interval.
                const double left = a - at(i - 1, c), right = b - at(i + 2, c);
                double lo = std::min(a, b), hi = std::max(a, b);
                if ((left > 0 && right > 0) || (left < 0 && right < 0)) {
                    const double x = std::clamp((b - a + right) / (left + right), 0.0, 1.0);
                    const double meet = a + left * x;
                    lo = std::min(lo, meet), hi = std::max(hi, meet);
                }
                m_lo[k * m_width + c] = uint8_t(std::clamp(lo, 0.0, 255.0));
                m_hi[k * m_width + c] = uint8_t(std::clamp(hi + 0.999, 0.0, 255.0));
            }
    }

    size_t steps() const { return m_count; }
    size_t channels() const { return m_width; }
    // The lowest and highest value of channel c from step k's time to step k + 1's (k taken
    // round the loop).
    int lowest(long k, size_t c) const { return m_count ? m_lo[index(k, c)] : 0; }
    int highest(long k, size_t c) const { return m_count ? m_hi[index(k, c)] : 0; }

private:
    size_t index(long k, size_t c) const {
        const long n = long(m_count);
        return size_t(((k % n) + n) % n) * m_width + c;
    }
    size_t m_count, m_width;
    std::vector<uint8_t> m_lo, m_hi;
};

}  // namespace PlayedSteps
