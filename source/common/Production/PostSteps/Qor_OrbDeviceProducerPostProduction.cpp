// The shared post-production actions of the producers.
#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Interfaces/Qor_FileManagerInterface.h"
#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"

namespace {
template <typename Interface>
Interface* interfaceOf(Qor_Device* device, Qor_InterfaceType type) {
    return device && device->isInterfaceSupported(type)
               ? dynamic_cast<Interface*>(device->getInterface(type))
               : nullptr;
}

void internalError() { QOR_SET_ERROR(Qor_Error_Qor_InternalError, ""); }

Qor_WString wide(const std::string& text) {
    Qor_WString result;
    if (!result.fromUtf8String(text)) result.assign(text.begin(), text.end());
    return result;
}
}  // namespace

bool Qor_OrbDeviceProducer::postProductionSetClock(Qor_Device* device) {
    if (!device) return false;
    if (!device->isInterfaceSupported(Qor_InterfaceType_Rtc)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return false;
    }
    auto* rtc = interfaceOf<Qor_RtcInterface>(device, Qor_InterfaceType_Rtc);
    if (!rtc) {
        internalError();
        return false;
    }
    Qor_RtcInterface::RtcData now{};
    now.fromEpoch(Qor_ProductionClock::get().unixTime(), nullptr);
    return rtc->setRtc(now);
}

bool Qor_OrbDeviceProducer::postProductionCheckSD(Qor_Device* device) {
    if (!device) return false;
    auto* files = interfaceOf<Qor_FileManagerInterface>(device, Qor_InterfaceType_FileManager);
    if (!files) {
        internalError();
        return false;
    }
    // No card: nothing to format, and nothing to report but the failure.
    if (files->getMemorySize() == 0) return false;
    return files->formatMemory();
}

bool Qor_OrbDeviceProducer::postProductionWritePeripheral(Qor_Device* device, uint32_t& step,
                                                          uint32_t stepCount) {
    if (!device) return false;
    auto* firmware =
        interfaceOf<Qor_FirmwareManagementInterface>(device, Qor_InterfaceType_FirmwareManagement);
    if (!firmware) {
        internalError();
        return false;
    }
    firmware->addCallBackOnProgress(this);
    bool failed = false;
    const uint32_t count = firmware->getPeripheralFirmwareCount();
    for (uint32_t i = 0; i < count && !failed; ++i) {
        if (!firmware->canUpdatePeripheral(i)) continue;
        const Qor_WString name = wide(firmware->getPeripheralName(i));
        Qor_WString text;
        if (firmware->needUpdatePeripheral(i)) {
            text = Qor_WString(L"Post Production: Write ");
            text.append(name);
            emitProducerProgress(this, step, stepCount, text, false);
            ++step;
            if (!firmware->updatePeripheral(i, true)) {
                failed = true;
                Qor_WString error(L"Write ");
                error.append(name);
                error.append(L"...ERROR");
                emitProducerProgress(this, step - 1, stepCount, error, false);
            }
        } else {
            text = Qor_WString(L"Post Production: ");
            text.append(name);
            text.append(L" is already up to date");
            emitProducerProgress(this, step, stepCount, text, false);
            ++step;
        }
    }
    firmware->removeCallBackOnProgress(this);
    return !failed;
}
