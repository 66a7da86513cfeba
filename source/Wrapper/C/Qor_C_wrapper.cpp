#include "Wrapper/C/Qor_C_wrapper.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "ObjectModel/Qor_Qorstack.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

std::atomic<Qor_HandleManager*> cWrapperHandleManger{nullptr};

namespace {
// Serialises starts, finalizations and the copies bridges take of the current table.
std::mutex& lifeMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
// Owns the current table; bridges keep weak references to it. Never destroyed: the
// library's threads and the DMX clock call in while the process ends, and objects the
// callers still hold stay reachable through it.
std::shared_ptr<Qor_HandleManager>& tableOwner() {
    static auto* owner = new std::shared_ptr<Qor_HandleManager>();
    return *owner;
}
// Tables replaced by a second start: they keep listening, as they did. A finalized table a
// call still used past the wait stays here too.
std::vector<std::shared_ptr<Qor_HandleManager>>& replacedTables() {
    static auto* tables = new std::vector<std::shared_ptr<Qor_HandleManager>>();
    return *tables;
}
std::atomic<Qor_CWrapper::HandleMakingHook> handleMakingHook{nullptr};
}  // namespace

namespace Qor_CWrapper {

std::weak_ptr<Qor_HandleManager> currentTable() {
    std::lock_guard<std::mutex> locker(lifeMutex());
    return tableOwner();
}

void setHandleMakingHook(HandleMakingHook hook) { handleMakingHook = hook; }

// The handle `make` registers in the current table; none, error 68, without one or once it
// is being finalized.
template <typename Make>
uint64_t makeHandle(Make make) {
    TableUse table;
    if (!table) {
        raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
        return Qor_HandleManager::NoHandle;
    }
    if (HandleMakingHook hook = handleMakingHook.load()) hook();
    const uint64_t handle = make(*table.get());
    if (handle == Qor_HandleManager::NoHandle && table->isClosed())
        raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
    return handle;
}

uint64_t handleFor(Qor_ApiObject* object, bool temporary) {
    if (!object) return Qor_HandleManager::NoHandle;
    return makeHandle(
        [&](Qor_HandleManager& table) { return table.getHandleFor(object, temporary); });
}

uint64_t handleFor(Qor_Interface* interface, Qor_ApiObject* owner) {
    if (!interface) return Qor_HandleManager::NoHandle;
    return makeHandle(
        [&](Qor_HandleManager& table) { return table.getHandleFor(interface, owner); });
}

uint64_t ownedHandleFor(Qor_ApiObject* object, Qor_ApiObject* owner) {
    if (!object) return Qor_HandleManager::NoHandle;
    if (!owner) return handleFor(object);
    return makeHandle([&](Qor_HandleManager& table) { return table.getHandleFor(object, owner); });
}

Qor_Qorstack* library() {
    Qor_Qorstack* stack = libQRV();
    if (!stack) raise(Qor_Error_System_OutOfMemory, std::string(), __LINE__);
    return stack;
}

char* newText(const std::string& text) {
    auto* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (!buffer) {
        raise(Qor_Error_System_OutOfMemory, std::string(), __LINE__);
        return nullptr;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

}  // namespace Qor_CWrapper

extern "C" {

uint8_t Qor_initCWrapper(void) {
    std::shared_ptr<Qor_HandleManager> table(new (std::nothrow) Qor_HandleManager());
    if (!table) {
        Qor_CWrapper::raise(Qor_Error_System_OutOfMemory, std::string(), __LINE__);
        return 0;
    }
    std::lock_guard<std::mutex> locker(lifeMutex());
    std::shared_ptr<Qor_HandleManager>& owner = tableOwner();
    if (owner) replacedTables().push_back(std::move(owner));
    owner = std::move(table);
    cWrapperHandleManger.store(owner.get());
    return 1;
}

void Qor_finalizeCWrapper(void) {
    std::shared_ptr<Qor_HandleManager> table;
    {
        std::lock_guard<std::mutex> locker(lifeMutex());
        table = std::move(tableOwner());
        tableOwner().reset();
        // Closed before it is cleared: a call that read it makes no handle from then on, so
        // none reports one the table then takes with it. The close waits for nothing: a
        // registration under way may wait on a listener, which must not wait on this lock.
        if (table) table->close();
        cWrapperHandleManger.store(nullptr);
    }
    if (!table) return;
    // A call that read the table ends its use before the table goes; one still in it past
    // the wait leaves the table alive.
    table->waitForRegistrations();
    if (!Qor_HandleManager::waitForUses(Qor_HandleManager::getReleaseWaitTimeOut())) {
        std::lock_guard<std::mutex> locker(lifeMutex());
        replacedTables().push_back(std::move(table));
        return;
    }
    // A bridge inside an event keeps the table until that event returns.
    table.reset();
}

int32_t Qor_getCWrapperVersion(void) { return QOR_C_WRAPPER_VERSION; }

void Qor_dereferenceHandle(uint64_t handle) {
    Qor_CWrapper::TableUse table;
    if (table && table->isValidHandle(handle)) table->deleteTemporaryObject(handle);
}

// Every returned buffer is wiped before it goes back: some held a password.
void Qor_releaseCharBuffer(char* buffer) { DeleteCharPointer(buffer); }

void DeleteCharPointer(void* pointer) {
    if (!pointer) return;
    explicit_bzero(pointer, malloc_usable_size(pointer));
    std::free(pointer);
}

void Qor_test(void) { libQRV()->test(); }

}  // extern "C"
