#pragma once

#include <cstdint>

namespace Qorvane {

// Destroys the library show part behind a handle once: the handle becomes 0, so a part
// listed twice, or deleted again, makes no second call. False when it held none.
bool releaseNsaPart(uint64_t& handle);

}  // namespace Qorvane
