#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Firmware/Qor_BootloaderInterface.h"
#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_ProductCode.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_String.h"
#include "Runtime/Qor_WString.h"

class Qor_Device;
class Qor_HttpConnection;
class Qor_HttpRequest;
class Qor_HttpRequestResult;
class Qor_IoPortInterface;
class Qor_Show;

// Base of the factory production drivers of one device model: production firmware
// through the bootloader (from the tool's builder or a server token), the model's
// tests and post-production actions, and finalisation. Only a production tool's
// process produces: production enters the library through the exported producer
// functions alone, which check once (Qor_ProductionGuard) and answer 31 elsewhere.
// One producer runs one device at a time on one thread; the server session is the
// process's, shared by every producer.
class Qor_OrbDeviceProducer : public Qor_BootloaderInterface::CallBackOnProgress,
                              public Qor_ApiObject,
                              public Qor_FirmwareManagementInterface::CallBackOnProgress {
public:
    class CallBackOnProductionProgress : public Qor_Listener {
    public:
        virtual void onProductionProgress(Qor_OrbDeviceProducer* producer, uint32_t done,
                                          uint32_t total, const Qor_WString& text,
                                          bool isSubStep) = 0;
        // The operator must do something, such as press a button.
        virtual void onAskUserAction(const Qor_String& message) = 0;
    };

    // The production tool's builder of ciphered production images.
    class IFirmwareBuilder {
    public:
        virtual ~IFirmwareBuilder() = default;
        virtual bool build(std::vector<uint8_t>& image, std::vector<uint8_t>& keyBlock,
                           uint32_t serial, uint32_t productionCode,
                           Qor_BootloaderInterface::HwUids uids, uint16_t blVersion,
                           bool option) = 0;
    };

    enum ProductionProfile : int32_t {
        ProductionProfile_Factory = 0,
        ProductionProfile_Shipping = 1
    };

    // The signed head of a firmware token.
    struct Token {
        static constexpr size_t Size = 108;
        static constexpr size_t SignedSize = 32;
        static constexpr size_t SignatureOffset = 44;
        uint8_t bytes[Size] = {};
        // Part A (bytes 0-3, big-endian) XOR part B (bytes 32-35, little-endian).
        uint32_t getValue() const;
        // Part A (bytes 8-11, big-endian) XOR part B (bytes 36-43, little-endian).
        uint64_t getExpiry() const;
    };

    // The record whose SHA-256 the token's signature covers.
    struct TokenDataHash {
        static constexpr size_t Size = 452;
        static constexpr size_t ValueOffset = 0, ExpiryOffset = 4, HardwareUidOffset = 12,
                                LoginOffset = 28, LoginSize = 256, PasswordOffset = 284,
                                PasswordSize = 64, MachineOffset = 348, MachineSize = 40,
                                DigestOffset = 388, HeadOffset = 420;
        uint8_t bytes[Size] = {};
    };

    struct Demoshows {
        int32_t id = 0;
        Qor_String name;
        bool selected = false;
    };

    using Creator = Qor_OrbDeviceProducer* (*)();

    Qor_OrbDeviceProducer();
    ~Qor_OrbDeviceProducer() override;

    // Both progress bases: always a sub-step of the current main step.
    void onFirmwareUpdatingProgress(const Qor_Device* device, uint32_t done, uint32_t total,
                                    const Qor_WString& text) override;
    virtual bool writeFirmwareProduction(Qor_Device* device, IFirmwareBuilder* builder,
                                         uint32_t serial, uint32_t productionCode, bool option);
    virtual bool writeFirmwareProduction(Qor_Device* device, IFirmwareBuilder* builder,
                                         uint32_t serial, Qor_ProductCode productCode, bool option);
    virtual bool writeFirmwareProductionFromQuintrel(Qor_Device* device, uint32_t serial,
                                                     Qor_ProductCode productCode,
                                                     const Qor_WString& comment,
                                                     bool configurationSectorOnly);
    virtual bool postProductionAction(Qor_Device* device) = 0;
    virtual bool testDevice(Qor_Device* device) = 0;
    virtual void finalize(Qor_Device* device);
    virtual std::vector<Qor_ProductCode> getSupportedProductsCodes();
    virtual Qor_DeviceTypeId getProducedDeviceTypeId() const = 0;
    virtual Qor_String getProducedDeviceUID(uint32_t serial);
    virtual unsigned getMinSerialNumber() const = 0;
    virtual unsigned getMaxSerialNumber() const = 0;
    virtual bool isQuintrelProducer() const { return true; }
    virtual Qor_String getVersionInformation() const;
    virtual bool abortProductionSteps() { return false; }
    virtual Qor_WString getJsonProductionLog() const;

    // Registry. Null (no error) for a type without a producer or when out of memory;
    // outside a production tool null with error 31.
    static Qor_OrbDeviceProducer* getProducerForDevice(Qor_DeviceTypeId id);
    // The models' producers record themselves here, ids first to last inclusive.
    static void registerProducer(Qor_DeviceTypeId first, Qor_DeviceTypeId last, Creator creator);
    static int32_t getVersionNumber() { return 24; }
    static std::vector<Qor_DeviceTypeId> getSupportedProducedDevicesIds();

    // Progress.
    void addCallBackOnProgress(CallBackOnProductionProgress* listener);
    void removeCallBackOnProgress(CallBackOnProductionProgress* listener);
    void emitProducerProgress(Qor_OrbDeviceProducer* producer, uint32_t done, uint32_t total,
                              const Qor_WString& text, bool isSubStep);
    void emitAskUserAction(const Qor_String& message);

    // Results: true exactly when the recorded code is 0.
    bool testDeviceLogs(Qor_Device* device, Qor_WString& description);
    bool postProductionActionLogs(Qor_Device* device, Qor_WString& description);
    int32_t getTestResultCode() const { return _testResultCode; }
    const Qor_WString& getTestResultText() const { return _testResultText; }
    int32_t getPostProductionResultCode() const { return _postProductionResultCode; }
    const Qor_WString& getPostProductionResultText() const { return _postProductionResultText; }

    // Identity and settings.
    void setRecoverSerialNumber(uint32_t serial) { _serialNumber = serial; }
    uint32_t getSerialNumber() const { return _serialNumber; }
    const uint32_t* getNxpUID() const { return _hardwareUid; }
    bool isSerialNumberValid(uint32_t serial) const;
    Qor_String getHwUidsJson() const { return _hwUidsJson; }
    void setPostProductionActionDemoShowId(int32_t id) { _demoShowId = id; }
    int32_t getPostProductionActionDemoShowId() const { return _demoShowId; }
    void setWifiDeviceTest(Qor_Device* device) { _wifiTestDevice = device; }
    Qor_Device* getWifiDeviceTest() const { return _wifiTestDevice; }
    std::vector<ProductionProfile> getAvailableProductionProfile() const;
    void setProductionProfile(ProductionProfile profile) { _productionProfile = profile; }
    ProductionProfile getProductionProfile() const { return _productionProfile; }
    Qor_String getProductionProfileName(ProductionProfile profile) const;

    // The production server session, shared by the process.
    static bool login(const Qor_String& login, const Qor_String& password);
    static void logout();
    static bool isSessionExist();
    static bool getFirmwareToken(Qor_String& token, uint32_t serial, Qor_ProductCode productCode,
                                 Qor_DeviceTypeId typeId, const Qor_String& uidsJson,
                                 const Qor_WString& comment, uint16_t blVersion,
                                 bool configurationSectorOnly);
    bool sendProductionLogQuintrel(Qor_Device* device);
    static Qor_String requestProductionInfo();
    static bool requestProductionInfoForDevice(Qor_DeviceTypeId typeId, Qor_String& version,
                                               uint64_t& date, bool useCache);
    static std::vector<Demoshows> getDemoShowsFromQuintrel(uint32_t cardSerial);
    std::vector<Demoshows> getDemoShowsFromQuintrel(Qor_Device* device);
    static Qor_Show* getDemoShowFromQuintrel(int32_t demoShowId);
    static Qor_String getLoggedLogin();

    // Firmware tokens.
    bool writeFirmwareProduction(Qor_Device* device, const Qor_String& token);
    static bool extractFirmwareToken(const Qor_String& text, Token& head,
                                     std::vector<uint8_t>& keyBlock, std::vector<uint8_t>& image);
    static void hashFirmware(const std::vector<uint8_t>& image,
                             const std::vector<uint8_t>& keyBlock, uint8_t digest[32]);
    static bool checkToken(const Token& head, const uint32_t hardwareUid[4],
                           const uint8_t firmwareDigest[32]);
    static bool buildLoginPwd(TokenDataHash& record, const Qor_String& login,
                              const Qor_String& sha256Password, const Qor_String& machineUid);
    Qor_Device* getProducedDevice(uint32_t timeoutMs, bool lockDevice);

    // Shared device tests: true on success, else false with the reason as the last error.
    // The device clock within 2 s of the computer's (64 otherwise).
    bool testDeviceClock(Qor_Device* device);
    // Stand-alone mode entered and, half a second later, left; both must succeed.
    bool testStandAlone(Qor_Device* device);
    // Universe 0 to output, then 512 zeros.
    bool testDeviceDMX_BlackOut(Qor_Device* device);
    // Every universe to output, then red, green and blue four times (about 6.25 s).
    bool testDeviceDMX_RGB(Qor_Device* device);
    // Universe 0 cabled to universe 1: four random frames must come back each time
    // (64 otherwise); the weak form needs one of four.
    bool testDeviceDmx_1To2universe(Qor_Device* device);
    bool testDeviceDmx_1To2universeWeak(Qor_Device* device);
    // Every universe's own self test.
    bool testDeviceDmx_Self(Qor_Device* device);
    // All buttons released, then each pressed in turn, 20 s per phase (64 otherwise).
    bool testButtons(Qor_Device* device, uint32_t maxButtons);
    // The same, or the ports one by one when the operator starts with port 1.
    bool testButtonsOrPorts(Qor_Device* device, uint32_t maxButtons);
    Qor_String getButtonCheckHint() const { return _buttonCheckHint; }
    // The device's current drive becomes drive driveIndex within 20 s (the operator takes
    // the card out as the prompt asks).
    bool waitDrive(Qor_Device* device, uint8_t driveIndex, const Qor_String& prompt);
    // The link answers within three tries (a second apart).
    bool testDeviceEthernet(Qor_Device* device);

    // Post-production: the device clock set to the computer's local time (19 without a
    // clock); the memory card formatted (false without a card).
    bool postProductionSetClock(Qor_Device* device);
    bool postProductionCheckSD(Qor_Device* device);
    // The settings' "NTP Enable" item switched and stored (54 without it).
    bool changeNtpSettings(Qor_Device* device, bool enable);
    // The demo show into a device of new stand-alone shows, or its show erased for id 0
    // (34 when the server has no such show of that id).
    bool postProductionWriteNsaShow(Qor_Device* device, int32_t demoShowId);
    // Each peripheral that can be updated: written when it needs it, else reported up to
    // date; one progress step each, counted in step. Stops at the first failed write.
    bool postProductionWritePeripheral(Qor_Device* device, uint32_t& step, uint32_t stepCount);
    // The demo show into a computed stand-alone device, or its show erased for id 0 (34
    // when the server has no computed show of that id).
    bool postProductionWriteShow(Qor_Device* device, int32_t demoShowId);
    // The Wi-Fi module restored, in dual mode and set to reconnect; and its firmware the
    // released one (54 otherwise). Each call a step of the caller's counter.
    bool postProductionConfigureWifi(Qor_Device* device, uint32_t& step, uint32_t stepCount);
    bool postProductionCheckWifiFirmwareVersion(Qor_Device* device, uint32_t& step,
                                                uint32_t stepCount);
    // Post-production: the MAC is the maker's prefix and the device number (serial +
    // offset - first serial), corrected where the device lets it be written.
    bool postProductionCheckMac(Qor_Device* device, uint32_t macOffset);
    // False (54) when the number does not fit the 24 bits after the prefix.
    static bool getExpectedMac(uint32_t serial, uint32_t macOffset, uint32_t minSerial,
                               std::vector<uint8_t>& mac);
    // The produced device's access point, as a second device with Wi-Fi scans for it.
    static bool testWifi(Qor_Device* accessPointScanner, const Qor_String& accessPointName);
    static bool isWantedAccessPoint(const Qor_String& name, const Qor_String& wanted);

protected:
    std::vector<uint8_t> _productionKeyBlock;
    std::vector<uint8_t> _productionImage;
    Qor_String _buttonCheckHint;
    int32_t _demoShowId = 0;
    Qor_Device* _wifiTestDevice = nullptr;
    ProductionProfile _productionProfile = ProductionProfile_Factory;
    uint32_t _hardwareUid[4] = {};
    Qor_BootloaderInterface::HwUids _componentUids;
    Qor_String _hwUidsJson;
    uint32_t _serialNumber = 0;

private:
    bool pReleasePhase(Qor_IoPortInterface& ports, uint32_t buttons, bool withPorts);
    // The panel once its buttons (at most maxButtons of them) are released, or null.
    Qor_IoPortInterface* pReleasedPanel(Qor_Device* device, uint32_t maxButtons, bool withPorts,
                                        uint32_t& buttons);
    bool pPressButton(Qor_IoPortInterface& ports, uint32_t index);
    bool pRecord(bool passed, int32_t& code, Qor_WString& text, Qor_WString& description);

    Qor_WString _currentStepText;
    uint32_t _mainDone = 0, _scaledDone = 0, _scaledTotal = 0, _mainTotal = 0;
    Qor_ListenerManager<CallBackOnProductionProgress> _progressListeners;
    int32_t _testResultCode = Qor_Error_Qor_TestFailed;
    Qor_WString _testResultText{L"Test not performed"};
    int32_t _postProductionResultCode = Qor_Error_Qor_TestFailed;
    Qor_WString _postProductionResultText{L"Test not performed"};
};
