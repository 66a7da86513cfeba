#pragma once

#include <cstdint>
#include <string>

#include "Qorvane/Qor_Types.h"

namespace Qorvane {

// Base of the app-facing interface wrappers: one library interface handle. A derived class
// reports its own type number without a library call; that number keys the per-device
// interface cache of Qor_Device. Made through Qor_InterfaceFactory.
class Qor_Interface {
public:
    explicit Qor_Interface(uint64_t handle) : handle(handle) {}
    virtual ~Qor_Interface() = default;
    Qor_Interface(const Qor_Interface&) = delete;
    Qor_Interface& operator=(const Qor_Interface&) = delete;

    virtual Qor_InterfaceType getInterfaceType() const { return Qor_InterfaceType::NotSet; }
    virtual std::string getInterfaceName() const { return std::string(); }
    uint64_t getHandle() const { return handle; }

    const uint64_t handle;
};

}  // namespace Qorvane
