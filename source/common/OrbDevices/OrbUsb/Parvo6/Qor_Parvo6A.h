#pragma once

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/OrbUsb/Parvo6/Qor_Parvo6.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"

// The Parvo 6A: one 128-channel DMX output and a computed show of up to 3072 bytes in
// flash, written as 48 bulk packets of 64 bytes after the start request.
class Qor_Parvo6A : public Qor_Parvo6,
                    public Qor_UsbCsaDevice,
                    public Qor_CsaSpecificationTemplateDevice<Qor_Parvo6A> {
public:
    static constexpr uint16_t Pid = 0x0302;
    static constexpr uint32_t ShowSize = 3072;
    static constexpr uint32_t ShowPacket = 64;
    static constexpr uint8_t RequestShowStart = 0xFF;
    static constexpr uint32_t PacketPauseMs = 150;

    class Qor_Parvo6ADmxUniverse : public Qor_Parvo6DmxUniverse {
    public:
        Qor_Parvo6ADmxUniverse(Qor_Parvo6* device, const DongleInfo& info)
            : Qor_Object("Qor_Parvo6A::Qor_Parvo6ADmxUniverse"),
              Qor_Parvo6DmxUniverse(device, info) {}
        uint32_t getHwDmxBufferSize() const override { return 128; }
    };

    Qor_Parvo6A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo6A() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return 0; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo6A; }
    uint32_t getSerialMin() const override { return 60817000; }
    uint32_t getSerialMax() const override { return 60830000; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return pBuildUniverse<Qor_Parvo6ADmxUniverse>(index, 128);
    }

    using Qor_Parvo6::getInterface;
    QOR_INTERFACE_TABLE(Qor_Parvo6A);
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }

    uint64_t getHwMemorySize() override { return ShowSize; }
    // 20 above 3072 bytes, nothing sent; the rest of the area is zeros.
    bool writeFlashShow(uint32_t size, const uint8_t* bytes) override;
    // The whole 3072-byte area.
    bool readBinaryShow(std::vector<unsigned char>& image) override;
    bool readBinaryShow(uint64_t address, void* buffer, size_t length) override;
};
