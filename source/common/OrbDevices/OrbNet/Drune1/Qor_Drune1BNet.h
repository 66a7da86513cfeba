#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/Drune1/Qor_Drune1B.h"
#include "OrbDevices/Drune1/Qor_Drune1B_Firmware.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1NetModel.h"

// A Drune 1B on the network (device type 33): live DMX on its two lines, sampled and NSA
// shows as files. Its settings stay in the library: the record is neither read nor written
// on the network, and neither a store, a restore, the raw record nor a restart is carried (19).
// The show's zone settings are not applied to conf.ini here.
class Qor_Drune1BNet : public Qor_Drune1NetModel<Qor_Drune1B, Qor_Drune1B_Firmware> {
public:
    Qor_Drune1BNet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                   Qor_OrbNetBus* bus, const DeviceInfo4& info);
    ~Qor_Drune1BNet() override;

    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune1B; }
    Qor_ProductCode getProductCode() const override { return Qor_ProductCode(24); }

    bool storeSettings(bool) override { return notCarried(); }
    bool restoreDefaultSettings(bool) override { return notCarried(); }
    bool getRawConfiguration(std::vector<uint8_t>&) override { return notCarried(); }

    static bool performStaticTest();

protected:
    Qor_Interface* pNsaInterface() override { return getNsaInterface(); }
    bool pSetMode(Mode mode) override;
    bool pRestart(bool, bool) override { return notCarried(); }
    bool pRestartAfterStore() override { return notCarried(); }
};
