#include "Production/Producers/Qor_Parvo9MProducer.h"

bool Qor_Parvo9MProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 2);
    return run.framedColours() && run.buttonsOrPorts();
}

bool Qor_Parvo9MProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 2);
    return run.reportedOpen() &&
           run.piece(
               L"Post Production: Write Demo Show", 0,
               [&] { return postProductionWriteShow(device, getPostProductionActionDemoShowId()); },
               L"Write Demo Show...ERROR", L"Write Demo Show...OK");
}
