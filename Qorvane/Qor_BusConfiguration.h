#pragma once

#include <cstdint>

namespace Qorvane {

// A bus's configuration object, owned by the library (part of the bus): only its handle,
// which is all ones when the bus has none. Releasing the object frees nothing.
class Qor_BusConfiguration {
public:
    explicit Qor_BusConfiguration(uint64_t handle) : handle(handle) {}
    virtual ~Qor_BusConfiguration() = default;
    Qor_BusConfiguration(const Qor_BusConfiguration&) = delete;
    Qor_BusConfiguration& operator=(const Qor_BusConfiguration&) = delete;

    uint64_t handle;
};

}  // namespace Qorvane
