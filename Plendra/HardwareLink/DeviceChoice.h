#pragma once

#include <memory>

namespace Qorvane {
class Qor_Device;
}

namespace Plendra {

// The device the user chose in the side menu: the one shows are written into and whose clock
// the calendar reads. The hardware link answers it; tests give their own.
class DeviceChoice {
public:
    virtual std::shared_ptr<Qorvane::Qor_Device> currentDevice() const = 0;

protected:
    ~DeviceChoice() = default;
};

}  // namespace Plendra
