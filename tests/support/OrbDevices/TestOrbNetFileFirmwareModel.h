#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetFileFirmware.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/OrbDevices/TestOrbNetModel.h"

// A network model that updates its firmware by file: the plain test model of a family with
// the FAT store over drive 0 of its multi-drive storage as its file manager, and the
// firmware image and key the test fills in (nothing is embedded). Whether it restarts into
// its bootloader is chosen when the bus builds it (the registration's flag).
class TestOrbNetFileFirmwareModel : public TestOrbNetModel, public Qor_OrbNetFileFirmware {
public:
    TestOrbNetFileFirmwareModel(NetDeviceType type, const Qor_HostAddress& address,
                                const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus,
                                bool bootloaderMode);
    ~TestOrbNetFileFirmwareModel() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);

    // Makes the bus build this model for the family while it lives.
    class Registration {
    public:
        Registration(NetDeviceType type, bool bootloaderMode);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        NetDeviceType _type;
    };

    // The FAT store, whose size and free-byte count a test may replace.
    class Store : public Qor_OrbFatFsFileManagerInterface {
    public:
        explicit Store(Qor_OrbNetDevice* device)
            : Qor_OrbFatFsFileManagerInterface(device, 0, false) {}
        uint64_t getFreeBytesCount(bool* ok) override;
        uint64_t getMemorySize() override;
        std::atomic<int64_t> freeBytes{-1};  // -1: the volume's own count
        std::atomic<int64_t> memorySize{-1};
    };
    Store* store();

    std::string getFimwareUpdateFileName() const override { return fileName; }
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override;
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override;
    uint32_t getFirmwareKeySize(Qor_FirmwareChannel) const override;
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override;
    // The version of the image, as the device reports it (BCD); 0: not known.
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override {
        return libraryVersion.load();
    }
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    std::vector<uint8_t> firmwareImage;
    std::vector<uint8_t> firmwareKey;
    std::string fileName = "P11A.bin";
    std::atomic<bool> offerFileManager{true};
    // The reload answers without reopening the device.
    std::atomic<bool> reloadLeavesClosed{false};
    std::atomic<uint32_t> libraryVersion{0};

protected:
    bool pReloadLanDevice() override;

private:
    std::unique_ptr<Store> _store;
};
