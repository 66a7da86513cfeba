#include "Production/Producers/Qor_GrendleW1Producer.h"

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "Production/Producers/Qor_NewGenerationProducerModels.h"

std::vector<Qor_OrbDeviceProducerNewGeneration::ProductionStepUid>
Qor_GrendleW1Producer::pGetProductionProfileSteps(ProductionProfile profile) const {
    return Qor_NewGenerationProducerModels::pick(profile,
                                                 Qor_NewGenerationProducerModels::GrendleW1,
                                                 Qor_NewGenerationProducerModels::GrendleW1);
}

void Qor_GrendleW1Producer::finalize(Qor_Device* device) {
    auto emit = [this](uint32_t step, const wchar_t* text) {
        emitProducerProgress(this, step, 3, Qor_WString(text), false);
    };
    emit(0, L"Finalizing production of Device");
    emit(1, device && sendProductionLogQuintrel(device)
                ? L"Finalizing: Send production log to Quintrel"
                : L"Finalizing: ERROR during send production log to Quintrel");
    emit(2, L"Finalizing: Switch in Grendle Mode");
    auto* firmware = device && device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement)
                         ? dynamic_cast<Qor_FirmwareManagementInterface*>(
                               device->getInterface(Qor_InterfaceType_FirmwareManagement))
                         : nullptr;
    if (!firmware || !firmware->enterBootloaderMode(true, 1))
        emit(2, L"Finalizing: Switch in Grendle Mode... ERROR");
    emit(3, L"Finalizing: Done");
}
