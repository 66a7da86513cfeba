#include "Production/Producers/Qor_Parvo8AProducer.h"

bool Qor_Parvo8AProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 4);
    return run.clock() && run.loopBack(L"Test DMX... 1->2", 0) && run.buttons(65535) &&
           run.standAlone(0, L"Test Stand Alone... OK");
}

bool Qor_Parvo8AProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 3);
    return run.open() && run.setClock(true) && run.show();
}
