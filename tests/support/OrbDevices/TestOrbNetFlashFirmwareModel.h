#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetCsaDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetFlashFirmware.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "support/OrbDevices/TestOrbNetModel.h"

// A network model that updates its firmware and bootloader by flash transfer: the plain
// test model of a family with its show memory (raw chunks) as the computed stand-alone
// interface, and firmware and bootloader images the test fills in.
class TestOrbNetFlashFirmwareModel : public TestOrbNetModel, public Qor_OrbNetFlashFirmware {
public:
    TestOrbNetFlashFirmwareModel(NetDeviceType type, const Qor_HostAddress& address,
                                 const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus);
    ~TestOrbNetFlashFirmwareModel() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);

    // Makes the bus build this model for the family while it lives.
    class Registration {
    public:
        explicit Registration(NetDeviceType type);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        NetDeviceType _type;
    };

    // The whole show memory read and written as one raw image; the limits are a Parvo 10A's.
    class ShowMemory : public Qor_OrbNetCsaDevice,
                       public Qor_DmxComputedStandAloneInterface,
                       public Qor_CsaSpecificationTemplate<Qor_Parvo10A> {
    public:
        explicit ShowMemory(Qor_OrbNetDevice* device) : Qor_OrbNetCsaDevice(device) {}
        std::string getInterfaceName() const override { return "Show memory"; }
        uint64_t getHwMemorySize() override { return Qor_OrbNetCsaDevice::getHwMemorySize(); }
        bool writeShow(const std::vector<unsigned char>& image) override;
        bool writeShow(const Qor_CsaShow&, const std::string&, bool) override { return false; }
        bool readProjectFile(const std::string&, std::vector<unsigned char>&,
                             const std::string&) override {
            return false;
        }
        bool readShow(std::vector<unsigned char>& image) override;
        bool readShow(Qor_CsaShow&) override { return false; }
        bool eraseShow() override { return false; }
        bool writeEmptyShow() override { return false; }
        bool writeDemoShow() override { return false; }
        bool enterStandAloneMode() override { return false; }
        bool leaveStandAloneMode() override { return false; }
        bool isInStandAloneMode() override { return false; }
        int32_t getShowVersionIntoDevice() override {
            return static_cast<int32_t>(Qor_OrbNetCsaDevice::getShowVersionIntoDevice());
        }
    };
    ShowMemory& showMemory() { return _show; }

    const uint8_t* getFirmware(Qor_FirmwareChannel) const override;
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override;
    uint32_t getFirmwareKeySize(Qor_FirmwareChannel) const override;
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override;
    // The version of the image, as the device reports it (BCD); 0: not known.
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override {
        return libraryVersion.load();
    }
    bool canUpdateBootloader() override { return bootloaderUpdatable.load(); }
    uint32_t getLibraryBootloaderVersion() const override { return libraryBootloaderVersion; }
    uint32_t getLibraryBootloaderSize() const override;
    const uint8_t* getLibraryBootloaderData() const override;
    const uint8_t* getLibraryBootloaderKey() const override;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    using TestOrbNetModel::getMode;

    std::vector<uint8_t> firmwareImage;
    std::vector<uint8_t> firmwareKey;
    std::vector<uint8_t> bootloaderImage;
    // Always BootloaderKeyBlockSize bytes, as the model's holder keeps it.
    std::vector<uint8_t> bootloaderKey = std::vector<uint8_t>(BootloaderKeyBlockSize, 0);
    uint32_t libraryBootloaderVersion = 0;
    std::atomic<bool> bootloaderUpdatable{false};
    std::atomic<uint32_t> libraryVersion{0};

protected:
    void pUpdateDeviceInfo(const DeviceInfo4& record) override;

private:
    ShowMemory _show;
};
