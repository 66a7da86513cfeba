/* A C11 program that drives the library through the exported header alone. */
#include <stdio.h>
#include <string.h>

#include "Qor_C_wrapper.h"
#include "Qor_C_wrapperDmxBatch.h"

/* A C program lays these records out from the header when it is compiled. A changed size or offset
   would no longer match programs already built, so it stops the build here. */
_Static_assert(sizeof(Qor_C_CallBackEnumerate) == 32, "enumeration record");
_Static_assert(sizeof(Qor_C_CallBackHotPlug) == 32, "hot-plug record");
_Static_assert(sizeof(Qor_C_DeviceStateChange) == 16, "device-state record");
_Static_assert(sizeof(Qor_C_CallBackOnProgress) == 24, "progress record");
_Static_assert(sizeof(Qor_C_ConfigurationChangedListener) == 16, "configuration record");
_Static_assert(sizeof(Qor_C_SoftwareProfile) == 48, "software profile record");
_Static_assert(offsetof(Qor_C_CallBackHotPlug, onDeviceLeft) == 16, "hot-plug layout");

/* Each end of an enumeration adds the weight behind the user pointer. The program starts no
   enumeration, so main expects the sum to stay 0. */
static int ends = 0;

static void onEnd(void* user, int32_t error) {
    (void)error;
    ends += *(int*)user;
}

int main(void) {
    /* The version is already 2 before the wrapper is started, and starting it must not change
       that. */
    if (Qor_getCWrapperVersion() != 2) return 1;
    if (Qor_initCWrapper() != 1 || Qor_getCWrapperVersion() != 2) return 2;
    int weight = 1;
    Qor_C_CallBackEnumerate record;
    /* Callbacks the program does not set stay null. */
    memset(&record, 0, sizeof record);
    record.OnEndEnumerate = onEnd;
    Qor_addCallBackEnumerate(&weight, &record);
    /* Adding the record writes its handle into _cbind. */
    if (record._cbind != 2) return 3;
    printf("first handle %llu\n", (unsigned long long)record._cbind);

    /* The handle is valid but belongs to a callback record, not a device, so it is refused like an
       unknown one. */
    if (Qor_Device_open(record._cbind) != 0 || Qor_getLastError() != 68) return 4;
    char* description = Qor_getLastErrorDescription();
    if (!description || strncmp(description, "[MVTR] Invalid handle", 21) != 0) return 5;
    Qor_releaseCharBuffer(description);

    char* version = Qor_getVersionName();
    if (!version) return 6;
    printf("version %s\n", version);
    Qor_releaseCharBuffer(version);

    /* A whole frame in one call, and a batch whose universe does not exist. */
    uint64_t frame = Qor_DmxSecuredBuffer_init(512);
    uint8_t values[512];
    for (int c = 0; c < 512; ++c) values[c] = (uint8_t)(c * 3);
    Qor_DmxSecuredBuffer_setValues(frame, 0, values, 512);
    /* 511 * 3 is 1533, which leaves 253 in a byte. */
    if (Qor_DmxSecuredBuffer_getValue(frame, 511) != (uint8_t)(511 * 3)) return 8;
    uint64_t nowhere = QOR_NO_HANDLE;
    if (Qor_DmxUniverse_sendDmxBatch(&nowhere, &frame, 1) != 0 || Qor_getLastError() != 68)
        return 9;
    Qor_dereferenceHandle(frame);

    /* Taken off while record and weight still exist, since the library was given their addresses. */
    Qor_removeCallBackEnumerate(&record);
    Qor_finalizeCWrapper();
    Qor_destroyInstance();
    return ends == 0 ? 0 : 7;
}
