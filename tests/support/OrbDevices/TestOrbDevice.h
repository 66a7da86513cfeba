#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "Dmx/Qor_DmxTuning.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_OrbDmxUniverse.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "Runtime/Qor_Object.h"

// A 284-byte record laid out as the Parvo 11 record the groups' field tables name.
#pragma pack(push, 1)
struct TestOrbRecord {
    Qor_OrbConfigurationHeader header;
    uint8_t body[252];
};
#pragma pack(pop)
static_assert(sizeof(TestOrbRecord) == 284, "the Parvo 11 record size");

// A line timing with fixed 10 us units and a scripted device behind it.
class TestDmxTuning : public Qor_DmxTuning {
public:
    explicit TestDmxTuning(uint16_t channels = 512) : Qor_DmxTuning(true, channels) {}
    bool readMBB(uint16_t& v) override { return pRead(mbb, v); }
    bool readBreak(uint16_t& v) override { return pRead(brk, v); }
    bool readMAB(uint16_t& v) override { return pRead(mab, v); }
    bool readMBS(uint16_t& v) override { return pRead(mbs, v); }
    bool readDmxChannelsCount(uint16_t& v) override { return pRead(channels, v); }
    bool canModifyMBB() override { return true; }
    bool setChannelsCount(uint16_t count) override {
        ++channelWrites;
        channels = count;
        return Qor_DmxTuning::setChannelsCount(count);
    }
    uint32_t MBBIndexToMicroSec(uint16_t i) override { return i * unitUs; }
    uint32_t BreakIndexToMicroSec(uint16_t i) override { return i * unitUs; }
    uint32_t MABIndexToMicroSec(uint16_t i) override { return i * unitUs; }
    uint32_t MBSIndexToMicroSec(uint16_t i) override { return i * unitUs; }

    uint16_t mbb = 100, brk = 18, mab = 2, mbs = 1, channels = 512;
    uint32_t unitUs = 10;
    bool failReads = false;
    int reads = 0;
    int channelWrites = 0;

private:
    bool pRead(uint16_t source, uint16_t& out) {
        ++reads;
        if (failReads) return false;
        out = source;
        return true;
    }
};

// A universe whose transport only counts: sent frames, or dropped ones when told to.
class TestOrbUniverse : public Qor_OrbDmxUniverse {
public:
    TestOrbUniverse(const DongleInfo& info, Qor_OrbDevice* device, uint32_t index)
        : Qor_Object("TestOrbUniverse"), Qor_OrbDmxUniverse(info, device, index, false) {}
    bool sendDmx(const Qor_DmxSecuredBuffer& buffer) override;
    std::set<Qor_IoGender> getIoGenders() const override { return genders; }
    uint32_t getHwDmxBufferSize() const override { return hwBufferSize; }
    bool isDmxTuningSupported() const override { return tuning != nullptr; }
    Qor_DmxTuning* getTuning() override {
        return tuning ? tuning : Qor_OrbDmxUniverse::getTuning();
    }

    std::set<Qor_IoGender> genders{IoGender_XlrFemale};
    uint32_t hwBufferSize = 512;
    Qor_DmxTuning* tuning = nullptr;
    bool dropFrames = false;
    std::vector<uint8_t> lastFrame;
    // Every frame sent, in order, while set.
    bool recordFrames = false;
    std::vector<std::vector<uint8_t>> frames;
    uint32_t setIoModeCalls = 0;
    // A port that takes no new mode, as one wired for input only.
    bool refuseIoMode = false;
    bool setIoMode(Qor_IoMode mode) override {
        ++setIoModeCalls;
        if (refuseIoMode) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "this port takes no other mode");
            return false;
        }
        return Qor_OrbDmxUniverse::setIoMode(mode);
    }
};

