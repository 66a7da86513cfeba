#include "Production/Producers/Qor_Belvo1AProducer.h"

bool Qor_Belvo1AProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 2);
    return run.framedColours() && run.buttons(65535);
}

bool Qor_Belvo1AProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 3);
    return run.open() && run.demoShow() && run.restart();
}
