#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Qorvane {

class Qor_Device;

// The process-wide device-wrapper cache: every device handle that reaches the module
// becomes the one wrapper cached for it. Safe from any thread; the enumeration of Qor
// empties it while library threads may be looking devices up.
class Qor_DeviceCache {
public:
    // The cached wrapper with that handle, else a new one, cached.
    static std::shared_ptr<Qor_Device> deviceWrapperForHandle(uint64_t handle);
    // Empties the cache and hands back what it held, in cache order.
    static std::vector<std::shared_ptr<Qor_Device>> takeAll();
    static size_t size();
};

}  // namespace Qorvane
