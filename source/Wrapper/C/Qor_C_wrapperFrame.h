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

class Qor_Qorstack;

// Null before Qor_initCWrapper and after Qor_finalizeCWrapper.
extern Qor_HandleManager* cWrapperHandleManger;

namespace Qor_CWrapper {

inline constexpr const char* kSourcePath = "source/Wrapper/C/Qor_C_wrapper";

// The current table for a bridge to keep: its events end with the table.
std::weak_ptr<Qor_HandleManager> currentTable();

inline void raise(Qor_ErrorCode code, const std::string& message, uint32_t line) {
    Qor_Object::setErrorD(code, message, true, kSourcePath, line);
}

// lockDevice: for the calls listed in Qor_C_wrapperDeviceLock.h (Qor_HandleManager).
template <typename T>
Qor_HandleManager::Pin<T> object(uint64_t handle, bool lockDevice = false) {
    Qor_HandleManager* table = cWrapperHandleManger;
    return table ? table->pinObject<T>(handle, lockDevice) : Qor_HandleManager::Pin<T>();
}

template <typename T>
Qor_HandleManager::Pin<T> interface(uint64_t handle, bool lockDevice = false) {
    Qor_HandleManager* table = cWrapperHandleManger;
    return table ? table->pinInterface<T>(handle, lockDevice) : Qor_HandleManager::Pin<T>();
}

// For a family whose library class is not built yet: the interface registered as `type`.
inline Qor_HandleManager::Pin<Qor_Interface> interfaceOfType(uint64_t handle,
                                                             Qor_InterfaceType type,
                                                             bool lockDevice = false) {
    auto pin = interface<Qor_Interface>(handle, lockDevice);
    if (pin && pin->getInterfaceType() != type) return {};
    return pin;
}

// The handle of an object the library keeps (temporary: made for the caller).
uint64_t handleFor(Qor_ApiObject* object, bool temporary = false);
uint64_t handleFor(Qor_Interface* interface, Qor_ApiObject* owner);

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
