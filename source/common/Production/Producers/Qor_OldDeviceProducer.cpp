#include "Production/Producers/Qor_OldDeviceProducer.h"

#include <ctime>
#include <ostream>

#include "Firmware/Qor_BootloaderInterface.h"
#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_OldProductCodeConverter.h"
#include "Production/Procedure/Qor_ProductionInterfaceOf.h"

namespace {
// Closes and deletes the devices this run made, never the caller's.
struct MadeDevices {
    Qor_Device* bootloader = nullptr;
    Qor_Device* produced = nullptr;
    Qor_BootloaderInterface* interface = nullptr;
    Qor_BootloaderInterface::CallBackOnProgress* listener = nullptr;
    ~MadeDevices() {
        if (interface && listener) interface->removeCallBackOnProgress(listener);
        for (Qor_Device* device : {bootloader, produced}) {
            if (!device) continue;
            device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
            Qor_Device::DeleteDeviceAndNull(device);
        }
    }
};

void logError(const char* text) {
    Qor_Object::Qor_StaticErrorStream("Qor_OldDeviceProducer") << text << std::endl;
}
}  // namespace

Qor_OldDeviceProducer::Qor_OldDeviceProducer() : Qor_Object("Qor_OldDeviceProducer") {}

bool Qor_OldDeviceProducer::writeFirmwareProduction(Qor_Device* device, IFirmwareBuilder*,
                                                    uint32_t serial, uint32_t productionCode,
                                                    bool) {
    return writeFirmwareProductionOldWay(device, serial, productionCode);
}

bool Qor_OldDeviceProducer::writeFirmwareProductionFromQuintrel(Qor_Device* device, uint32_t serial,
                                                                Qor_ProductCode productCode,
                                                                const Qor_WString&, bool) {
    const int32_t code = Qor_OldProductCodeConverter::QorProductCodeToProductionCode(productCode);
    return writeFirmwareProductionOldWay(device, serial, static_cast<uint32_t>(code));
}

bool Qor_OldDeviceProducer::writeFirmwareProductionOldWay(Qor_Device* device, uint32_t serial,
                                                          uint32_t productionCode) {
    if (!device) return false;
    setRecoverSerialNumber(serial);
    MadeDevices made;
    Qor_Device* target = device;
    if (auto* firmware = Qor_ProductionInterfaceOf<Qor_FirmwareManagementInterface>(
            device, Qor_InterfaceType_FirmwareManagement)) {
        made.bootloader = firmware->enterBootloaderModeAndGetDevice(true);
        if (!made.bootloader) return false;
        if (!made.bootloader->open(true)) {
            logError(
                "[Qor_OrbDeviceProducer::writeFirmwareProductionbootloaderDevice->open()  "
                "failed");
            return false;
        }
        target = made.bootloader;
    }
    made.interface =
        Qor_ProductionInterfaceOf<Qor_BootloaderInterface>(target, Qor_InterfaceType_Bootloader);
    if (!made.interface) return false;
    made.listener = this;
    made.interface->addCallBackOnProgress(this);
    if (!made.interface->updateFirmware(Qor_FirmwareChannel_Stable)) return false;
    emitProducerProgress(this, 1, 1, Qor_WString(L"Production DONE"), false);
    if (!made.interface->exitBootloaderModeAndgetOldDevice(false, made.produced,
                                                           getProducedUsbPid()) ||
        !made.produced) {
        logError("Error during exitBootloaderMode");
        return false;
    }
    if (!made.produced->openCommunication(false)) {
        logError("Error during producedDevice open");
        return false;
    }
    if (!writeSnAndProductCode(made.produced, serial, productionCode)) {
        logError("Error during writeSnAndProductCode");
        return false;
    }
    return made.produced->restart(true, false);
}

Qor_String Qor_OldDeviceProducer::getVersionInformation() const {
    const std::time_t date = static_cast<std::time_t>(getFirmwareDate());
    std::tm local{};
    char text[32] = {};
    if (localtime_r(&date, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text) + " (Ver " +
           Qor_FirmwareManagementInterface::BCDVersionToString(getFirmwareVersion()) + ")";
}
