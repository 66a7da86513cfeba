#include "Production/Producers/Qor_Parvo7AProducer.h"

#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7A.h"
#include "Production/Procedure/Qor_OrbDeviceProducerProcedure.h"

bool Qor_Parvo7AProducer::testDevice(Qor_Device* device) {
    Qor_OrbDeviceProducerProcedure::pause(200);
    if (!Qor_OrbDeviceProducerProcedure::isOpen(device)) return false;
    Qor_OrbDeviceProducerProcedure run(*this, device, 4);
    return run.clock() && run.weakLoopBack() && run.standAlone() && run.buttons(65535);
}

bool Qor_Parvo7AProducer::postProductionAction(Qor_Device* device) {
    return Qor_OrbDeviceProducerProcedure::olderPostProduction(*this, device);
}

bool Qor_Parvo7AProducer::writeSnAndProductCode(Qor_Device* device, uint32_t serial,
                                                uint32_t productionCode) {
    auto* parvo = dynamic_cast<Qor_Parvo7A*>(device);
    if (!parvo) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    return parvo->writeSnAndProductCode<Qor_Parvo7A>(serial, productionCode);
}

uint64_t Qor_Parvo7AProducer::getFirmwareDate() const {
    return Qor_Parvo7A_Firmware::entry(Qor_FirmwareChannel_Stable)->date;
}

uint16_t Qor_Parvo7AProducer::getFirmwareVersion() const {
    return Qor_Parvo7A_Firmware::StableFirmwareVersion;
}
