#pragma once

// What every exported function shares: the current handle table, the pinned
// look-ups, the error raised for a bad handle or pointer, and returned texts.

#include <cstdint>
#include <memory>
#include <string>

#include "ObjectModel/Qor_HandleManager.h"
#include "ObjectModel/Qor_InterfaceType.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_Object.h"
#include "Wrapper/C/Qor_C_wrapperDeviceLock.h"
#include "Wrapper/C/Qor_C_wrapperTableUse.h"

class Qor_Qorstack;

namespace Qor_CWrapper {

inline constexpr const char* kSourcePath = "source/Wrapper/C/Qor_C_wrapper";

// The current table for a bridge to keep: its events end with the table.
std::weak_ptr<Qor_HandleManager> currentTable();

inline void raise(Qor_ErrorCode code, const std::string& message, uint32_t line) {
    Qor_Object::setErrorD(code, message, true, kSourcePath, line);
}

// lockDevice: for the calls listed in Qor_C_wrapperDeviceLock.h (Qor_HandleManager).
// The device's mutex is waited for once the table is left.
template <typename T>
Qor_HandleManager::Pin<T> object(uint64_t handle, bool lockDevice = false) {
    auto pin = [handle] {
        TableUse table;
        return table ? table->pinObjectOnly<T>(handle) : Qor_HandleManager::Pin<T>();
    }();
    return lockDevice ? Qor_HandleManager::withDeviceLock(std::move(pin), handle) : std::move(pin);
}

template <typename T>
Qor_HandleManager::Pin<T> interface(uint64_t handle, bool lockDevice = false) {
    auto pin = [handle] {
        TableUse table;
        return table ? table->pinInterfaceOnly<T>(handle) : Qor_HandleManager::Pin<T>();
    }();
    return lockDevice ? Qor_HandleManager::withDeviceLock(std::move(pin), handle) : std::move(pin);
}

// For a family whose library class is not built yet: the interface registered as `type`.
inline Qor_HandleManager::Pin<Qor_Interface> interfaceOfType(uint64_t handle,
                                                             Qor_InterfaceType type,
                                                             bool lockDevice = false) {
    auto pin = interface<Qor_Interface>(handle, lockDevice);
    if (pin && pin->getInterfaceType() != type) return {};
    return pin;
}

// The handle of an object the library keeps (temporary: made for the caller). None, with
// error 68, without a table or once it is being finalized.
uint64_t handleFor(Qor_ApiObject* object, bool temporary = false);
uint64_t handleFor(Qor_Interface* interface, Qor_ApiObject* owner);
// An object that lives no longer than its owner; without an owner, its own handle.
uint64_t ownedHandleFor(Qor_ApiObject* object, Qor_ApiObject* owner);
// The temporary handle of an object made for the caller, who frees it through the handle:
// without one (no table, or one being finalized) the object is destroyed here, not leaked.
template <typename T>
uint64_t madeHandleFor(std::unique_ptr<T> made) {
    const uint64_t handle = handleFor(made.get(), true);
    if (handle != Qor_HandleManager::NoHandle) made.release();
    return handle;
}

// Called by handleFor once it has the table, before it registers: for tests that hold a
// handle's making while the interface is finalized. Null: none.
using HandleMakingHook = void (*)();
void setHandleMakingHook(HandleMakingHook hook);

// The library object; null only when it cannot be made (error 11).
Qor_Qorstack* library();

// A new malloc'd copy with its terminating zero; null when memory runs out (error 11).
char* newText(const std::string& text);

}  // namespace Qor_CWrapper

// Resolves `handle` as Type into `var`; otherwise error 68 and return of the rest.
#define QOR_CW_RESOLVE(var, pin, ...)                                               \
    auto var = pin;                                                                 \
    if (!var) {                                                                     \
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__); \
        return __VA_ARGS__;                                                         \
    }
// The device lock is the table's decision for the enclosing exported function.
#define QOR_CW_OBJECT(var, Type, handle, ...) \
    QOR_CW_RESOLVE(var, Qor_CWrapper::object<Type>(handle, QOR_CW_DEVICE_LOCK), __VA_ARGS__)
#define QOR_CW_INTERFACE(var, Type, handle, ...) \
    QOR_CW_RESOLVE(var, Qor_CWrapper::interface<Type>(handle, QOR_CW_DEVICE_LOCK), __VA_ARGS__)
#define QOR_CW_INTERFACE_OF(var, type, handle, ...)                                      \
    QOR_CW_RESOLVE(var, Qor_CWrapper::interfaceOfType(handle, type, QOR_CW_DEVICE_LOCK), \
                   __VA_ARGS__)
// A caller's pointer that must not be null: error 67 and return of the rest.
#define QOR_CW_POINTER(pointer, ...)                                                  \
    if (!(pointer)) {                                                                 \
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, std::string(), __LINE__); \
        return __VA_ARGS__;                                                           \
    }
#define QOR_CW_LIBRARY(var, ...)                 \
    Qor_Qorstack* var = Qor_CWrapper::library(); \
    if (!var) return __VA_ARGS__;
// A forward whose library class is not built yet.
#define QOR_CW_NOT_BUILT(...)                                                     \
    do {                                                                          \
        Qor_CWrapper::raise(Qor_Error_Qor_NotSupported, std::string(), __LINE__); \
        return __VA_ARGS__;                                                       \
    } while (0)
