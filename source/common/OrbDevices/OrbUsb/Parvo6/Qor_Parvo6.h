#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbPacedDmxUniverse.h"
#include "OrbDevices/Qor_InterfaceTable.h"

// The sixth-generation USB DMX interfaces: one output universe on a female connector, an
// identity block (product code, serial) in flash, nothing else to configure.
class Qor_Parvo6 : public Qor_OrbUsbDevice {
public:
    class Qor_Parvo6DmxUniverse;

    static constexpr uint32_t IdentityAddress = 0x3FC0;
    static constexpr uint32_t IdentitySize = 64;
    static constexpr uint8_t RequestIdentity = 0x3F;
    static constexpr uint32_t ShowAddress = 0x2300;
    static constexpr uint8_t RequestShowRead = 0x23;
    static constexpr uint8_t OutEndpoint = 0x02;
    static constexpr uint32_t LibraryFirmware = 0x115;
    static constexpr uint32_t BackwardFirmwareMin = 0x114;

    Qor_Parvo6(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo6() override;

    using Qor_OrbUsbDevice::getInterface;
    QOR_INTERFACE_TABLE(Qor_Parvo6);
    // The device lock before the universe table's: a universe is built while the record
    // loads under the device lock.
    Qor_DmxUniverse* getDmxUniverse(uint32_t index) override;

    // Only the identity block and the show area are readable; another address: false, no
    // error.
    bool ReadFlash(uint32_t address, uint32_t length, uint8_t* buffer);
    bool ReadSerialAndProduct();

    bool canUpdateFirmware() override { return false; }
    uint64_t getDeviceFirmwareDate() const override { return 0; }
    bool updateFirmware(Qor_FirmwareChannel) override;
    bool isGetHardwareUIDSupported() override { return false; }
    std::string getSVG() const override;
    bool setDmxSettings(uint32_t, const DMXConf&) override { return true; }
    using Qor_OrbDmxDevice::setDmxSettings;
    bool getRawConfiguration(std::vector<uint8_t>& record) override;
    uint32_t getConfigurationSize() const override { return 0; }
    uint32_t getUniversesCount() override { return 1; }
    bool setDmxIoMode() override { return setMode(Mode_DmxInOut); }
    void declareSettings() override {}
    bool storeSettings(bool) override;
    bool restoreDefaultSettings(bool) override;
    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    // The decimal release number as three packed digits: 115 gives 0x115.
    uint16_t getDeviceFirmwareVersion() const override;
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return nullptr; }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override { return 0; }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return BackwardFirmwareMin; }
    // The library's own version: an older firmware than the range is too old, a newer one
    // too recent.
    uint32_t getCompatibleFirmwareMax() const override { return LibraryFirmware; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override {
        return LibraryFirmware;
    }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel) const override;
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel) const override { return {}; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    static bool performStaticTest() { return true; }

protected:
    bool initialize(bool full) override;
    bool pGetHardwareUID(uint32_t words[4]) override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    // The variants' universe 0 of the given channel count.
    template <class U>
    Qor_DmxUniverse* pBuildUniverse(uint32_t index, uint32_t channels) {
        return pBuildDmxUniverse(index, {}, [&] {
            return new (std::nothrow) U(this, {channels, false, true, false});
        });
    }
};

// The single output universe; the variant gives the hardware frame size.
class Qor_Parvo6::Qor_Parvo6DmxUniverse : public Qor_UsbPacedDmxUniverse {
public:
    Qor_Parvo6DmxUniverse(Qor_Parvo6* device, const DongleInfo& info);
    ~Qor_Parvo6DmxUniverse() override;

    bool setIoMode(Qor_IoMode mode) override;
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
};
