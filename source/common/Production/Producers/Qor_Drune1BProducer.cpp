#include "Production/Producers/Qor_Drune1BProducer.h"

bool Qor_Drune1BProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 4);
    return run.clock() && run.colours(L"Test DMX... RED->GREEN->BLUE?") && run.standAlone() &&
           run.ethernet();
}

bool Qor_Drune1BProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 4);
    return run.open(L"Post Production: Open device") && run.setClock() && run.cardCheck() &&
           run.cardShow();
}
