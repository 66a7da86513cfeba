#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Interfaces/Qor_MultiDriveInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbDali.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbScreenInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/Usb/TestHsUsbModel.h"

// The DALI transport with two lines and no line objects.
class TestUsbDali : public Qor_OrbUsbDali {
public:
    explicit TestUsbDali(Qor_OrbHsUsbZuvDevice* device)
        : Qor_Object("TestUsbDali"), Qor_OrbUsbDali(device) {}
    uint8_t getDalioutCount() override { return 2; }
    Qor_DaliOut* getDalioutUniverse(uint32_t) override { return nullptr; }
};

// The high-speed test model with what its packet dispatch hands replies to: FAT stores
// over the drives given (interface 26), DALI (20) and a 480 x 272 screen (29). Deleted
// through DeleteDeviceAndNull, which stops the bulk IN before the receivers go.
class TestHsFeatureModel : public TestHsUsbModel {
public:
    TestHsFeatureModel(std::shared_ptr<Qor_UsbTransfert> transfer,
                       const std::vector<uint8_t>& driveIndexes);
    ~TestHsFeatureModel() override;

    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    using TestHsUsbModel::getInterface;

    Qor_OrbFatFsFileManagerInterface* store(size_t index) { return _stores[index].get(); }
    Qor_IoDiskInterface* disk(size_t index) { return _stores[index]->getDiskIoInerface(); }
    TestUsbDali& dali() { return *_dali; }
    Qor_OrbUsbScreenInterface& screen() { return *_screen; }

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;

private:
    class Drives : public Qor_MultiDriveInterface {
    public:
        using Qor_MultiDriveInterface::Qor_MultiDriveInterface;
        Qor_WString getDriveName(uint64_t) const override { return Qor_WString(L"drive"); }
    };
    std::vector<std::unique_ptr<Qor_OrbFatFsFileManagerInterface>> _stores;
    std::unique_ptr<Drives> _drives;
    std::unique_ptr<TestUsbDali> _dali;
    std::unique_ptr<Qor_OrbUsbScreenInterface> _screen;
};
