#include "Production/Producers/Qor_Parvo9CProducer.h"

bool Qor_Parvo9CProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 1);
    return run.colours();
}

// Nothing to do before shipping.
bool Qor_Parvo9CProducer::postProductionAction(Qor_Device*) { return true; }
