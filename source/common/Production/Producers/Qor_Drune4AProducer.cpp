#include "Production/Producers/Qor_Drune4AProducer.h"

bool Qor_Drune4AProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 3);
    return run.framedColours() && run.standAlone() && run.buttons(65535);
}

bool Qor_Drune4AProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 3);
    return run.open() && run.show() && run.peripherals(nullptr) && run.restart();
}
