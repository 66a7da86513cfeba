#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Qorvane/Qor_Interface.h"
#include "Qorvane/Qor_Types.h"

namespace Qorvane {

// Which wrapper class an interface type gets. Each wrapper class registers its maker in its
// own source file with a Registration at namespace scope, so the table is complete once
// the library is loaded and no list of classes is kept here:
//
//     const Qor_InterfaceFactory::Registration registration{
//         Qor_InterfaceType::DmxIo,
//         [](uint64_t handle) { return std::make_shared<Qor_DmxIoInterface>(handle); }};
class Qor_InterfaceFactory {
public:
    using Maker = std::function<std::shared_ptr<Qor_Interface>(uint64_t handle)>;

    struct Registration {
        Registration(Qor_InterfaceType type, Maker maker) { add(type, std::move(maker)); }
    };

    // A later maker for the same type replaces the earlier one.
    static void add(Qor_InterfaceType type, Maker maker);
    static bool has(Qor_InterfaceType type);
    // The wrapper for a handle of that type, or null for a type without a class.
    static std::shared_ptr<Qor_Interface> make(Qor_InterfaceType type, uint64_t handle);
};

}  // namespace Qorvane
