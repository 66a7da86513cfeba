#pragma once

#include <cstdint>
#include <vector>

#include "support/OrbDevices/TestOrbNetModel.h"

// An OrbNet model with a configuration record of its own, for two programs sharing one
// emulated device: the holder reads the record from the device for the other, which
// keeps what it was given.
class SharedRecordDevice : public TestOrbNetModel {
public:
    static constexpr uint32_t RecordSize = 256;

    SharedRecordDevice(NetDeviceType type, const Qor_HostAddress& address,
                       const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus);

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);
    // The family's devices are built as this model from now on.
    static void registerFor(NetDeviceType type);

    uint32_t getConfigurationSize() const override { return RecordSize; }
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override;

    std::vector<uint8_t> loaded;
};
