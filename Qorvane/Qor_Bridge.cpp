#include "Qorvane/Qor_Bridge.h"

#include <mutex>
#include <unordered_map>

namespace Qorvane {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, std::weak_ptr<Qor_Bridge>> live;
};

// Kept for the process's whole life: library threads may call in while it ends.
Registry& registry() {
    static auto* instance = new Registry();
    return *instance;
}

}  // namespace

Qor_Bridge::~Qor_Bridge() {
    Registry& list = registry();
    std::lock_guard<std::mutex> lock(list.mutex);
    auto entry = list.live.find(this);
    // A newer bridge at the same address has replaced the entry already when it expired.
    if (entry != list.live.end() && entry->second.expired()) list.live.erase(entry);
}

void Qor_Bridge::pPublish(const std::shared_ptr<Qor_Bridge>& bridge) {
    Registry& list = registry();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.live[bridge.get()] = bridge;
}

std::shared_ptr<Qor_Bridge> Qor_Bridge::pPin(void* user) {
    if (!user) return nullptr;
    Registry& list = registry();
    std::lock_guard<std::mutex> lock(list.mutex);
    auto entry = list.live.find(user);
    return entry == list.live.end() ? nullptr : entry->second.lock();
}

}  // namespace Qorvane
