#include "Qorvane/Interfaces/Qor_CHandle.h"

#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

void Qor_CHandle::release(uint64_t handle) {
    if (handle != 0 && handle != QOR_NO_HANDLE) Qor_dereferenceHandle(handle);
}

}  // namespace Qorvane
