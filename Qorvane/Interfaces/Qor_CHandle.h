#pragma once

#include <cstdint>

namespace Qorvane {

// Handles the library made for the caller go back through one door.
class Qor_CHandle {
public:
    // Hands the handle back; 0 and the all-ones handle name nothing and are skipped.
    static void release(uint64_t handle);
};

}  // namespace Qorvane
