#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/Belvo1/Qor_Belvo1AConfiguration.h"
#include "OrbDevices/Belvo1/Qor_Belvo1A_Firmware.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbEccCryptography.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_StaticTest.h"

// The console's front picture, read once per process.
std::string Qor_Belvo1AFrontPicture();

// What the Belvo1A's firmware and its transition firmware share over their USB base B: the
// identity, the 90-byte record, the firmware holder, the "Next" button (bit 0 of port byte 1,
// active low, read afresh) and the three input ports.
template <typename B>
class Qor_Belvo1ABase : public Qor_FirmwareChannelModel<B, Qor_Belvo1A_Firmware>,
                        public Qor_Belvo1A_Firmware,
                        public Qor_UsbIoPortDevice<2>,
                        public Qor_UsbOrbEccCryptography,
                        public Qor_SettingItemChanger {
public:
    using Configuration = Qor_Belvo1AConfiguration;
    using DefaultConfigVariant = Qor_OrbDevice::DefaultConfigVariant;
    static constexpr const Configuration& DefaultConfiguration = Qor_Belvo1AConfiguration::Default;
    static constexpr DefaultConfigVariant DefaultConfigKind = Qor_OrbDevice::DefaultConfig_Standard;
    static constexpr uint16_t Pid = 0x0541;
    static constexpr uint16_t BootPid = 0x0540;
    static constexpr uint32_t SerialMin = 800001;
    static constexpr uint32_t SerialMax = 900000;
    static constexpr uint32_t ConfigurationSize = 90;
    static constexpr uint16_t FirstReleaseOfBelvo1A = 0x90;
    enum Uid : uint32_t { SUID_Name = 0, SUID_StartingScene = 32, SUID_IoMode = 34 };

    Qor_Belvo1ABase(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_FirmwareChannelModel<B, Qor_Belvo1A_Firmware>(std::move(transfer), bus),
          Qor_UsbIoPortDevice<2>(static_cast<Qor_OrbUsbDevice*>(this), true),
          Qor_UsbOrbEccCryptography(static_cast<Qor_OrbUsbDevice*>(this)) {}
    ~Qor_Belvo1ABase() override { this->deleteDmxUniverses(); }

    uint16_t getPid() const override { return Pid; }
    uint16_t getBootLoaderPid() const override { return BootPid; }
    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    uint32_t getUniversesCount() override { return 1; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 0; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    std::string getSVG() const override { return Qor_Belvo1AFrontPicture(); }

    using B::getInterface;
    QOR_INTERFACE_TABLE_INLINE(Qor_Belvo1ABase, B, get);

private:
    static const auto& interfaceRows() {
        static constexpr typename Table::Row rows[] = {
            Table::fromBase(Qor_InterfaceType_DmxIo),
            Table::template as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
        };
        return rows;
    }

public:
    bool isConfigUpToDate(bool) override {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (this->_configUpToDate) return true;
        if (!Qor_Device::isCommunicationOpen()) return false;
        Configuration record{};
        if (!this->readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof record)) return false;
        return initMemberFromConfiguration(record);
    }
    using Qor_OrbDevice::isConfigUpToDate;
    bool initMemberFromConfiguration(const Configuration& record) {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        _configuration = record;
        return Qor_OrbDevice::initMemberFromConfiguration(record);
    }
    // Fewer than 90 bytes: false, nothing changes; bytes past 90 are not looked at. Loading
    // takes the record's identity, so another device's record is refused here (31).
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override {
        if (record.size() < ConfigurationSize) return false;
        Configuration copy{};
        std::memcpy(&copy, record.data(), sizeof copy);
        Qor_OrbConfigurationHeader header;
        std::memcpy(&header, &copy, sizeof header);
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (!Qor_isOwnRecord(*this, header)) return false;
        return initMemberFromConfiguration(copy);
    }
    const Configuration& getConfiguration() const { return _configuration; }
    bool setDmxSettings(uint32_t index, const Qor_OrbDevice::DMXConf& conf) override {
        return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf);
    }
    using Qor_OrbDmxDevice::setDmxSettings;

    static bool performStaticTest() {
        return Qor_StaticTest::firmwareVersions(TestingFirmwareVersion, StableFirmwareVersion,
                                                FirmwareVersionMin);
    }

    unsigned int getButtonCount() const override { return 1; }
    // One button: other indices are 23, an empty name and false.
    std::string getButtonName(unsigned int index) const override {
        if (index == 0) return "Next";
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return {};
    }
    bool readButtonState(unsigned int index, bool& pressed) override {
        if (index != 0) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        if (!updateAllIoPort()) return false;
        pressed = (getState()[1] & 1) == 0;
        return true;
    }
    unsigned int getMaxPortCount() const override { return 3; }

    void getSettingValue(uint32_t id, Qor_Variant& value) override {
        if (id == SUID_Name)
            value = Qor_Variant(this->getName());
        else if (id == SUID_StartingScene)
            startSceneValue(this->startSceneVector(), _configuration.startingScene, value);
    }
    // A start scene that is none of the choices is refused (28) and nothing changes.
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
        if (id == SUID_Name) {
            this->setName(value.toString());
        } else if (id == SUID_StartingScene) {
            uint16_t word = 0;
            if (!startSceneWord(this->startSceneVector(), value, word)) return false;
            _configuration.startingScene = word;
        }
        this->setConfigDirty();
        return true;
    }
    // The stored word is the scene's position among the choices, counted after "Last scene
    // played" when the model offers it (then stored as -1); the console has no clock, so
    // "Scene 1" is 0. A word outside the choices reads as the first one.
    static void startSceneValue(const std::vector<Qor_Variant>& choices, uint16_t word,
                                Qor_Variant& value) {
        const int64_t lead = B::leadsWithLastScenePlayed(choices) ? 1 : 0;
        B::startSceneChoice(choices, int64_t(int16_t(word)) + lead, value);
    }
    static bool startSceneWord(const std::vector<Qor_Variant>& choices, const Qor_Variant& value,
                               uint16_t& word) {
        int64_t position = 0;
        if (!B::startScenePosition(choices, value, position)) return false;
        word = uint16_t(position - (B::leadsWithLastScenePlayed(choices) ? 1 : 0));
        return true;
    }

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    Configuration _configuration{};
};
