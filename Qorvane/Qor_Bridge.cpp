#include "Qorvane/Qor_Bridge.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace Qorvane {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::weak_ptr<Qor_Bridge>> live;
};

// Tokens start far from small numbers a caller might pass by mistake.
std::atomic<uintptr_t> nextToken{0x51000};

// Kept for the process's whole life: library threads may call in while it ends.
Registry& registry() {
    static auto* instance = new Registry();
    return *instance;
}

}  // namespace

Qor_Bridge::Qor_Bridge() : _token(nextToken.fetch_add(1)) {}

Qor_Bridge::~Qor_Bridge() {
    Registry& list = registry();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.live.erase(_token);
}

void Qor_Bridge::pPublish(const std::shared_ptr<Qor_Bridge>& bridge) {
    Registry& list = registry();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.live[bridge->_token] = bridge;
}

std::shared_ptr<Qor_Bridge> Qor_Bridge::pPin(void* user) {
    if (!user) return nullptr;
    Registry& list = registry();
    std::lock_guard<std::mutex> lock(list.mutex);
    auto entry = list.live.find(reinterpret_cast<uintptr_t>(user));
    return entry == list.live.end() ? nullptr : entry->second.lock();
}

}  // namespace Qorvane
