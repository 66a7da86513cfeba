#pragma once

#include <cstdint>
#include <vector>

#include "OrbDevices/Qor_OrbDevice.h"

class Qor_OrbNetDevice;

// The network side of a device's firmware management: the firmware date (request 46), the
// bootloader version (280) and the launch of a bootloader already placed in the device's
// memory (281). Writing firmware is left to the two subclasses, by file and by flash
// transfer; a model inherits exactly one of them. The device is the model itself, not owned.
class Qor_OrbNetFirmware : public virtual Qor_OrbDevice, public virtual Qor_Object {
public:
    explicit Qor_OrbNetFirmware(Qor_OrbNetDevice* device);
    ~Qor_OrbNetFirmware() override;

    // 0 when it cannot be read.
    uint64_t getDeviceFirmwareDate() const override;
    // Not at this level: error 19.
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    bool canUpdateFirmware() override { return false; }
    bool getDeviceBootloaderVersion(uint16_t& version) override;
    bool launchBootloaderUpdate();

protected:
    Qor_OrbNetDevice* netDevice() const { return _netDevice; }
    // One versioned request of opcode 280 or 281 and its status reply, under the device mutex.
    bool pBootloaderExchange(uint16_t opCode, std::vector<uint8_t>& reply);
    // After the restart: whether the device runs the channel's image (true when its version
    // is not known); otherwise error 36 or 37, the device having kept the firmware it had.
    bool pRunsImageOf(Qor_FirmwareChannel channel);

private:
    Qor_OrbNetDevice* _netDevice;
};
