/*
 * Drops a library handle and zeroes the caller's variable, so repeating it does nothing.
 */
#include "Qorvane/StandAlone/Qor_NsaPartRelease.h"

#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

bool releaseNsaPart(uint64_t& handle) {
    if (handle == 0) return false;
    Qor_dereferenceHandle(handle);
    handle = 0;
    return true;
}

}  // namespace Qorvane
