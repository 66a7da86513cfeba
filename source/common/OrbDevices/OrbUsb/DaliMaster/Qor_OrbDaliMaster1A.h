#pragma once

#include <memory>
#include <vector>

#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbDali.h"
#include "OrbDevices/Qor_InterfaceTable.h"

class Qor_DaliOut;

// A USB DALI master with one DALI line and no DMX port. The factory builds none for its
// product id: it is reached by constructing it directly. No firmware images, record or
// settings of its own.
class Qor_OrbDaliMaster1A : public Qor_OrbHsUsbZuvDevice, public Qor_OrbUsbDali {
public:
    static constexpr uint16_t Pid = 0x0561;
    static constexpr uint16_t BootPid = 0x0560;

    Qor_OrbDaliMaster1A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_OrbDaliMaster1A() override;

    using Qor_OrbHsUsbZuvDevice::getInterface;
    QOR_INTERFACE_TABLE(Qor_OrbDaliMaster1A);
    // Error 23 and null for a line it does not have.
    Qor_DaliOut* getDalioutUniverse(uint32_t index) override;
    uint8_t getDalioutCount() override { return 0; }

    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_DaliMaster1A; }
    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    uint8_t getUsbAsyncBulkInEndPoint() const override { return 0x82; }
    uint8_t getUsbAsyncBulkOutEndPoint() const override { return 0x02; }

    uint32_t getUniversesCount() override { return 0; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t) override { return nullptr; }
    bool setDmxSettings(uint32_t, const DMXConf&) override { return true; }
    using Qor_OrbDmxDevice::setDmxSettings;
    // No record to read: the serial number is 0, set before the range check sees it.
    bool isConfigUpToDate(bool) override {
        pSetSerialNumber(0);
        return true;
    }
    using Qor_OrbDevice::isConfigUpToDate;
    uint32_t getSerialMin() const override { return 0; }
    uint32_t getSerialMax() const override { return 0; }
    uint32_t getConfigurationSize() const override { return 0; }
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return nullptr; }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override { return 0; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override { return 0; }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return 0; }
    uint32_t getCompatibleFirmwareMax() const override { return 0; }
    void declareSettings() override {}
    bool storeSettings(bool) override;
    bool restoreDefaultSettings(bool) override;

protected:
    bool initialize(bool first) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }

private:
    std::vector<std::unique_ptr<Qor_DaliOut>> _daliOuts;
};
