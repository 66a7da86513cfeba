#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbEccCryptography.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbRecordModel.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9MConfiguration.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_StaticTest.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

// What the Parvo 9M and 9S share: the newer USB base, a computed show of 72 KiB with its NSA
// adapter, N polled port bytes, the ECC stream link keyed at every full open from the
// provisioned point (the secret "<model>.ecc_qf", 33 bytes), the 90-byte record with its
// start scene and one 512-channel universe. M gives the model's constants: Name, Pid,
// BootPid, DeviceType, SerialMin, SerialMax, EccSecret, ButtonByte, MaxPortCount,
// buttonNames() and its stand-alone limits; H is its firmware holder.
template <typename M, typename H, size_t N>
class Qor_Parvo9MBase : public Qor_UsbRecordModel<Qor_FirmwareChannelModel<Qor_OrbUsbZuvDevice, H>,
                                                  Qor_Parvo9MConfiguration>,
                        public Qor_UsbCsaDevice,
                        public Qor_CsaSpecificationTemplateForZuv<M>,
                        public H,
                        public Qor_UsbIoPortDevice<N>,
                        public Qor_UsbOrbEccCryptography,
                        public Qor_SettingItemChanger {
    using Device = Qor_UsbRecordModel<Qor_FirmwareChannelModel<Qor_OrbUsbZuvDevice, H>,
                                      Qor_Parvo9MConfiguration>;

public:
    using Configuration = Qor_Parvo9MConfiguration;
    static constexpr uint32_t RdmFirmware = 0x0010;
    enum Uid : uint32_t { SUID_Name = 0, SUID_StartingScene = 32 };

    // The one line: endpoints 0x02 and 0x82, female, RDM from firmware 0x0010, frames under
    // the device's link.
    class Universe : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
    public:
        Universe(Qor_Parvo9MBase* device, const DongleInfo& info)
            : Qor_Object(M::UniverseName),
              Qor_OrbMarrowNxpDmxUniverse(0, device, info, 0x02, 0x82, false),
              _parvo(device) {}
        uint32_t getHwDmxBufferSize() const override { return 512; }
        std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
        bool isIoModeSupported(Qor_IoMode mode) const override {
            if (mode == IoMode_Rdm &&
                static_cast<uint16_t>(_parvo->getDeviceFirmwareVersion()) < RdmFirmware)
                return false;
            return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
        }
        bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override {
            return _parvo->Qor_OrbEccStreamCryptography::encryptBuffer(bytes, length);
        }

    private:
        Qor_Parvo9MBase* _parvo;
    };

    Qor_Parvo9MBase(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
          Device(std::move(transfer), bus),
          Qor_UsbCsaDevice(this),
          Qor_CsaSpecificationTemplateForZuv<M>(this),
          Qor_UsbIoPortDevice<N>(static_cast<Qor_OrbUsbDevice*>(this), true),
          Qor_UsbOrbEccCryptography(static_cast<Qor_OrbUsbDevice*>(this)),
          _nsa(static_cast<Qor_DmxComputedStandAloneInterface*>(this),
               static_cast<Qor_OrbSettingsInterface*>(this),
               static_cast<Qor_CsaForCsaDevices*>(this)) {}
    ~Qor_Parvo9MBase() override { this->deleteDmxUniverses(); }

    uint16_t getPid() const override { return M::Pid; }
    uint16_t getBootLoaderPid() const override { return M::BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return M::DeviceType; }
    std::string getSVG() const override { return Qor_Parvo9MPicture(); }
    uint32_t getSerialMin() const override { return M::SerialMin; }
    uint32_t getSerialMax() const override { return M::SerialMax; }
    uint32_t getUniversesCount() override { return 1; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }
    static bool performStaticTest() {
        return Qor_StaticTest::firmwareVersions(H::TestingFirmwareVersion, H::StableFirmwareVersion,
                                                H::FirmwareVersionMin);
    }

    using Device::getInterface;
    QOR_INTERFACE_TABLE_INLINE(Qor_Parvo9MBase, Device, get);

private:
    static const auto& interfaceRows() {
        static constexpr typename Table::Row rows[] = {
            Table::fromBase(Qor_InterfaceType_DmxIo),
            Table::template as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
            Table::template as<Qor_DmxComputedStandAloneInterface>(
                Qor_InterfaceType_DmxComputedStandAlone,
                [](const Qor_Parvo9MBase& d) { return d.isOpen() && d.getMaxChannelCount() != 0; }),
            Table::nsa(
                Qor_InterfaceType_Nsa,
                [](const Qor_Parvo9MBase& d) { return d.isOpen() && d.getMaxChannelCount() != 0; }),
        };
        return rows;
    }

public:
    Qor_NsaInterface* getNsaInterface() { return &_nsa; }

    // Null with the secret's error when the point is not provisioned.
    const uint8_t* getEccQf() override { return _eccQf.get(); }

    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return this->pBuildDmxUniverse(index, {.record = Qor_OrbDmxDevice::RecordCheck::None}, [&] {
            return new (std::nothrow) Universe(this, {512, true, true, true});
        });
    }

    // Written whole, the device is not restarted.
    bool storeSettings(bool) override {
        Configuration copy;
        {
            Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
            copy = this->_configuration;
        }
        return this->writeConfig(copy);
    }
    bool restoreDefaultSettings(bool) override {
        static const Configuration defaults = Configuration::defaults();
        if (!this->writeDefaultConfigRecord(defaults, Qor_OrbDevice::DefaultConfig_Standard, 0))
            return false;
        return this->reloadSettings();
    }

    // Settings: the name and the start scene.
    void declareSettings() override {
        this->addSettingItemZuvName();
        const std::vector<Qor_Variant> choices = this->startSceneVector();
        this->addSettingItem(new Qor_SettingItem(
            SUID_StartingScene, this, "Starting parameter", "Starting Scene", std::string(),
            Qor_Variant::VT_Qor_String, std::list<Qor_Variant>(choices.begin(), choices.end())));
    }
    void getSettingValue(uint32_t id, Qor_Variant& value) override {
        if (id == SUID_Name)
            value = Qor_Variant(this->getName());
        else if (id == SUID_StartingScene)
            this->startSceneChoice(this->startSceneVector(), pStartScene(), value);
    }
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
        if (id == SUID_Name) {
            this->setName(value.toString());
        } else if (id == SUID_StartingScene) {
            // Without a clock there is no "Last scene played" choice: the word is the chosen
            // position itself, and a name not offered stores nothing (28).
            int64_t position = 0;
            if (!this->startScenePosition(this->startSceneVector(), value, position)) return false;
            Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
            this->_configuration.startScene = static_cast<uint16_t>(position);
        }
        this->setConfigDirty();
        return true;
    }

    // Buttons: active low in port byte M::ButtonByte.
    unsigned int getButtonCount() const override {
        return static_cast<unsigned int>(M::buttonNames().size());
    }
    std::string getButtonName(unsigned int index) const override {
        const auto& names = M::buttonNames();
        return index < names.size() ? names[index] : std::string();
    }
    bool readButtonState(unsigned int index, bool& pressed) override {
        if (index >= getButtonCount()) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        if (!this->updateAllIoPort()) return false;
        pressed = ((this->getState()[M::ButtonByte] >> index) & 1) == 0;
        return true;
    }
    unsigned int getMaxPortCount() const override { return M::MaxPortCount; }

protected:
    bool initialize(bool full) override {
        if (!this->isConfigUpToDate(full)) return false;
        // The link starts before the USB base; a missing point fails the open with the
        // secret's error.
        if (full && (!getEccQf() || !this->initCryptography())) return false;
        if (!Qor_OrbUsbZuvDevice::initialize(full)) return false;
        return full ? this->setDmxIoMode() : true;
    }
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override {
        if (finalState == Qor_DeviceState_Closed ||
            finalState == Qor_DeviceState_OpenNotInitialized ||
            finalState == Qor_DeviceState_Error ||
            finalState == Qor_DeviceState_ErrorDisconnected ||
            finalState == Qor_DeviceState_Restarting)
            this->pStopRdm();
        Device::pClose(finalState, error);
    }
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }

private:
    uint16_t pStartScene() {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        return this->_configuration.startScene;
    }

    Qor_NsaInterfaceForCsaDevices _nsa;
    Qor_SecretValue _eccQf{M::EccSecret, 33};
};
