#pragma once

// The check that a written scene is the played one: the 40 ms steps a scene's show file holds
// against the frames a device took while the scene played from its start, one frame a step.
// Header-only, for test programs and the tour alike.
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

}  // namespace PlayedSteps
