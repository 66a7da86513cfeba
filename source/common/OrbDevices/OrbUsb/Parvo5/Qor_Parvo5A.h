#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5Model.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"

struct Qor_Parvo5ATraits {
    static constexpr const char* Name = "Qor_Parvo5A";
    static constexpr uint16_t Pid = 0x0101;
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo5A;
    static constexpr uint32_t SerialMin = 293738000;
    static constexpr uint32_t SerialMax = 293780000;
    static constexpr uint32_t FirmwareMin = 0x136;
    static constexpr uint32_t FirmwareMax = 0x136;
    static constexpr uint32_t LibraryFirmware = 0x136;
    static constexpr const char* Picture = "B3.svg";
    static constexpr bool PortInterface = true;
    static constexpr uint8_t ModeRequest = 0x22;
    static const std::vector<std::string>& buttonNames() {
        static const std::vector<std::string> names = {"Next", "Previous", "Zone"};
        return names;
    }
};

// The Parvo 5A: the Parvo 5 with three buttons, the port interface and a computed show in
// the EEPROM behind the configuration area, whose usable size a probe finds (a 64 KiB
// part repeats itself at 0x10000).
class Qor_Parvo5A : public Qor_Parvo5Model<Qor_Parvo5ATraits>,
                    public Qor_UsbCsaDevice,
                    public Qor_CsaSpecificationTemplateDevice<Qor_Parvo5A> {
public:
    static constexpr uint32_t ShowAddress = 0x3280;
    static constexpr uint32_t ShowSizeByteAddress = 0x3284;
    static constexpr uint64_t SmallMemory = 52607;
    static constexpr uint64_t LargeMemory = 118143;
    static constexpr uint32_t ProbeLength = 10;

    Qor_Parvo5A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo5A() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    using Qor_Parvo5Model<Qor_Parvo5ATraits>::getInterface;
    QOR_INTERFACE_TABLE(Qor_Parvo5A);
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }
    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool storeSettings(bool) override;

    // 52607, 118143, or 0 when a probe read fails.
    uint64_t readSizeOfMemory();
    // 56 and 0 when the probe found nothing.
    uint64_t getHwMemorySize() override;
    // A show longer than the probed memory is refused (20, nothing written).
    bool writeFlashShow(uint32_t size, const uint8_t* bytes) override;
    // (size byte + 1) KiB from the show's address, never past the probed memory.
    bool readBinaryShow(std::vector<unsigned char>& image) override;
    bool readBinaryShow(uint64_t address, void* buffer, size_t length) override;

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;

private:
    // Kept by the device: the device base only lists it.
    std::unique_ptr<Qor_FileManagerInterface> _files;
};
