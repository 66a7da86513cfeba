// The demo show into a computed stand-alone device.
#include "Production/PostSteps/Qor_ProducerDemoShow.h"
#include "StandAlone/Qor_CsaShow.h"

bool Qor_OrbDeviceProducer::postProductionWriteShow(Qor_Device* device, int32_t demoShowId) {
    return Qor_ProducerWriteDemoShow<Qor_DmxComputedStandAloneInterface, Qor_CsaShow>(
        *this, device, Qor_InterfaceType_DmxComputedStandAlone, demoShowId);
}
