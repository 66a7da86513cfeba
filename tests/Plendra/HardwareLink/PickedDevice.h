#pragma once

#include <functional>
#include <memory>

#include "HardwareLink/DeviceChoice.h"

namespace Plendra::PlayWriteTest {

// The device a test chooses: what `pick` answers when asked, none without it.
struct PickedDevice final : DeviceChoice {
    std::function<std::shared_ptr<Qorvane::Qor_Device>()> pick;
    std::shared_ptr<Qorvane::Qor_Device> currentDevice() const override {
        return pick ? pick() : nullptr;
    }
};

}  // namespace Plendra::PlayWriteTest
