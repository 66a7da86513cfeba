#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/Qor_FirmwareChannelModel.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

// What the second-generation panels share over their settings base B (the Drune2A and
// Drune2C panel settings, or the Drune2B's): the record Conf read once and kept, one DMX
// universe, two polled port bytes whose second carries the buttons (active low), a computed
// show with its NSA adapter, and the firmware holder H. M gives the model's constants: Pid,
// BootPid, DeviceType, SerialMin, SerialMax, UniverseName, HwDmxBufferSize, SettingsFirmware,
// StackReadyRequest, MaxPortCount, buttonNames(), ioGenders().
template <typename B, typename M, typename H, typename Conf>
class Qor_Drune2Model : public Qor_FirmwareChannelModel<B, H>,
                        public Qor_CsaSpecificationTemplateDevice<M>,
                        public Qor_UsbIoPortDevice<2> {
    using Base = Qor_FirmwareChannelModel<B, H>;

public:
    using Configuration = Conf;
    using DMXConf = Qor_OrbDevice::DMXConf;
    static constexpr uint32_t ConfigurationSize = sizeof(Conf);
    static constexpr uint8_t RequestStackReady = 0x26;
    // A panel whose stack never reports ready is given up on (17).
    static constexpr uint32_t StackReadyPollLimit = 1000;
    static constexpr uint64_t StackReadyTimeLimitMs = 5000;

    class Qor_Drune2DmxUniverse : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
    public:
        Qor_Drune2DmxUniverse(Qor_Drune2Model* device, const DongleInfo& info)
            : Qor_Object(M::UniverseName),
              Qor_OrbMarrowNxpDmxUniverse(0, device, info,
                                          Qor_OrbMarrowNxpDevice::Lpc17xxOutEnpoint[0],
                                          Qor_OrbMarrowNxpDevice::Lpc17xxInEnpoint[0], false),
              _panel(device) {}
        uint32_t getHwDmxBufferSize() const override { return M::HwDmxBufferSize; }
        bool isIoModeSupported(Qor_IoMode mode) const override {
            if (mode == IoMode_Input || mode == IoMode_EventInput) return false;
            return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
        }
        std::set<Qor_IoGender> getIoGenders() const override { return M::ioGenders(); }
        bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) override {
            return _panel->pEncryptDmx(bytes, length);
        }

    private:
        Qor_Drune2Model* _panel;
    };

    Qor_Drune2Model(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Base(std::move(transfer), bus),
          Qor_CsaSpecificationTemplateDevice<M>(this),
          Qor_UsbIoPortDevice<2>(static_cast<Qor_OrbUsbDevice*>(this), true),
          _nsa(static_cast<Qor_DmxComputedStandAloneInterface*>(this),
               static_cast<Qor_OrbSettingsInterface*>(this),
               static_cast<Qor_CsaForCsaDevices*>(this)) {}
    ~Qor_Drune2Model() override { this->deleteDmxUniverses(); }
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        return new (std::nothrow) M(std::move(transfer), bus);
    }

    uint16_t getPid() const override { return M::Pid; }
    uint16_t getBootLoaderPid() const override { return M::BootPid; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return M::DeviceType; }
    std::string getSVG() const override {
        static const std::string picture = [] {
            Qor_Ressources* store = Qor_Ressources::getInstance();
            return store ? store->readStringRessource("images.xrc", M::Picture) : std::string();
        }();
        return picture;
    }
    uint32_t getSerialMin() const override { return M::SerialMin; }
    uint32_t getSerialMax() const override { return M::SerialMax; }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    uint32_t getUniversesCount() override { return 1; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool isGetHardwareUIDSupported() override { return false; }
    bool initializeBusyDevice() override { return Qor_OrbDevice::initializeBusyDevice(); }
    std::string getInterfaceName() const override {
        return Qor_DmxComputedStandAloneInterface::getInterfaceName();
    }

    using Base::getInterface;
    QOR_INTERFACE_TABLE_INLINE(Qor_Drune2Model, Base, get);

private:
    static const auto& interfaceRows() {
        static constexpr typename Table::Row rows[] = {
            Table::fromBase(Qor_InterfaceType_DmxIo),
            Table::template as<Qor_IoPortInterface>(Qor_InterfaceType_IoPort),
            Table::template as<Qor_DmxComputedStandAloneInterface>(
                Qor_InterfaceType_DmxComputedStandAlone),
            Table::nsa(),
            Table::fromBase(Qor_InterfaceType_OrbSettings,
                            [](const Qor_Drune2Model& d) {
                                return d.getDeviceFirmwareVersion() >= M::SettingsFirmware &&
                                       d.Base::isInterfaceSupported(Qor_InterfaceType_OrbSettings);
                            }),
        };
        return rows;
    }

public:
    Qor_NsaInterface* getNsaInterface() { return &_nsa; }

    // Polls request 0x26 until the panel answers 0, with no pause; bounded (17).
    bool isUsbStackReady() override {
        if (!M::StackReadyRequest) return Base::isUsbStackReady();
        // Told, or the caller would read whatever an earlier call left.
        if (!Qor_Device::isCommunicationOpen()) {
            QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
            return false;
        }
        Qor_HighResolutionTimer timer;
        for (uint32_t poll = 0; poll < StackReadyPollLimit; ++poll) {
            uint8_t status = 0xFF;
            if (!this->readVendorRequest(RequestStackReady, 0, 0, &status, 1, nullptr,
                                         Qor_OrbUsbDevice::RequestTimeoutMs))
                return false;
            if (status == 0) return true;
            if (timer.getElapsedMilliSeconds() >= StackReadyTimeLimitMs) break;
        }
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "the panel's USB stack never became ready");
        return false;
    }

    // Under the device lock, so that concurrent callers read the record once.
    bool isConfigUpToDate(bool) override {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (this->_configUpToDate) return true;
        if (!Qor_Device::isCommunicationOpen()) return false;
        Conf record{};
        if (!this->readRawConfig(reinterpret_cast<uint8_t*>(&record), ConfigurationSize))
            return false;
        return initMemberFromConfiguration(record);
    }
    using Qor_OrbDevice::isConfigUpToDate;
    // The copy first, the parameters from its state machine, then the identity.
    bool initMemberFromConfiguration(const Conf& record) {
        _configuration = record;
        this->pTakeStateMachine(_configuration.stateMachine);
        return Qor_OrbDevice::initMemberFromConfiguration(record);
    }
    // Shorter than the record: false (28); bytes past it are not looked at; another panel's
    // record, or another model's of the same length, is refused (31).
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override {
        static_assert(sizeof(Conf) == ConfigurationSize);
        Conf copy{};
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (!Qor_readOwnRecord(*this, record, copy)) return false;
        return initMemberFromConfiguration(copy);
    }
    const Conf& getConfiguration() const { return _configuration; }
    // Slots past the record's three are refused (23).
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        if (index >= 3) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        std::memcpy(&_configuration.dmx[index], &conf, sizeof conf);
        this->setConfigDirty();
        return true;
    }
    using Qor_OrbDmxDevice::setDmxSettings;

    // The device lock before the universe table's: a universe is built while the record
    // loads under the device lock.
    Qor_DmxUniverse* getDmxUniverse(uint32_t index) override {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        return Base::getDmxUniverse(index);
    }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return this->pBuildDmxUniverse(index, {}, [&] {
            return new (std::nothrow) Qor_Drune2DmxUniverse(this, {512, false, true, false});
        });
    }

    unsigned int getMaxPortCount() const override { return M::MaxPortCount; }
    unsigned int getButtonCount() const override {
        return static_cast<unsigned int>(M::buttonNames().size());
    }
    // Indexes past the buttons: 23 with an empty name, or false.
    std::string getButtonName(unsigned int index) const override {
        if (index < getButtonCount()) return M::buttonNames()[index];
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return {};
    }
    bool readButtonState(unsigned int index, bool& pressed) override {
        if (index >= getButtonCount()) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        if (!this->updateAllIoPort()) return false;
        pressed = ((getState()[1] >> index) & 1) == 0;
        return true;
    }

    void getSettingValue(uint32_t id, Qor_Variant& value) override {
        this->getSettingValueFormConf(_configuration, id, value);
    }
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
        return this->setSettingValueToConf(_configuration, id, value);
    }

    // The link's encryption of a frame before it leaves; plain frames by default.
    virtual bool pEncryptDmx(uint8_t*, uint32_t) { return true; }

protected:
    bool initialize(bool full) override {
        if (!isConfigUpToDate(full)) return false;
        if (!Qor_OrbMarrowNxpDevice::initialize(full)) return false;
        if (!full) return true;
        if (!pStartLink() || !this->setDmxIoMode()) return false;
        resumePolling();
        return true;
    }
    // The link cipher of the enciphered panels; none by default.
    virtual bool pStartLink() { return true; }
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }

    Conf _configuration{};

private:
    Qor_NsaInterfaceForCsaDevices _nsa;
};
