#include "Production/Producers/Qor_Parvo10AProducer.h"

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "ObjectModel/Qor_Device.h"

namespace {
// Firmware before 0.10 has no clock to test or set.
constexpr uint16_t kFirstClockFirmware = 0x0010;

Qor_FirmwareManagementInterface* firmwareOf(Qor_Device* device) {
    return device && device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement)
               ? dynamic_cast<Qor_FirmwareManagementInterface*>(
                     device->getInterface(Qor_InterfaceType_FirmwareManagement))
               : nullptr;
}

bool hasClock(Qor_Device* device) {
    Qor_FirmwareManagementInterface* firmware = firmwareOf(device);
    return firmware && firmware->getDeviceFirmwareVersion() >= kFirstClockFirmware;
}
}  // namespace

Qor_String Qor_Parvo10AProducer::getWifiSsid(Qor_Device* device) {
    return Procedure::accessPointName(device);
}

bool Qor_Parvo10AProducer::testDevice(Qor_Device* device) {
    if (!Procedure::isOpen(device)) return false;
    Procedure run(*this, device, 5);
    if (!run.wifi(getWifiSsid(device)) || !run.selfDmx() || !run.loopBack() ||
        !testDeviceDMX_BlackOut(device))
        return false;
    if (!hasClock(device)) {
        run.report(L"Clock Not Supported");
    } else if (!run.piece(
                   L"Test Clock...", 0, [&] { return testDeviceClock(device); },
                   L"Test Clock... ERROR", L"Test Clock... OK")) {
        return false;
    }
    return run.buttons(2);
}

bool Qor_Parvo10AProducer::postProductionAction(Qor_Device* device) {
    Procedure run(*this, device, 13);
    if (!run.piece(
            L"Post Production: Update bootloader", 0,
            [&] { return updateParvo10Bootloader(device); }, L"Update bootloader...ERROR") ||
        !run.open(L"Post Production: Open", true))
        return false;
    if (!hasClock(device))
        run.report(L"Set Clock...Not supported");
    else if (!run.setClock())
        return false;
    return run.peripherals(L"Update Peripheral...ERROR") && run.wifiModule() && run.show() &&
           run.restart();
}

bool Qor_Parvo10AProducer::updateParvo10Bootloader(Qor_Device* device) {
    auto step = [this](const wchar_t* text) {
        emitProducerProgress(this, 1, 1, Qor_WString(text), false);
    };
    if (!device) return false;
    // A firmware too old to open is what the update is for.
    if (!device->isOpen() && !device->open(true) &&
        Qor_Object::getLastError() != Qor_Error_Qor_FirmwareTooOld) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    Qor_FirmwareManagementInterface* firmware = firmwareOf(device);
    if (!firmware) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    if (!firmware->canUpdateBootloader()) {
        step(L"Update impossible");
        return false;
    }
    uint16_t version = 0;
    if (!firmware->getDeviceBootloaderVersion(version)) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    if (version >= firmware->getLibraryBootloaderVersion()) {
        step(L"Update not need");
        return true;
    }
    step(L"Update need");
    firmware->addCallBackOnProgress(this);
    bool done = firmware->updateBootloader();
    if (done) {
        step(L"Update firmware");
        done = firmware->updateFirmware(Qor_FirmwareChannel_Stable);
    }
    firmware->removeCallBackOnProgress(this);
    return done;
}
