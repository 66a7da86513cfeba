#include "Production/PostSteps/Qor_ProductionStepPostUpdateBootloader.h"

#include "Firmware/Qor_FirmwareManagementInterface.h"

Qor_ProductionStepPostUpdateBootloader::Qor_ProductionStepPostUpdateBootloader()
    : Qor_ProductionStepCommon(L"Post Production Update Bootloader",
                               Producer::ProductionStepType_PostProduction, false, false) {}

bool Qor_ProductionStepPostUpdateBootloader::performStep(Qor_Device* device, Producer* producer) {
    if (!device) return fail(Qor_Error_Qor_InternalError, "Can't open device");
    // A firmware too old to open is what the update is for.
    if (!device->isOpen() && !device->open(true) &&
        Qor_Object::getLastError() != Qor_Error_Qor_FirmwareTooOld)
        return failWithLastError("Can't open device");
    auto* firmware =
        interfaceOf<Qor_FirmwareManagementInterface>(device, Qor_InterfaceType_FirmwareManagement);
    if (!firmware) return fail(Qor_Error_UnknownError, "Can't get Firmware interface");
    if (!firmware->canUpdateBootloader()) {
        _text.append(L" (Update impossible)");
        return true;
    }
    uint16_t version = 0;
    if (!firmware->getDeviceBootloaderVersion(version))
        return fail(Qor_Error_Qor_InternalError, "Unknown error during get BL version");
    if (version >= firmware->getLibraryBootloaderVersion()) {
        _text.append(L" (Update NOT need)");
        return true;
    }
    _text.append(L" (Update need)");
    struct Listening {
        Qor_FirmwareManagementInterface* firmware;
        Producer* producer;
        ~Listening() { firmware->removeCallBackOnProgress(producer); }
    } listening{firmware, producer};
    firmware->addCallBackOnProgress(producer);
    if (!firmware->updateBootloader()) return failWithLastError("Error during update bootloader");
    if (!firmware->getDeviceBootloaderVersion(version))
        return fail(Qor_Error_Qor_InternalError, "Unknown error during get BL version");
    if (producer->mustUpdateFirmwareAfterBlUpdate(version, firmware->getDeviceFirmwareVersion())) {
        producer->emitProducerProgress(producer, 1, 1, Qor_WString(L"Update firmware"), false);
        if (!firmware->updateFirmware(Qor_FirmwareChannel_Stable))
            return fail(Qor_Error_Qor_InternalError, "Unknown error during update firmware");
    }
    return true;
}
