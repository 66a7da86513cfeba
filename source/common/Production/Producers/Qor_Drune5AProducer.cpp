#include "Production/Producers/Qor_Drune5AProducer.h"

bool Qor_Drune5AProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 4);
    return run.wifi(getWifiSsid(device)) && run.framedColours() && run.clock() &&
           run.buttons(65535);
}

bool Qor_Drune5AProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 13);
    return run.open(L"Post Production: Open", true) && run.setClock() &&
           run.peripherals(L"Update Peripheral...ERROR") && run.wifiModule() && run.show() &&
           run.restart();
}

Qor_String Qor_Drune5AProducer::getWifiSsid(Qor_Device* device) {
    return Qor_OrbDeviceProducerProcedure::accessPointName(device);
}
