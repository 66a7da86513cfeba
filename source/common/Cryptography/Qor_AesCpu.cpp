#include "Qor_AesCpu.h"

namespace Qor_AesCpu {

bool available() {
#if defined(__x86_64__) || defined(__i386__)
    // Without the instructions nettle's own portable code is no faster than ours.
    static const bool hasAes = __builtin_cpu_supports("aes");
    return hasAes;
#else
    return false;
#endif
}

}  // namespace Qor_AesCpu
