#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "OrbDevices/Qor_OrbDevice.h"

// The in-memory device part of a model's test leaf: the record is a byte vector read and
// written whole, the restart a counter, writes and readiness scripted. The leaf builds the
// virtual bases, loads the record (reload) and adds what is its model's own.
template <typename Model, typename Conf>
class OrbRecordTestLeaf : public Model {
public:
    // Device side.
    std::vector<uint8_t> stored;
    std::vector<uint32_t> writeSizes;
    int restarts = 0;
    bool failWrite = false;
    bool ready = true;

    void setFirmware(uint16_t version) { this->pSetFirmwareVersion(version); }
    void storeRecord(const Conf& record) {
        stored.assign(reinterpret_cast<const uint8_t*>(&record),
                      reinterpret_cast<const uint8_t*>(&record) + sizeof(record));
    }
    Conf storedRecord() const {
        Conf record;
        std::memcpy(&record, stored.data(), sizeof(record));
        return record;
    }
    // Reads the device's record into the model, as an open does.
    virtual bool reload() = 0;
    using Qor_Device::getCredential;

    // Qor_Device
    Qor_BusType getOwnerBusType() const override { return Qor_BusType_OrbNet; }

    // Qor_OrbDevice
    bool isGetHardwareUIDSupported() override { return false; }
    bool getComponentUID(std::vector<uint32_t>&, Qor_OrbDevice::ComponentUid) override {
        return false;
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return nullptr; }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override { return 0; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        const Qor_FirmwareChannelEntry* found = Model::entry(channel);
        return found ? found->version : 0;
    }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return Model::FirmwareVersionMin; }
    uint32_t getCompatibleFirmwareMax() const override { return Model::FirmwareVersionMax; }
    bool isDeviceSideBackwardCompatibilitySupported() override { return false; }
    bool checkMasterVersion(bool& compatible) override {
        compatible = true;
        return true;
    }
    bool sendMasterVersion() override { return true; }
    bool isConfigUpToDate(bool) override {
        if (this->_configUpToDate) return true;
        return reload();
    }
    using Qor_OrbDevice::isConfigUpToDate;
    bool checkAll(bool, bool) const override {
        if (!ready) QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return ready;
    }
    bool canUpdateFirmware() override { return false; }
    bool updateFirmware(Qor_FirmwareChannel) override { return false; }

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

    // DMX: the record alone is under test.
    Qor_DmxUniverse* buildDmxUniverse(uint32_t) override {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return nullptr;
    }
    uint32_t getUniversesCount() override { return 2; }

    // Clock
    bool getRtc(Qor_RtcInterface::RtcData&) override { return false; }
    bool setRtc(const Qor_RtcInterface::RtcData&) override { return false; }

protected:
    bool pGetHardwareUID(uint32_t[4]) override { return false; }
    bool pOpenCommunication(bool) override {
        _open = true;
        return true;
    }
    bool pIsCommunicationOpen() const override { return _open; }
    bool pRestart(bool, bool) override {
        ++restarts;
        return true;
    }
    bool pRestartAfterStore() override { return pRestart(false, true); }
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }

private:
    bool _open = false;
};
