/* A factory production tool written in C. With the standard profile the producer functions
 * answer 31; with the production profile they act: a producer of the GrendleW1 (type 67) is
 * made and given back. */
#include <stdio.h>

#include "Qor_C_wrapper.h"

static int fail(const char* what) {
    fprintf(stderr, "%s: error %d\n", what, (int)Qor_getLastError());
    return 1;
}

int main(void) {
    if (!Qor_initCWrapper()) return fail("init");
    Qor_setSoftware(5, "C application");
    if (Qor_OrbDeviceProducer_logout() != 0 || Qor_getLastError() != 31)
        return fail("application logout");
    if (Qor_OrbDeviceProducer_getProducerForDeviceTypeId(67) != QOR_NO_HANDLE ||
        Qor_getLastError() != 31)
        return fail("application producer");
    printf("application refused %d\n", (int)Qor_getLastError());
    /* The software is set once per library object: a new one takes the tool's profile. */
    Qor_destroyInstance();

    Qor_C_SoftwareProfile profile = {0};
    Qor_setSoftwareAndProductionProfile(NULL, 5, "C production tool", profile);
    if (Qor_OrbDeviceProducer_logout() != 1) return fail("production logout");
    const uint64_t producer = Qor_OrbDeviceProducer_getProducerForDeviceTypeId(67);
    if (producer == QOR_NO_HANDLE) return fail("production producer");
    if (Qor_OrbDeviceProducer_destroyed(producer) != 1) return fail("producer returned");
    printf("production tool acts\n");
    Qor_finalizeCWrapper();
    Qor_destroyInstance();
    return 0;
}
