#include "Production/Producers/Qor_Parvo9SProducer.h"

bool Qor_Parvo9SProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 2);
    return run.framedColours() && run.buttons(3);
}

bool Qor_Parvo9SProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 1);
    return run.reportedOpen() && run.demoShow();
}
