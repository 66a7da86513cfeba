#pragma once

#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Cryptography/Qor_SecretValue.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbDhRsaCryptography.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbRecordModel.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9MConfiguration.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

// What the Parvo 9A and 9B share: the ninth-generation base with a computed show and its NSA
// adapter, two polled port bytes whose second carries the buttons, the DH-RSA link of `Bits`
// bits keyed at every full open from the provisioned modulus, the name and start-scene
// settings over the record Conf, and one enciphered universe. M gives the model's constants
// (Pid, BootPid, DeviceType, SerialMin, SerialMax, SettingsFirmware, Rdm, UniverseName,
// buttonNames()) and its limits; H is its firmware holder.
template <typename M, typename H, typename Conf, unsigned Bits>
class Qor_Parvo9AModel : public Qor_UsbRecordModel<Qor_FirmwareChannelModel<Qor_Parvo9, H>, Conf>,
                         public Qor_UsbCsaDevice,
                         public Qor_CsaSpecificationTemplateDevice<M>,
                         public H,
                         public Qor_UsbIoPortDevice<2>,
                         public Qor_UsbOrbDhRsaCryptography<Bits>,
                         public Qor_SettingItemChanger {
    using Device = Qor_UsbRecordModel<Qor_FirmwareChannelModel<Qor_Parvo9, H>, Conf>;

public:
    using Cipher = Qor_OrbDhRsaCryptography<Bits>;
    enum Uid : uint32_t { SUID_Name = 0, SUID_StartingScene = 32 };

    // The one line, its frames enciphered under the device's link before they leave.
    class Universe : public Qor_Parvo9::Qor_Parvo9DmxUniverse {
    public:
        Universe(Qor_Parvo9AModel* device, const DongleInfo& info)
            : Qor_Object(M::UniverseName), Qor_Parvo9DmxUniverse(device, info), _parvo(device) {}
        bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override {
            return _parvo->Cipher::encryptBuffer(bytes, length);
        }

    protected:
        Qor_Parvo9AModel* _parvo;
    };

    Qor_Parvo9AModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus,
                     const char* modulusSecret)
        : Device(std::move(transfer), bus),
          Qor_UsbCsaDevice(this),
          Qor_CsaSpecificationTemplateDevice<M>(this),
          Qor_UsbIoPortDevice<2>(static_cast<Qor_OrbUsbDevice*>(this), true),
          Qor_UsbOrbDhRsaCryptography<Bits>(this),
          _rsaN(modulusSecret, Bits / 8, Qor_SecretValue::LittleEndianNumber),
          _nsa(static_cast<Qor_DmxComputedStandAloneInterface*>(this),
               static_cast<Qor_OrbSettingsInterface*>(this),
               static_cast<Qor_CsaForCsaDevices*>(this)) {}
    ~Qor_Parvo9AModel() override { this->deleteDmxUniverses(); }

    uint16_t getPid() const override { return M::Pid; }
    uint16_t getBootLoaderPid() const override { return M::BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return M::DeviceType; }
    std::string getSVG() const override { return Qor_Parvo9MPicture(); }
    uint32_t getSerialMin() const override { return M::SerialMin; }
    uint32_t getSerialMax() const override { return M::SerialMax; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }

    using Device::getInterface;
    QOR_INTERFACE_TABLE_INLINE(Qor_Parvo9AModel, Device, get);

private:
    static const auto& interfaceRows() {
        static constexpr typename Table::Row rows[] = {
            Table::template as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
            Table::template as<Qor_DmxComputedStandAloneInterface>(
                Qor_InterfaceType_DmxComputedStandAlone),
            Table::nsa(),
            Table::fromBase(Qor_InterfaceType_OrbSettings,
                            [](const Qor_Parvo9AModel& d) {
                                return d.getDeviceFirmwareVersion() >= M::SettingsFirmware &&
                                       d.Device::isInterfaceSupported(
                                           Qor_InterfaceType_OrbSettings);
                            }),
        };
        return rows;
    }

public:
    Qor_NsaInterface* getNsaInterface() { return &_nsa; }

    // Null with the secret's error when the modulus is not provisioned.
    const DIGIT_T* getRsaN() override { return reinterpret_cast<const DIGIT_T*>(_rsaN.get()); }

    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return this->pBuildDmxUniverse(index, {}, [&] {
            return pNewUniverse({512, true, true, M::Rdm});
        });
    }

    unsigned int getButtonCount() const override {
        return static_cast<unsigned int>(M::buttonNames().size());
    }
    // Indexes past the buttons: 23 with an empty name, or false.
    std::string getButtonName(unsigned int index) const override {
        if (index < getButtonCount()) return M::buttonNames()[index];
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return {};
    }
    // A button pulls its bit of the second port byte low.
    bool readButtonState(unsigned int index, bool& pressed) override {
        if (index >= getButtonCount()) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        if (!updateAllIoPort()) return false;
        pressed = ((getState()[1] >> index) & 1) == 0;
        return true;
    }

    void declareSettings() override {
        this->addSettingItem(new Qor_SettingItem(SUID_Name, this, "Miscellaneous", "Name",
                                                 std::string(), Qor_Variant::VT_Qor_String));
        if (!pHasStartSceneSetting()) return;
        const std::vector<Qor_Variant> choices = this->startSceneVector();
        this->addSettingItem(new Qor_SettingItem(
            SUID_StartingScene, this, "Starting parameter", "Starting Scene", std::string(),
            Qor_Variant::VT_Qor_String, std::list<Qor_Variant>(choices.begin(), choices.end())));
    }
    // The start scene is the chosen position itself: there is no "Last scene played" entry.
    void getSettingValue(uint32_t id, Qor_Variant& value) override {
        if (id == SUID_Name)
            value = Qor_Variant(this->getName());
        else if (id == SUID_StartingScene)
            Qor_OrbMarrowNxpDevice::startSceneChoice(this->startSceneVector(),
                                                     this->_configuration.startScene, value);
    }
    // A start scene that is not a choice is refused (28) and changes nothing.
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
        if (id == SUID_Name) {
            this->setName(value.toString());
        } else if (id == SUID_StartingScene) {
            int64_t position = 0;
            if (!Qor_OrbMarrowNxpDevice::startScenePosition(this->startSceneVector(), value,
                                                            position))
                return false;
            this->_configuration.startScene =
                static_cast<decltype(this->_configuration.startScene)>(position);
        }
        this->setConfigDirty();
        return true;
    }

protected:
    bool initialize(bool full) override {
        if (!this->isConfigUpToDate(full)) return false;
        // A missing modulus fails the open with the secret's error.
        if (full && (!getRsaN() || !this->initCryptography())) return false;
        return Qor_Parvo9::initialize(full);
    }
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    virtual bool pHasStartSceneSetting() const { return true; }
    virtual Qor_DmxUniverse* pNewUniverse(const Qor_DmxUniverse::DongleInfo& info) {
        return new (std::nothrow) Universe(this, info);
    }

private:
    Qor_SecretValue _rsaN;
    Qor_NsaInterfaceForCsaDevices _nsa;
};
