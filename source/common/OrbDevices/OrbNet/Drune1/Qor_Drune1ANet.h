#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/Drune1/Qor_Drune1A.h"
#include "OrbDevices/Drune1/Qor_Drune1A_Firmware.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1NetModel.h"

// A Drune 1A on the network (device type 31): live DMX on its two lines and sampled shows
// as files, no NSA interface. Its settings are the model's; a store writes the record through
// the network and restarts, which fails (31) until a record was handed in.
class Qor_Drune1ANet : public Qor_Drune1NetModel<Qor_Drune1A, Qor_Drune1A_Firmware> {
public:
    Qor_Drune1ANet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                   Qor_OrbNetBus* bus, const DeviceInfo4& info);
    ~Qor_Drune1ANet() override;

    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune1A; }
    Qor_ProductCode getProductCode() const override { return Qor_ProductCode(4); }

    // The holder's maximum (1.19) sits below the minimum, which would take 1.1A to 1.20 for
    // newer firmware than the library's: they are older, and need the upgrade.
    uint32_t getCompatibleFirmwareMax() const override { return FirmwareVersionMin; }
    static bool performStaticTest() { return true; }

protected:
    bool pRestartAfterStore() override { return restart(false, true); }
};