// A scriptable Orb model over an in-memory device record, with every settings group.
class TestOrbDevice : public Qor_OrbDmxDevice,
                      public Qor_OrbRtc,
                      public Qor_OrbEthernetInterface,
                      public virtual Qor_OrbInternetInterface,
                      public Qor_SettingItemChanger {
public:
    using Qor_OrbDmxDevice::getInterface;

    TestOrbDevice(uint32_t serial = 1000, uint32_t product = 0x80000000u | 51);
    ~TestOrbDevice() override;

    // Device side.
    TestOrbRecord stored{};
    int rawWrites = 0;
    int rawReads = 0;
    bool failWrite = false;
    bool withSyslog = true;
    bool withNtp = true;
    bool withMac = true;
    bool dnsSupported = true;
    uint32_t serialMin = 1000, serialMax = 2000;
    uint32_t libraryVersion = 0x0105;
    uint32_t compatibleMin = 0x0100, compatibleMax = 0x0110;
    bool deviceSideCompatibility = false;
    bool masterVersionOk = true;
    bool masterVersionAccepts = true;
    int masterVersionChecks = 0;
    int masterVersionSends = 0;
    uint32_t universesCount = 2;
    int declareCalls = 0;
    bool hardwareUidOk = true;
    uint32_t hardwareUid[4] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00};
    bool flashUidSupported = false;
    std::vector<uint32_t> flashUid;
    bool upnpOk = true;
    UpnpInformations upnp{};
    int upnpQueries = 0;
    bool cloudSupported = true;
    std::vector<uint8_t> cloudKey;  // 33 bytes
    std::function<bool(const uint8_t*, uint32_t, const Qor_WString&, uint16_t,
                       std::vector<uint8_t>&)>
        cloudPeer;
    bool findMeOk = true;
    bool externalAnswer = false;
    std::vector<uint8_t> externalRecord;
    std::vector<uint8_t> loadedExternal;
    std::vector<uint8_t> firmwareImage;
    std::vector<uint8_t> firmwareKey;

    // The copy the settings read and write.
    TestOrbRecord record{};
    TestOrbUniverse* universe(uint32_t index) {
        return static_cast<TestOrbUniverse*>(getDmxUniverse(index));
    }
    void setFirmware(uint32_t version) { pSetFirmwareVersion(version); }
    void setDeviceSerial(uint32_t serial) { stored.header.serialNumber = serial; }
    using Qor_OrbDevice::getHeaderWord;
    using Qor_OrbDevice::pSetSerialNumber;
    const char* rawName() const { return _name; }

    // Qor_Device
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo11A; }
    Qor_BusType getOwnerBusType() const override { return Qor_BusType_OrbNet; }
    std::string getDevicePath() const override { return "test-orb"; }
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    // Qor_OrbDevice
    bool isGetHardwareUIDSupported() override { return true; }
    bool getComponentUID(std::vector<uint32_t>& words, ComponentUid component) override;
    bool isGetFlashUIDSupported() override { return flashUidSupported; }
    uint32_t getSerialMin() const override { return serialMin; }
    uint32_t getSerialMax() const override { return serialMax; }
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return firmwareImage.data(); }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return firmwareKey.data(); }
    uint32_t getFirmwareKeySize(Qor_FirmwareChannel) const override {
        return static_cast<uint32_t>(firmwareKey.size());
    }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override {
        return static_cast<uint32_t>(firmwareImage.size());
    }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return compatibleMin; }
    uint32_t getCompatibleFirmwareMax() const override { return compatibleMax; }
    uint32_t getConfigurationSize() const override { return sizeof(TestOrbRecord); }
    bool isDeviceSideBackwardCompatibilitySupported() override { return deviceSideCompatibility; }
    bool checkMasterVersion(bool& compatible) override;
    bool sendMasterVersion() override {
        ++masterVersionSends;
        return true;
    }
    bool isConfigUpToDate(bool reload) override;
    using Qor_OrbDevice::isConfigUpToDate;
    bool checkAll(bool, bool) const override { return true; }
    bool loadExternalConfiguration(const std::vector<uint8_t>& bytes) override;
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override {
        return libraryVersion;
    }

    // Qor_OrbSettingsInterface
    bool storeSettings(bool) override { return writeConfig(record); }
    bool restoreDefaultSettings(bool) override;
    bool writeRawConfig(const uint8_t* bytes, uint32_t length) override;
    bool readRawConfig(uint8_t* bytes, uint32_t length) override;
    void declareSettings() override;

    // Qor_SettingItemChanger
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;

    // DMX
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    uint32_t getUniversesCount() override { return universesCount; }
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        return Qor_OrbDmxDevice::setDmxSettings(record, index, conf);
    }
    using Qor_OrbDmxDevice::setDmxSettings;

    // Clock
    bool getRtc(RtcData&) override { return false; }
    bool setRtc(const RtcData&) override { return false; }

    // Ethernet
    Qor_HostAddress getLocalNetworkAddress() override { return Qor_HostAddress(); }
    Qor_HostAddress getNetworkMask() override { return Qor_HostAddress(); }
    bool getMac(std::vector<uint8_t>&) override { return false; }
    bool getMac(uint32_t, std::vector<uint8_t>&) override { return false; }
    bool checkNetworkConnection(uint64_t&) override { return false; }
    bool isDhcpReleaseSupported() override { return false; }
    int32_t getNetworkAdapterId() override { return 0; }
    bool isDnsSupported() override { return dnsSupported; }

    // Internet
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return &Qor_OrbInternetInterface::Fields_Parvo11_100;
    }
    bool isInternetControl() override { return false; }
    Qor_HostAddress getInternetAddress() override { return Qor_HostAddress(); }
    uint16_t getInternetPort() override { return 0; }
    bool getUpnpInformations(UpnpInformations& informations) override;
    bool isCloudAssociationSupported() override { return cloudSupported; }
    bool performCloudAssociationCommunication(const uint8_t* request, uint32_t length,
                                              const Qor_WString& text, uint16_t value,
                                              std::vector<uint8_t>& reply, bool flag) override;
    const uint8_t* getEccCloud() override {
        return cloudKey.size() == 33 ? cloudKey.data() : nullptr;
    }
    bool queryLastFindMeUpdateStamp(uint64_t& stamp) override;

protected:
    bool pGetHardwareUID(uint32_t words[4]) override;
    bool pOpenCommunication(bool) override {
        _open = true;
        return true;
    }
    bool pIsCommunicationOpen() const override { return _open; }
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override {
        _open = false;
        Qor_Device::pClose(finalState, error);
    }
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    bool pQueryExternalConfiguration(const std::string&, uint64_t& instanceId,
                                     std::vector<uint8_t>& bytes, uint64_t) override;

private:
    bool _open = false;
};
