#include "Wrapper/C/Qor_CBind_Bridge.h"

#include <mutex>
#include <unordered_set>

#include "ObjectModel/Qor_Device.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {
std::mutex& portsMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
// The ports the library may still call, reachable while it holds them: a port
// never removed stays until the process ends.
std::unordered_set<Qor_Listener*>& ports() {
    static auto* set = new std::unordered_set<Qor_Listener*>();
    return *set;
}
}  // namespace

Qor_CBind_Bridge::Qor_CBind_Bridge(void* user)
    : _user(user), _table(Qor_CWrapper::currentTable()) {}

uint64_t Qor_CBind_Bridge::deviceHandle(const Qor_Device* device) const {
    std::shared_ptr<Qor_HandleManager> table = _table.lock();
    if (!table || !device) return Qor_HandleManager::NoHandle;
    return table->getHandleFor(const_cast<Qor_Device*>(device), false);
}

void Qor_CBind_Bridge::keepPort(Qor_Listener* port) {
    std::lock_guard<std::mutex> locker(portsMutex());
    ports().insert(port);
}

void Qor_CBind_Bridge::releasePort(Qor_Listener* port) {
    {
        std::lock_guard<std::mutex> locker(portsMutex());
        ports().erase(port);
    }
    delete port;
}

void Qor_CBind_Bridge::pNoTable(uint64_t* cbind) {
    if (cbind) *cbind = Qor_HandleManager::NoHandle;
    Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
}
