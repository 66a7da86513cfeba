#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "OrbDevices/Qor_OrbDmxUniverse.h"

class Qor_DmxTuning;

// USB base of the devices on the newer NXP controllers: asynchronous DMX output with a
// count of frames still travelling (every mode and IO-mode change drains it first), two
// IO-mode protocols (the newer one probed once per device), event input and RDM on an
// armed bulk IN, and restart rules from the firmware build date.
class Qor_OrbMarrowNxpDevice : public Qor_OrbUsbDevice {
public:
    class Qor_OrbMarrowNxpDmxUniverse;
    static const uint8_t Lpc17xxOutEnpoint[3];
    static const uint8_t Lpc17xxInEnpoint[3];
    static const uint8_t Lpc15xxOutEnpoint[3];
    static const uint8_t Lpc15xxInEnpoint[3];
    // Firmware built after this date restarts and speaks the backward-compatible protocol.
    static constexpr uint64_t RestartFirmwareDate = 1384942220;
    static constexpr uint64_t PendingWaitMs = 5000;
    static constexpr uint32_t SetModeTimeoutMs = 10000;

    Qor_OrbMarrowNxpDevice(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_OrbMarrowNxpDevice() override;

    uint32_t getAsyncUsbDmxOutSupport() override { return 1; }
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    using Qor_OrbUsbDevice::getInterface;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    bool readRawConfig(uint8_t* data, uint32_t size) override;
    bool isDeviceSideBackwardCompatibilitySupported() override;
    void onAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                        unsigned length) override;

    virtual bool isIoMode2Supported();
    bool canRestart() override;
    bool setDmxIoMode() override;
    bool waitForPendingDmxOut(uint64_t timeoutMs) override;
    virtual bool checkScreenCommunicationTest(bool& ok);
    virtual bool isScreenTestSupported() { return false; }

    // Error 17 once the time-out has passed with frames still travelling.
    bool pwaitForPendingDmxOut(uint64_t timeoutMs);
    void startNewPendingDmxOut() { _pendingDmxOut.fetch_add(1); }
    // Never below zero, even for a completion nobody counted.
    void endPendingDmxOut();
    uint32_t getPendingDmxOutCount() const { return _pendingDmxOut.load(); }
    // The start-scene choices: "Last scene played" when there is a clock, then the scenes.
    std::vector<Qor_Variant> startSceneVector();
    static constexpr const char* LastScenePlayed = "Last scene played";
    // Whether the first choice is "Last scene played" (then stored as -1, scenes from 0).
    static bool leadsWithLastScenePlayed(const std::vector<Qor_Variant>& choices);
    // The choice at `position`, the first one when outside; nothing when there are none.
    static void startSceneChoice(const std::vector<Qor_Variant>& choices, int64_t position,
                                 Qor_Variant& value);
    // The position of `value` among the choices; false with 28 when it is none of them, so
    // that no code the device does not know is stored.
    static bool startScenePosition(const std::vector<Qor_Variant>& choices,
                                   const Qor_Variant& value, int64_t& position);

protected:
    bool initialize(bool full) override;
    bool pSetMode(Mode mode) override;

private:
    std::atomic<int32_t> _ioMode2Support{0};
    std::atomic<uint32_t> _pendingDmxOut{0};
};

// One DMX port of a newer-NXP device.
class Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse : public Qor_OrbDmxUniverse {
public:
    // An input frame is waited for this long at most (then 17).
    static constexpr uint32_t ReceiveTimeoutMs = 5000;

    Qor_OrbMarrowNxpDmxUniverse(uint32_t index, Qor_OrbMarrowNxpDevice* device,
                                const DongleInfo* info, uint8_t outEndPoint, uint8_t inEndPoint,
                                bool channelCountTuning);
    Qor_OrbMarrowNxpDmxUniverse(uint32_t index, Qor_OrbMarrowNxpDevice* device,
                                const DongleInfo& info, uint8_t outEndPoint, uint8_t inEndPoint,
                                bool channelCountTuning);
    ~Qor_OrbMarrowNxpDmxUniverse() override;

    bool pResetFramesStatistics() override;
    bool isIoModeSupported(Qor_IoMode mode) const override;
    bool setIoMode(Qor_IoMode mode) override;
    bool isDmxTuningSupported() const override { return true; }
    Qor_DmxTuning* getTuning() override;
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
    uint64_t getDroppedFramesCount() override;
    bool resetFramesStatistics() override;
    bool performDmxSelfTest(bool& passed) override;
    bool sendDmx(const Qor_DmxSecuredBuffer& frame) override;
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
    bool rdmSend(const std::vector<uint8_t>& frame) override;
    uint32_t getRdmProductUid() override;
    virtual bool encryptDmxBuffer(uint8_t* bytes, uint32_t length) = 0;

    bool setIoMode1(Qor_IoMode mode);
    bool setIoMode2(Qor_IoMode mode);
    bool checkBuffer();
    uint8_t getInEndPoint() const { return _inEndPoint; }
    uint8_t getOutEndPoint() const { return _outEndPoint; }
    // On the transfer's completion thread, without the device mutex.
    void usbDataReceived(Qor_ErrorCode error, unsigned length);

private:
    bool pSetIoMode(Qor_IoMode mode, bool newProtocol);
    // Error 19 for a universe or mode the older table has no code for.
    bool pModeValue(Qor_IoMode mode, uint16_t& code) const;
    bool pArmIn(const std::shared_ptr<Qor_UsbTransfert>& transfer);

    Qor_OrbMarrowNxpDevice* _device;
    bool _ioModeSet = true;
    bool _deviceDroppedCount = true;
    uint8_t _outEndPoint;
    uint8_t _inEndPoint;
    std::unique_ptr<uint8_t[]> _buffer;
    std::unique_ptr<Qor_DmxTuning> _tuning;
};
