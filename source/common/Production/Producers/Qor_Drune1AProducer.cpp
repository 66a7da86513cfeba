#include "Production/Producers/Qor_Drune1AProducer.h"

#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1AUsb.h"
#include "Production/Procedure/Qor_OrbDeviceProducerProcedure.h"

bool Qor_Drune1AProducer::testDevice(Qor_Device* device) {
    Qor_OrbDeviceProducerProcedure::pause(200);
    if (!Qor_OrbDeviceProducerProcedure::isOpen(device)) return false;
    Qor_OrbDeviceProducerProcedure run(*this, device, 3);
    return run.clock() && run.loopBack() && run.standAlone();
}

bool Qor_Drune1AProducer::postProductionAction(Qor_Device* device) {
    return Qor_OrbDeviceProducerProcedure::olderPostProduction(*this, device);
}

bool Qor_Drune1AProducer::writeSnAndProductCode(Qor_Device* device, uint32_t serial,
                                                uint32_t productionCode) {
    auto* drune = dynamic_cast<Qor_Drune1AUsb*>(device);
    if (!drune) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    return drune->writeSnAndProductCode<Qor_Drune1A>(serial, productionCode);
}

uint64_t Qor_Drune1AProducer::getFirmwareDate() const {
    return Qor_Drune1A_Firmware::entry(Qor_FirmwareChannel_Stable)->date;
}

uint16_t Qor_Drune1AProducer::getFirmwareVersion() const {
    return Qor_Drune1A_Firmware::StableFirmwareVersion;
}
