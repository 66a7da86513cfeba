#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Qorvane {

class Qor_Device;

// Progress of a stand-alone show written into or read from a device, called on the
// library thread that emits it: for a write, the thread inside writeShow().
class CallBackOnProgress {
public:
    virtual ~CallBackOnProgress() = default;
    virtual void OnStandAloneWritingProgress(const std::shared_ptr<Qor_Device>& device,
                                             uint32_t step, uint32_t stepCount,
                                             const std::string& message) = 0;
    virtual void OnStandAloneReadingProgress(const std::shared_ptr<Qor_Device>& device,
                                             uint32_t step, uint32_t stepCount,
                                             const std::string& message) = 0;
};

}  // namespace Qorvane
