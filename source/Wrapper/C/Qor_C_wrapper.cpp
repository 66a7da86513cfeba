#include "Wrapper/C/Qor_C_wrapper.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "ObjectModel/Qor_Qorstack.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

Qor_HandleManager* cWrapperHandleManger = nullptr;

namespace {
// Owns the current table; bridges keep weak references to it. Never destroyed: the
// library's threads and the DMX clock call in while the process ends, and objects the
// callers still hold stay reachable through it.
std::shared_ptr<Qor_HandleManager>& tableOwner() {
    static auto* owner = new std::shared_ptr<Qor_HandleManager>();
    return *owner;
}
// Tables replaced by a second start: they keep listening, as they did.
std::vector<std::shared_ptr<Qor_HandleManager>>& replacedTables() {
    static auto* tables = new std::vector<std::shared_ptr<Qor_HandleManager>>();
    return *tables;
}
}  // namespace

namespace Qor_CWrapper {

std::weak_ptr<Qor_HandleManager> currentTable() { return tableOwner(); }

uint64_t handleFor(Qor_ApiObject* object, bool temporary) {
    Qor_HandleManager* table = cWrapperHandleManger;
    if (!object) return Qor_HandleManager::NoHandle;
    if (!table) {
        raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
        return Qor_HandleManager::NoHandle;
    }
    return table->getHandleFor(object, temporary);
}

uint64_t handleFor(Qor_Interface* interface, Qor_ApiObject* owner) {
    Qor_HandleManager* table = cWrapperHandleManger;
    if (!interface) return Qor_HandleManager::NoHandle;
    if (!table) {
        raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
        return Qor_HandleManager::NoHandle;
    }
    return table->getHandleFor(interface, owner);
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
    std::shared_ptr<Qor_HandleManager>& owner = tableOwner();
    if (owner) replacedTables().push_back(std::move(owner));
    owner = std::move(table);
    cWrapperHandleManger = owner.get();
    return 1;
}

void Qor_finalizeCWrapper(void) {
    cWrapperHandleManger = nullptr;
    // A bridge inside an event keeps the table until that event returns.
    tableOwner().reset();
}

int32_t Qor_getCWrapperVersion(void) { return QOR_C_WRAPPER_VERSION; }

void Qor_dereferenceHandle(uint64_t handle) {
    Qor_HandleManager* table = cWrapperHandleManger;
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
