/* A C11 program built against the installed hardware library alone: its exported header and
 * its shared library, found through pkg-config or the CMake package. */
#include <stdio.h>
#include <string.h>

#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperDmxBatch.h"

int main(void) {
    if (Qor_initCWrapper() != 1 || Qor_getCWrapperVersion() != QOR_C_WRAPPER_VERSION) return 1;
    char* version = Qor_getVersionName();
    if (!version || !*version) return 2;
    printf("c client: library version %s\n", version);
    Qor_releaseCharBuffer(version);
    /* A frame set and read back through handles. */
    uint64_t frame = Qor_DmxSecuredBuffer_init(512);
    if (frame == QOR_NO_HANDLE) return 3;
    uint8_t values[512];
    for (int c = 0; c < 512; ++c) values[c] = (uint8_t)(c * 7);
    Qor_DmxSecuredBuffer_setValues(frame, 0, values, 512);
    if (Qor_DmxSecuredBuffer_getValue(frame, 300) != (uint8_t)(300 * 7)) return 4;
    Qor_dereferenceHandle(frame);
    /* A handle that names nothing fails with the library's error, not a crash. */
    if (Qor_Device_open(QOR_NO_HANDLE) != 0 || Qor_getLastError() == 0) return 5;
    Qor_finalizeCWrapper();
    Qor_destroyInstance();
    printf("c client: ok\n");
    return 0;
}
