// The producers' demo show into a device of new stand-alone shows.
#include "Production/PostSteps/Qor_ProducerDemoShow.h"
#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"

bool Qor_OrbDeviceProducer::postProductionWriteNsaShow(Qor_Device* device, int32_t demoShowId) {
    return Qor_ProducerWriteDemoShow<Qor_NsaInterface, Qor_NsaShow>(
        *this, device, Qor_InterfaceType_Nsa, demoShowId);
}
