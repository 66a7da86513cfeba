#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "OrbDevices/Parvo11/Qor_Parvo11A.h"
#include "OrbDevices/Parvo11/Qor_Parvo11B.h"
#include "OrbDevices/Parvo11/Qor_Parvo11D.h"
#include "Runtime/Qor_MutexLocker.h"

// A leaf of model M over an in-memory device (header only, so that the fuzz target can take
// it too): the transport's part is a byte vector the
// record is read from and written to, a restart counter and scripted failures.
template <typename M>
class Parvo11TestLeaf : public virtual M {
public:
    using Conf = Qor_Parvo11::Configuration_100;
    static constexpr uint32_t ProductCode = 0x80000000u | 61;

    explicit Parvo11TestLeaf(uint32_t serial = 1000000, uint16_t firmware = 0x0200)
        : Qor_Object("Parvo11TestLeaf"),
          Qor_OrbRtc(this),
          Qor_OrbEthernetInterface(this),
          Qor_OrbInternetInterface(this),
          Qor_NsaSpecificationTemplateForZuv<M>(this) {
        Conf record = Qor_Parvo11::DefaultConfiguration;
        record.header.serialNumber = serial;
        record.header.productCode = ProductCode;
        record.header.headerWord = 0xC0FFEE01;
        stored.assign(reinterpret_cast<const uint8_t*>(&record),
                      reinterpret_cast<const uint8_t*>(&record) + sizeof(record));
        this->pSetFirmwareVersion(firmware);
        reload();
    }
    ~Parvo11TestLeaf() override {
        Qor_Device* self = this;
        if (!self->isAboutToBeDestroyed()) {
            Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
            self->pAboutToBeDestroyed();
        }
        this->clearSetting();
        this->deleteDmxUniverses();
    }

    // Device side.
    std::vector<uint8_t> stored;
    std::vector<uint32_t> writeSizes;
    int restarts = 0;
    int reads = 0;
    bool failWrite = false;
    bool failRestart = false;
    bool ready = true;
    uint32_t libraryVersion[4] = {0x0200, 0x0200, 0x0200, 0x0114};
    int updates = 0;

    void setFirmware(uint16_t version) { this->pSetFirmwareVersion(version); }
    // Reads the device's record into the model, as an open does.
    bool reload() {
        Conf record;
        std::memcpy(&record, stored.data(), sizeof(record));
        return initMemberFromConfiguration(record);
    }
    Conf storedRecord() const {
        Conf record;
        std::memcpy(&record, stored.data(), sizeof(record));
        return record;
    }
    Conf& record() { return this->_configuration; }
    using Qor_OrbDevice::getHeaderWord;

    // Family base.
    bool initMemberFromConfiguration(const Conf& record) override {
        this->_configuration = record;
        return Qor_OrbDevice::initMemberFromConfiguration(record);
    }

    // Qor_Device
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo11A; }
    Qor_BusType getOwnerBusType() const override { return Qor_BusType_OrbNet; }
    std::string getDevicePath() const override { return "test-parvo11"; }

    // Qor_OrbDevice
    bool isGetHardwareUIDSupported() override { return false; }
    bool getComponentUID(std::vector<uint32_t>&, Qor_OrbDevice::ComponentUid) override {
        return false;
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = M::entry(channel);
        return entry ? entry->image : nullptr;
    }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const override {
        const Qor_Parvo11FirmwareEntry* entry = M::entry(channel);
        return entry ? entry->key : nullptr;
    }
    uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const override {
        return M::imageSize(channel);
    }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        return channel >= 0 && channel < 4 ? libraryVersion[channel] : 0;
    }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return M::FirmwareVersionMin; }
    uint32_t getCompatibleFirmwareMax() const override { return M::FirmwareVersionMax; }
    bool isDeviceSideBackwardCompatibilitySupported() override { return false; }
    bool checkMasterVersion(bool& compatible) override {
        compatible = true;
        return true;
    }
    bool sendMasterVersion() override { return true; }
    bool isConfigUpToDate(bool) override {
        if (this->_configUpToDate) return true;
        ++reads;
        return reload();
    }
    using Qor_OrbDevice::isConfigUpToDate;
    bool checkAll(bool, bool) const override {
        if (!ready) QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return ready;
    }
    bool canUpdateFirmware() override { return true; }
    bool updateFirmware(Qor_FirmwareChannel channel) override {
        ++updates;
        if (!getFirmware(channel)) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no firmware image for this channel");
            return false;
        }
        return true;
    }

    // Qor_OrbSettingsInterface
    bool writeRawConfig(const uint8_t* bytes, uint32_t length) override {
        if (failWrite) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
            return false;
        }
        writeSizes.push_back(length);
        std::memcpy(stored.data(), bytes, std::min<size_t>(length, stored.size()));
        return true;
    }
    bool readRawConfig(uint8_t* bytes, uint32_t length) override {
        std::memcpy(bytes, stored.data(), std::min<size_t>(length, stored.size()));
        return true;
    }

    // DMX
    // The record alone is under test: no universe is built.
    Qor_DmxUniverse* buildDmxUniverse(uint32_t) override {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return nullptr;
    }
    uint32_t getUniversesCount() override { return 4; }

    // Clock
    bool getRtc(Qor_RtcInterface::RtcData&) override { return false; }
    bool setRtc(const Qor_RtcInterface::RtcData&) override { return false; }

    // Ethernet
    Qor_HostAddress getLocalNetworkAddress() override { return Qor_HostAddress(); }
    Qor_HostAddress getNetworkMask() override { return Qor_HostAddress(); }
    bool getMac(std::vector<uint8_t>&) override { return false; }
    bool getMac(uint32_t, std::vector<uint8_t>&) override { return false; }
    bool checkNetworkConnection(uint64_t&) override { return false; }
    bool isDhcpReleaseSupported() override { return false; }
    int32_t getNetworkAdapterId() override { return 0; }
    bool isDnsSupported() override { return true; }

    // Internet
    bool isInternetControl() override { return false; }
    Qor_HostAddress getInternetAddress() override { return Qor_HostAddress(); }
    uint16_t getInternetPort() override { return 0; }

    // Stand-alone show
    uint64_t getHwMemorySize() override { return 0; }
    using Qor_NsaInterface::writeShow;
    bool writeShow(const Qor_CsaShow&, const std::string&, bool) override { return false; }
    bool writeShow(Qor_SsaShow&, const std::string&, bool) override { return false; }
    bool writeShow(Qor_NsaShow&, const std::string&, bool) override { return false; }
    bool readShowMap(std::vector<unsigned char>&) override { return false; }
    bool readProjectFile(const std::string&, std::vector<unsigned char>&,
                         const std::string&) override {
        return false;
    }
    bool eraseShow() override { return false; }
    bool enterStandAloneMode() override { return false; }
    bool leaveStandAloneMode() override { return false; }
    bool isInStandAloneMode() override { return false; }

protected:
    bool pGetHardwareUID(uint32_t[4]) override { return false; }
    bool pOpenCommunication(bool) override {
        _open = true;
        return true;
    }
    bool pIsCommunicationOpen() const override { return _open; }
    bool pRestart(bool, bool) override {
        ++restarts;
        if (failRestart) QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        return !failRestart;
    }
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }

private:
    bool _open = false;
};
