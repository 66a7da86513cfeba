#include "Production/Producers/Qor_Parvo7BProducer.h"

bool Qor_Parvo7BProducer::testDevice(Qor_Device* device) {
    Procedure::pause(200);
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 5);
    return run.clock() && run.weakLoopBack() && run.standAlone() && run.ethernet() &&
           run.buttons(65535);
}

bool Qor_Parvo7BProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 5);
    run.pause(200);
    return run.open(L"Post Production: Open device") && run.standAloneToggle() && run.setClock() &&
           run.cardCheck() && run.cardShow() && run.macCheck(20000);
}
