#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Qorvane {

class Qor_NsaShow;

// One step of an NSA scene: a byte per show channel, a waiting and a fade time.
class Qor_NsaStep {
public:
    // One 40 ms DMX frame, no fade.
    static constexpr uint32_t defaultWaitingTime = 40;
    static constexpr uint32_t defaultFadeTime = 0;

    explicit Qor_NsaStep(const Qor_NsaShow& show);
    Qor_NsaStep(const Qor_NsaStep&) = delete;
    Qor_NsaStep& operator=(const Qor_NsaStep&) = delete;

    // One value per show channel; a shorter list leaves the other channels at 0,
    // a longer one is cut at the show's channel count. Times in milliseconds.
    void setValues(const std::vector<uint8_t>& values, uint32_t waitingTime, uint32_t fadeTime);
    void setValues(const std::vector<uint8_t>& values);
    void deleteStep();

    uint64_t getHandle() const { return _handle; }

private:
    uint64_t _handle = 0;
    std::shared_ptr<const uint32_t> _showChannelCount;
};

}  // namespace Qorvane
