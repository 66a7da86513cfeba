#include "Qorvane/Qor_InterfaceFactory.h"

#include <map>
#include <mutex>

namespace Qorvane {
namespace {

struct Table {
    std::mutex mutex;
    std::map<Qor_InterfaceType, Qor_InterfaceFactory::Maker> makers;
};

// Made on first use: registrations run while the library's static objects start.
Table& table() {
    static auto* instance = new Table();
    return *instance;
}

}  // namespace

void Qor_InterfaceFactory::add(Qor_InterfaceType type, Maker maker) {
    Table& makers = table();
    std::lock_guard<std::mutex> lock(makers.mutex);
    if (maker) {
        makers.makers[type] = std::move(maker);
    } else {
        makers.makers.erase(type);
    }
}

bool Qor_InterfaceFactory::has(Qor_InterfaceType type) {
    Table& makers = table();
    std::lock_guard<std::mutex> lock(makers.mutex);
    return makers.makers.count(type) != 0;
}

std::shared_ptr<Qor_Interface> Qor_InterfaceFactory::make(Qor_InterfaceType type, uint64_t handle) {
    Maker maker;
    {
        Table& makers = table();
        std::lock_guard<std::mutex> lock(makers.mutex);
        auto entry = makers.makers.find(type);
        if (entry == makers.makers.end()) return nullptr;
        maker = entry->second;
    }
    return maker(handle);
}

}  // namespace Qorvane
