#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Device/Qor_OrbPendleNxpDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbXsaFileManagedDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbEthernetInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_SsaForFileManagerDevices.h"
#include "OrbDevices/Qor_XsaDevice.h"
#include "Runtime/Qor_MutexLocker.h"

// What every Drune 1 on USB shares over the older-NXP base: sampled shows as files through the
// vendor-request file store, two polled port bytes and no button, the Ethernet port asked over
// USB, the clock, and the interfaces of the family. Abstract: a model gives the ids, the
// record, the settings and builds its output-only universes.
class Qor_Drune1Usb : public Qor_OrbPendleNxpDevice,
                      public Qor_UsbXsaFileManagedDevice<Qor_SsaForFileManagerDevices>,
                      public Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>,
                      public Qor_UsbIoPortDevice<2>,
                      public Qor_UsbEthernetInterface {
public:
    class Qor_Drune1DmxUniverse;

    Qor_Drune1Usb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Drune1Usb() override;

    using Qor_OrbPendleNxpDevice::getInterface;
    QOR_INTERFACE_TABLE(Qor_Drune1Usb);
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Drune1A; }
    std::string getSVG() const override;
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool isGetHardwareUIDSupported() override { return false; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    // The record read when not up to date, the USB base, then with `full` the DMX mode.
    bool initialize(bool full) override;

    unsigned int getButtonCount() const override { return 0; }
    std::string getButtonName(unsigned int index) const override;
    bool readButtonState(unsigned int index, bool& pressed) override;

    // No built-in show on this family (19).
    bool writeEmptyShow() override { return pNotSupported(); }
    bool writeDemoShow() override { return pNotSupported(); }
    bool eraseShow() override {
        return Qor_UsbXsaFileManagedDevice<Qor_SsaForFileManagerDevices>::eraseShow();
    }

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override;
    // The record's word at 36 is the USB base's kept word, whatever the copy holds.
    static void pPutKeptWord(std::vector<uint8_t>& record, uint64_t word);
    // A model's universe of this family: index past `count` is 24, an unreadable record none.
    template <typename Universe = Qor_Drune1DmxUniverse>
    Qor_DmxUniverse* pBuildUniverse(uint32_t index, uint32_t count);
    // With a cipher, keyed before the DMX mode: without the model's key the open fails with
    // the secret's error, the device closed again and never in live DMX.
    bool pEnterDmxMode();
    static bool pNotSupported();
    static const Qor_DmxUniverse::DongleInfo& pUniverseInfo();
    // A model's record check: up to date, or read whole from an open device and taken.
    template <typename Model>
    bool pReadRecordWhenNeeded(Model& model) {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (_configUpToDate) return true;
        if (!Qor_Device::isCommunicationOpen()) return false;
        typename Model::Configuration record;
        if (!model.readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof record)) return false;
        return model.initMemberFromConfiguration(record);
    }

private:
    // The vendor-request file store of the current open: listed by the device, owned here.
    std::unique_ptr<Qor_FileManagerInterface> _files;
};

// One output line of a Drune 1 on USB; output whatever is asked.
class Qor_Drune1Usb::Qor_Drune1DmxUniverse
    : public Qor_OrbPendleNxpDevice::Qor_OrbPendleNxpDmxUniverse {
public:
    Qor_Drune1DmxUniverse(int index, Qor_Drune1Usb* device, const DongleInfo* info);
    Qor_IoMode getIoMode() const override { return IoMode_Output; }
    bool setIoMode(Qor_IoMode mode) override { return mode == IoMode_Output; }
    std::set<Qor_IoGender> getIoGenders() const override;
};

template <typename Universe>
Qor_DmxUniverse* Qor_Drune1Usb::pBuildUniverse(uint32_t index, uint32_t count) {
    return pBuildDmxUniverse(index, {.count = count}, [&] {
        return new (std::nothrow) Universe(static_cast<int>(index), this, &pUniverseInfo());
    });
}
