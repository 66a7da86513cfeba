#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"
#include "support/OrbDevices/TestOrbNetModel.h"

class Qor_FileManagerInterface;
class Qor_OrbFatFsFileManagerInterface;
class Qor_OrbNetOldFileManagerInterface;

// A network model for tests of the device storage: the plain test model of a family with
// the sampled stand-alone part (memory size from the discovery record) and the file
// managers a real model would build, made on demand and owned by the model. Whether the
// device acknowledges the closing packet of a file is a switch. The guard makes the bus
// build it for a family while it lives.
class TestOrbNetDiskModel : public TestOrbNetModel, public Qor_OrbNetSsaDevice {
public:
    TestOrbNetDiskModel(NetDeviceType type, const Qor_HostAddress& address,
                        const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus);
    ~TestOrbNetDiskModel() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);

    class Registration {
    public:
        explicit Registration(NetDeviceType type);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        NetDeviceType _type;
    };

    // The FAT store over one drive of multi-drive storage, or over the single disk.
    Qor_OrbFatFsFileManagerInterface* addMultiDrive(uint8_t driveIndex);
    Qor_OrbFatFsFileManagerInterface* addSingleDisk();
    // The packet file manager; it is also the model's file manager (interface 16).
    Qor_OrbNetOldFileManagerInterface* addOldFiles(bool oldFirmware, bool canFormat,
                                                   bool eraseFile);

    bool needAck() override { return closeAck.load(); }
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    using TestOrbNetModel::getStamp;

    std::atomic<bool> closeAck{true};

protected:
    void pUpdateDeviceInfo(const DeviceInfo4& record) override;

private:
    std::vector<std::unique_ptr<Qor_FileManagerInterface>> _stores;
    Qor_OrbNetOldFileManagerInterface* _oldFiles = nullptr;
};
