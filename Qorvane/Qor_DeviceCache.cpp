#include "Qorvane/Qor_DeviceCache.h"

#include <mutex>

#include "Qorvane/Qor_Device.h"

namespace Qorvane {
namespace {

struct Cache {
    std::mutex mutex;
    std::vector<std::shared_ptr<Qor_Device>> wrappers;
};

// Kept for the process's whole life: library threads may look devices up while it ends.
Cache& cache() {
    static auto* instance = new Cache();
    return *instance;
}

}  // namespace

std::shared_ptr<Qor_Device> Qor_DeviceCache::deviceWrapperForHandle(uint64_t handle) {
    Cache& devices = cache();
    std::lock_guard<std::mutex> lock(devices.mutex);
    for (const auto& wrapper : devices.wrappers)
        if (wrapper->getHandle() == handle) return wrapper;
    devices.wrappers.push_back(std::make_shared<Qor_Device>(handle));
    return devices.wrappers.back();
}

std::vector<std::shared_ptr<Qor_Device>> Qor_DeviceCache::takeAll() {
    Cache& devices = cache();
    std::lock_guard<std::mutex> lock(devices.mutex);
    std::vector<std::shared_ptr<Qor_Device>> all;
    all.swap(devices.wrappers);
    return all;
}

size_t Qor_DeviceCache::size() {
    Cache& devices = cache();
    std::lock_guard<std::mutex> lock(devices.mutex);
    return devices.wrappers.size();
}

}  // namespace Qorvane
