/*
 * Turns a USB base class into a concrete test model by overriding its identity, firmware and
 * configuration methods with fixed answers. The one path with state is the configuration:
 * isConfigUpToDate() reads the raw record from the connection into `record` and fills the base's
 * members from it, and setDmxSettings() hands that same record to the base. No firmware image is
 * offered, and storing or restoring settings is refused.
 */
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "Runtime/Qor_MutexLocker.h"
#include "support/OrbDevices/TestOrbDevice.h"

// The model facts a test USB model needs over any USB base: PID 0x650 (boot 0x640), a
// 284-byte record read with readRawConfig, firmware limits wide open, no settings.
template <class Base>
class TestUsbModelFacts : public Base {
public:
    // The two constructors take the same arguments, and the constraint picks the one that fits
    // Base. Virtual bases are initialised by the most derived class and before Base, so the clock
    // variant names them itself and copies `transfer` there, moving it only in the last use.
    TestUsbModelFacts(std::shared_ptr<Qor_UsbTransfert> transfer,
                      Qor_OrbUsbBus* bus) requires(!std::is_base_of_v<Qor_OrbRtc, Base>)
        : Base(std::move(transfer), bus) {}
    // Over a base that carries the USB device and the clock as virtual bases.
    TestUsbModelFacts(std::shared_ptr<Qor_UsbTransfert> transfer,
                      Qor_OrbUsbBus* bus) requires(std::is_base_of_v<Qor_OrbRtc, Base>)
        : Qor_OrbUsbDevice(transfer, bus), Qor_OrbRtc(this), Base(std::move(transfer), bus) {}

    TestOrbRecord record{};

    uint16_t getPid() const override { return 0x650; }
    uint16_t getBootLoaderPid() const override { return 0x640; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo11A; }
    uint32_t getSerialMin() const override { return 1; }
    uint32_t getSerialMax() const override { return 0xFFFFFFF0u; }
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return nullptr; }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override { return 0; }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return 0; }
    uint32_t getCompatibleFirmwareMax() const override { return 0xFFFF; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override { return 0x0100; }
    uint32_t getConfigurationSize() const override { return sizeof(TestOrbRecord); }
    bool isConfigUpToDate(bool reload) override {
        // Held over the check, the read and the decoding, so that `record` and the members filled
        // from it stay in step for others who take this lock.
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (this->_configUpToDate && !reload) return true;
        if (!this->Qor_Device::isCommunicationOpen()) return false;
        // The bytes land straight in the struct, so its layout has to match the device's record
        // byte for byte.
        if (!this->readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof(record))) return false;
        return this->initMemberFromConfiguration(record);
    }
    using Qor_OrbDevice::isConfigUpToDate;
    bool storeSettings(bool) override { return false; }
    bool restoreDefaultSettings(bool) override { return false; }
    void declareSettings() override {}
    bool setDmxSettings(uint32_t index, const Qor_OrbDevice::DMXConf& conf) override {
        return Qor_OrbDmxDevice::setDmxSettings(record, index, conf);
    }
    using Qor_OrbDmxDevice::setDmxSettings;

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
};
