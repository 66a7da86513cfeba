#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"

// The Ek1 network node (OrbNet family 1, device type 3): one output universe sent as
// sequenced datagrams (opcode 20), a clock, a computed show memory and one 62-byte
// configuration record read (11/12) and written (10) whole in 1022-byte TCP frames. It is
// reached only by the reverse connection, so it opens only while the library holds TCP
// port 2430. No file manager, DHCP, NTP or firmware update.
class Qor_Ek1 : public Qor_OrbNetDevice,
                public virtual Qor_CsaSpecificationTemplate<Qor_Ek1>,
                public virtual Qor_CsaForCsaDevices,
                public Qor_SettingItemChanger,
                public Qor_RtcInterface {
public:
    static constexpr const char* EK1ID = "Ostrel__";
    static constexpr uint32_t TcpFrameSize = 1022;
    static constexpr uint32_t PollReplySize = 42;
    static constexpr uint32_t SerialOffset = 0x370000;
    static constexpr uint32_t PageSize = 264;
    static constexpr uint32_t RecordSize = 62;
    static constexpr uint32_t FirmwareVersion = 0x134;
    static constexpr uint32_t FirmwareVersionMin = 0x130;
    static constexpr uint16_t HostTcpPort = 2430;
    static constexpr uint64_t ReadSpacingMs = 300;
    static constexpr uint32_t ShowChunk = 792;
    static constexpr uint32_t ShowReplyData = 1010;
    enum : uint16_t { OpAliveFrame = 0, OpConfigWrite = 10, OpConfigRead = 11, OpConfigReply = 12 };
    enum : uint8_t { CmdShowWrite = 30, CmdShowRead = 31, CmdShowAnswer = 32 };
    enum : uint32_t { SUID_Name = 0, SUID_Password = 1 };

    // Record offsets (little-endian words).
    enum : uint32_t {
        AtName = 0,
        AtPassword = 10,
        AtSerial = 22,
        AtAddress = 28,
        AtMask = 32,
        AtWeekDay = 36,
        AtDay = 38,
        AtMonth = 40,
        AtYear = 42,
        AtHours = 44,
        AtMinutes = 46,
        AtSeconds = 48,
        AtGateway = 58
    };

    class Qor_Ek1DmxUniverse : public Qor_OrbNetDmxUniverse {
    public:
        explicit Qor_Ek1DmxUniverse(Qor_Ek1* device);
        bool isIoModeSupported(Qor_IoMode mode) const override;
        Qor_IoMode getIoMode() const override { return IoMode_Output; }
        bool setIoMode(Qor_IoMode mode) override { return mode == IoMode_Output; }
        std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_Unknown}; }
        uint32_t getHwDmxBufferSize() const override { return DmxChannelCount; }
        bool sendDmx(const Qor_DmxSecuredBuffer& buffer) override;
        bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
        uint16_t getSequence() const { return _sequence; }

    private:
        Qor_Ek1* _ek1;
        uint16_t _sequence = 0;
    };

    using Qor_OrbNetDevice::getInterface;
    using Qor_OrbNetDevice::isConfigUpToDate;

    Qor_Ek1(const Qor_HostAddress& address, const Qor_HostAddress& localAddress, Qor_OrbNetBus* bus,
            const DeviceInfo4& info);
    ~Qor_Ek1() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);

    // Model facts.
    const char* getKemID() const override { return EK1ID; }
    uint32_t getTcpSendBufferSize() const override { return TcpFrameSize; }
    uint32_t sizeOfPoolReply() const override { return PollReplySize; }
    NetDeviceType getOrbNetDeviceType() const override { return NetDevice_Ek1; }
    bool needAck() override { return false; }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Ek1; }
    Qor_ProductCode getProductCode() const override { return Qor_ProductCode(10); }
    uint32_t getSerialMin() const override { return 3608000; }
    uint32_t getSerialMax() const override { return 3615000; }
    uint32_t getConfigurationSize() const override { return 0; }
    bool isDeviceSideBackwardCompatibilitySupported() override { return false; }
    uint32_t getUniversesCount() override { return 1; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    bool pUpdateConfigTcp() override { return pNotSupported(); }
    bool sendAlive() override;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    bool initialize(bool full) override;
    bool isConfigUpToDate(bool force) override;
    void setConfigDirty() override;
    // The record's serial is the low part: the offset is added before comparing.
    bool isSameDeviceAdapter(NetDeviceType type, const DeviceInfo4& record) const override;
    bool setDmxIoMode() override { return setMode(Mode_DmxInOut); }
    bool getMac(std::vector<uint8_t>&) override { return pNotSupported(); }
    bool getMac(uint32_t, std::vector<uint8_t>&) override { return pNotSupported(); }
    bool checkNetworkConnection(uint64_t* elapsedUs) override;
    bool checkNetworkConnection(uint64_t& replyTimeUs) override;
    bool setDmxSettings(uint32_t, const DMXConf&) override { return true; }
    bool getRawConfiguration(std::vector<uint8_t>&) override { return pNotSupported(); }
    bool isDhcpReleaseSupported() override { return false; }
    bool isGetHardwareUIDSupported() override { return true; }
    static bool performStaticTest() { return true; }

    // Configuration record.
    bool writeRawConfig(const uint8_t* record, uint32_t size) override;
    bool readRawConfig(uint8_t* record, uint32_t size) override;
    // One attempt: error 29 within 300 ms of the last good read, nothing sent.
    bool readRawConfig_withoutRetry(uint8_t* record, uint32_t size);
    const uint8_t* getCachedRecord() const { return _record; }

    // Settings.
    void declareSettings() override;
    bool storeSettings(bool) override;
    bool restoreDefaultSettings(bool) override { return pNotSupported(); }
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    std::string getPassword() const override;
    void setPassword(const std::string& password) override;
    bool isSecretSetting(uint32_t uid) const override {
        return uid == SUID_Password || Qor_OrbSettingsInterface::isSecretSetting(uid);
    }

    // Firmware: none carried.
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return nullptr; }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override { return 0; }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return FirmwareVersionMin; }
    uint32_t getCompatibleFirmwareMax() const override { return FirmwareVersion; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override {
        return FirmwareVersion;
    }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel) const override;
    uint64_t getDeviceFirmwareDate() const override { return 0; }
    bool canUpdateFirmware() override { return false; }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel) const override { return {}; }
    bool isModuleVersionSupported(uint8_t) const override { return false; }
    bool updateFirmware(Qor_FirmwareChannel) override { return pNotSupported(); }

    // Computed show.
    uint64_t getHwMemorySize() override { return _memorySize; }
    bool enterStandAloneMode() override { return setMode(Mode_StandAlone); }
    bool leaveStandAloneMode() override { return setMode(Mode_DmxInOut); }
    bool isInStandAloneMode() override { return getMode() == Mode_StandAlone; }
    int32_t getShowVersionIntoDevice() override { return 258; }
    bool writeBinaryShow(const std::vector<unsigned char>& show) override;
    bool readBinaryShow(std::vector<unsigned char>& show) override;
    bool readBinaryShow(uint64_t, void*, size_t) override { return pNotSupported(); }

    // Clock.
    bool getRtc(RtcData& data) override;
    bool setRtc(const RtcData& data) override;
    int getAdvancedRtcSupport() const override { return 0; }
    bool getSunriseSunsetParam(int&, double&, double&) override { return pNotSupported(); }
    bool setSunriseSunsetParam(int, double, double) override { return pNotSupported(); }
    bool isFullDstParam() const override { return pNotSupported(); }
    bool getSimpleDstParam(uint8_t&, uint8_t&, uint8_t&, uint8_t&) override {
        return pNotSupported();
    }
    bool getFullDstParam(FullDstParamStruct&) override { return pNotSupported(); }
    bool setSimpleDstParam(uint8_t, uint8_t, uint8_t, uint8_t) override { return pNotSupported(); }
    bool setFullDstParam(const FullDstParamStruct&) override { return pNotSupported(); }
    bool isSupportedNtp() const override { return false; }
    bool setNtpServer(bool, const std::string&) override { return pNotSupported(); }
    bool getNtpServer(bool&, std::string&) override { return pNotSupported(); }

    // IP configuration of the one adapter.
    bool canModifyIpConf(uint32_t adapter) override;
    bool getIpConfUsedField(uint32_t adapter, bool& enabled, bool& dhcp, bool& gateway,
                            uint32_t& dnsCount) override;
    bool setIpConf(uint32_t adapter, bool enabled, bool dhcp, const Qor_HostAddress& address,
                   const Qor_HostAddress& mask, const Qor_HostAddress& gateway,
                   const std::vector<uint8_t>& mac, const std::list<Qor_HostAddress>& dns) override;
    bool getIpConf(uint32_t adapter, bool& enabled, bool& dhcp, Qor_HostAddress& address,
                   Qor_HostAddress& mask, Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                   std::list<Qor_HostAddress>& dns) override;

    // Readers of the device's frames (error 34 for a frame that is not the wanted one).
    // The configuration answer: family id, opcode 12 and `size` record bytes from 10.
    static bool readConfigReply(const uint8_t* frame, size_t length, uint8_t* record,
                                uint32_t size);
    // A show block answer: family id and 32 at 8; block 0 gives the block count (at most
    // maxBlocks) and 792 bytes, a later one its byte count (at most the 1010 of its frame).
    static bool readShowAnswer(const uint8_t* frame, size_t length, bool first, uint64_t maxBlocks,
                               uint16_t& blocks, std::vector<uint8_t>& out);

    // The record's little-endian words and addresses.
    static uint16_t word(const uint8_t* record, uint32_t at);
    static void putWord(uint8_t* record, uint32_t at, uint16_t value);
    static Qor_HostAddress addressAt(const uint8_t* record, uint32_t at);
    static void putAddress(uint8_t* record, uint32_t at, const Qor_HostAddress& address);

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    void pUpdateDeviceInfo(const DeviceInfo4& record) override;
    bool pOpenCommunication(bool full) override;

private:
    using Table = Qor_InterfaceTable<Qor_Ek1>;
    static const Table::Row Interfaces[];

    static bool pNotSupported();
    // The configuration frame with the family id and opcode, `size` bytes from 10 on.
    std::vector<uint8_t>& pFrame(uint16_t opCode, const uint8_t* data = nullptr, uint32_t size = 0);
    // Sends the whole TCP frame on the channel; released after.
    bool pSendFrame();
    // Reads the record with retries into the cache when `fresh`, else the cache when loaded.
    bool pRecord(bool fresh);
    bool pWaitRediscovery();

    uint64_t _memorySize = 0;
    Qor_HighResolutionTimer _readTimer;
    uint8_t _record[RecordSize] = {};
    std::atomic<bool> _discoveryReceived{false};
    // The record cache is valid (discovery records never make it so).
    std::atomic<bool> _recordLoaded{false};
    uint8_t _busy = 0;
    // A password set here and not yet stored: a refresh keeps it over the device's.
    std::atomic<bool> _passwordPending{false};
};
