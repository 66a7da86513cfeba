#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cryptography/Qor_OrbSimpleAesCryptography.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbPendleNxpDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbXsaFileManagedDevice.h"
#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7UsbUniverse.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuningPendle.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/Parvo7/Qor_Parvo7Settings.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_SsaForFileManagerDevices.h"
#include "OrbDevices/Qor_XsaDevice.h"

// What the Parvo 7A and the USB Parvo 7B share on the older-NXP base: three universes of
// AES-256 DMX under a fixed key, the three buttons "Next", "Previous" and "Zone" (port byte 1,
// active low), the clock, sampled shows kept as files through the vendor-request file
// store, and the settings store: the record when it changed, the settings file when dirty,
// the infrared table, then a restart when the device took anything.
class Qor_Parvo7UsbModel : public Qor_OrbPendleNxpDevice,
                           public Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>,
                           public Qor_UsbXsaFileManagedDevice<Qor_SsaForFileManagerDevices>,
                           public Qor_UsbIoPortDevice<2>,
                           public Qor_OrbSimpleAesCryptography,
                           public virtual Qor_Parvo7Settings {
public:
    static constexpr uint32_t UniverseCount = 3;
    static constexpr uint32_t ButtonCount = 3;

    Qor_Parvo7UsbModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo7UsbModel() override;

    using Qor_OrbPendleNxpDevice::getInterface;
    using Qor_Parvo7Settings::getSettingValue;
    using Qor_Parvo7Settings::setSettingValue;
    // DMX, ports, shows, clock and files while open; the rest as the USB base answers.
    QOR_INTERFACE_TABLE(Qor_Parvo7UsbModel);
    std::string getSVG() const override;
    bool isGetHardwareUIDSupported() override { return false; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    uint32_t getUniversesCount() override { return UniverseCount; }

    unsigned int getButtonCount() const override { return ButtonCount; }
    // Indices past the buttons: 23 and an empty name, or false.
    std::string getButtonName(unsigned int index) const override;
    bool readButtonState(unsigned int index, bool& pressed) override;

    // Shows come whole through the file store; no built-in ones (19).
    bool writeEmptyShow() override;
    bool writeDemoShow() override;
    bool eraseShow() override {
        return Qor_UsbXsaFileManagedDevice<Qor_SsaForFileManagerDevices>::eraseShow();
    }

protected:
    // The cipher keyed, then the DMX mode; without the model's key the open fails with the
    // secret's error and the device is closed again, so nothing leaves under a missing key.
    bool pEnterDmxModeKeyed();
    Qor_DmxUniverse* pBuildUniverse(uint32_t index, const char* className,
                                    const Qor_DmxUniverse::DongleInfo* info,
                                    Qor_Parvo7UsbUniverse::MakeTuning make);
    // The record when it is not up to date, then the settings file and the infrared table;
    // a restart follows when the device took anything, unless noRestart. The first failure
    // stops it.
    bool pStoreSettings(bool noRestart);
    // The default record and settings file; after a restart the settings are read anew.
    bool pRestoreDefaultSettings(bool noRestart);
    virtual bool pWriteRecord() = 0;
    // Writes the model's default record under the device's identity; the copy in memory
    // follows it, so a later store does not give the device its old values back.
    virtual bool pWriteDefaultRecord() = 0;
    // The device's serial, product code and identity word into a record's header, its
    // transport value at byte 36.
    void pStampIdentity(uint8_t* record) const;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;

private:
    // The vendor-request file store of the current open: listed by the device, owned here.
    std::unique_ptr<Qor_FileManagerInterface> _files;
};
