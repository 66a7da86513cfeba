#pragma once

#include <cstdint>
#include <string>

namespace Qorvane {

// A value with a name, held by the library for this object: handed back when released.
class Qor_NamedVariant {
public:
    // Adopts a handle the library made for the caller.
    struct NewHandle {
        uint64_t handle;
    };

    Qor_NamedVariant() = default;
    explicit Qor_NamedVariant(NewHandle adopted) : handle(adopted.handle) {}
    ~Qor_NamedVariant();
    Qor_NamedVariant(const Qor_NamedVariant&) = delete;
    Qor_NamedVariant& operator=(const Qor_NamedVariant&) = delete;

    std::string getNamed() const;
    uint64_t getHandle() const { return handle; }

private:
    uint64_t handle = 0;
};

}  // namespace Qorvane
