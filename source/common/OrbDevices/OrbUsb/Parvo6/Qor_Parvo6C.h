#pragma once

#include <memory>
#include <new>

#include "OrbDevices/OrbUsb/Parvo6/Qor_Parvo6.h"

// The Parvo 6C: one 512-channel DMX output.
class Qor_Parvo6C : public Qor_Parvo6 {
public:
    static constexpr uint16_t Pid = 0x0301;

    class Qor_Parvo6CDmxUniverse : public Qor_Parvo6DmxUniverse {
    public:
        Qor_Parvo6CDmxUniverse(Qor_Parvo6* device, const DongleInfo& info)
            : Qor_Object("Qor_Parvo6C::Qor_Parvo6CDmxUniverse"),
              Qor_Parvo6DmxUniverse(device, info) {}
        uint32_t getHwDmxBufferSize() const override { return 512; }
    };

    Qor_Parvo6C(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_Object("Qor_Parvo6C"), Qor_Parvo6(std::move(transfer), bus) {}
    ~Qor_Parvo6C() override { deleteDmxUniverses(); }
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        return new (std::nothrow) Qor_Parvo6C(std::move(transfer), bus);
    }

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return 0; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo6C; }
    uint32_t getSerialMin() const override { return 61820000; }
    uint32_t getSerialMax() const override { return 61900000; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return pBuildUniverse<Qor_Parvo6CDmxUniverse>(index, 512);
    }
};
