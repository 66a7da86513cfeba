#include "Production/Producers/Qor_Parvo8CProducer.h"

bool Qor_Parvo8CProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 1);
    return run.loopBack(L"Test DMX... 1->2 ?", 0);
}

// Nothing to do before shipping.
bool Qor_Parvo8CProducer::postProductionAction(Qor_Device*) { return true; }
