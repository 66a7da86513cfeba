/*
 * Maps the two passes of a show migration onto one progress scale of twice the step count, and
 * forwards them to the firmware interface, which it does not own.
 */
#include "StandAlone/Interfaces/Qor_CallBackShowToFirmware.h"

#include "Firmware/Qor_FirmwareManagementInterface.h"

namespace {

Qor_WString updating(const Qor_WString& text) {
    return Qor_WString(L"Updating Show: " + std::wstring(text));
}

}  // namespace

Qor_CallBackShowToFirmware::Qor_CallBackShowToFirmware(Qor_FirmwareManagementInterface* firmware)
    : _firmware(firmware) {}

Qor_CallBackShowToFirmware::~Qor_CallBackShowToFirmware() = default;

// With 10 steps, writing step 5 is reported as 15 of 20. A null firmware interface drops the
// report.
void Qor_CallBackShowToFirmware::OnStandAloneWritingProgress(const Qor_Device* device,
                                                             uint32_t step, uint32_t stepCount,
                                                             const Qor_WString& text) {
    if (_firmware)
        _firmware->emitFirmwareUpdatingProgress(device, step + stepCount, 2 * stepCount,
                                                updating(text));
}

// Reading keeps its step number: step 5 of 10 becomes 5 of 20, so writing can continue from the
// middle.
void Qor_CallBackShowToFirmware::OnStandAloneReadingProgress(const Qor_Device* device,
                                                             uint32_t step, uint32_t stepCount,
                                                             const Qor_WString& text) {
    if (_firmware)
        _firmware->emitFirmwareUpdatingProgress(device, step, 2 * stepCount, updating(text));
}
