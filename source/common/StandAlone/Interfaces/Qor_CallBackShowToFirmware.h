#pragma once

#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"

class Qor_FirmwareManagementInterface;

// Reports a stored show's migration as firmware-update progress: reading it back fills the
// first half, writing it the second, each text behind "Updating Show: ".
class Qor_CallBackShowToFirmware : public Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
public:
    explicit Qor_CallBackShowToFirmware(Qor_FirmwareManagementInterface* firmware);
    ~Qor_CallBackShowToFirmware() override;

    void OnStandAloneWritingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;
    void OnStandAloneReadingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;

private:
    Qor_FirmwareManagementInterface* _firmware;
};
