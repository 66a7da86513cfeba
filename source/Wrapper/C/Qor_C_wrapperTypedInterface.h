#pragma once

// An interface handle resolved only as the interface type it was registered for: one device
// object may be several interfaces at once (clock and firmware, say), and its handle for one
// must not reach the other.

#include <cstdint>

#include "Qor_Interface.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace Qor_CWrapper {

constexpr uint32_t typeBit(Qor_InterfaceType type) { return uint32_t(1) << type; }

template <typename T>
struct TypedInterface {
    Qor_HandleManager::Pin<Qor_Interface> pin;
    T* pointer = nullptr;
    explicit operator bool() const { return pointer != nullptr; }
    T* operator->() const { return pointer; }
    T* get() const { return pointer; }
};

// `types`: the typeBit of every registered type accepted.
template <typename T>
TypedInterface<T> typedInterface(uint64_t handle, uint32_t types) {
    TypedInterface<T> result{interface<Qor_Interface>(handle)};
    const int type = result.pin ? static_cast<int>(result.pin->getInterfaceType()) : -1;
    if (type >= 0 && type < 32 && (types & typeBit(static_cast<Qor_InterfaceType>(type))))
        result.pointer = dynamic_cast<T*>(result.pin.get());
    return result;
}

}  // namespace Qor_CWrapper

#define QOR_CW_TYPED(var, Type, types, handle, ...) \
    QOR_CW_RESOLVE(var, Qor_CWrapper::typedInterface<Type>(handle, types), __VA_ARGS__)
