#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbPacedDmxUniverse.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Thread.h"

// The fifth-generation USB DMX interfaces: the configuration record in the device's EEPROM
// (name, default mode, DMX in/out byte, serial from the configuration address on), the port
// and button bytes by their own requests, 512-byte bulk frames out and an input thread per
// input universe. The variants give identity, universes and the configuration load.
class Qor_Parvo5 : public Qor_OrbUsbDevice, public Qor_UsbIoPortDevice<2> {
public:
    class Qor_Parvo5DmxUniverse;

    static constexpr uint8_t RequestMode = 0x06;
    static constexpr uint8_t RequestPortByte = 0x17;
    static constexpr uint8_t RequestButtonByte = 0x19;
    static constexpr uint8_t RequestConfigurationAddress = 0x23;
    static constexpr uint8_t RequestEeprom = 0x24;
    static constexpr uint16_t EepromIndex = 1;
    static constexpr uint32_t EepromChunk = 1024;
    static constexpr uint32_t EepromTimeoutMs = 2000;
    static constexpr uint32_t EepromPauseMs = 10;
    // The word address of a request reaches 128 KiB.
    static constexpr uint64_t EepromSize = 0x20000;
    static constexpr uint32_t NameSize = 30;
    static constexpr uint32_t DefaultModeOffset = 30;
    static constexpr uint32_t DmxInOutOffset = 31;
    static constexpr uint32_t SerialOffset = 32;
    static constexpr uint32_t HardwareProductCode = 0xCAFE;

    Qor_Parvo5(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo5() override;

    using Qor_OrbUsbDevice::getInterface;
    using Qor_OrbUsbDevice::isInterfaceSupported;

    // 0 on any failure, a reply shorter than its two bytes included.
    uint32_t getConfigurationAddress();
    // Chunks of 1024 bytes with a 10 ms pause after each whole one. A write starts on an even
    // address and stays below 128 KiB (23, nothing sent): the word address would wrap onto
    // the record.
    bool writeEeprom(uint32_t address, uint32_t length, const uint8_t* data);
    bool readEeprom(uint32_t address, uint32_t length, uint8_t* buffer);
    bool writeName(const uint8_t name[NameSize]);
    bool readName(uint8_t name[NameSize]);
    bool writeDefaultMode(uint8_t mode);
    bool readDefaultMode(uint8_t& mode);
    bool writeConfigDmxInOut(uint8_t value);
    bool readConfigDmxInOut(uint8_t& value);
    bool writeSerial(uint32_t serial);
    bool readSerial(uint32_t& serial);
    uint32_t getStoredConfigurationAddress() const { return _configurationAddress; }

    bool writeRawConfig(const uint8_t* data, uint32_t size) override;
    bool readRawConfig(uint8_t* data, uint32_t size) override;
    bool getRawConfiguration(std::vector<uint8_t>& record) override;
    bool isGetHardwareUIDSupported() override { return false; }
    uint32_t getConfigurationSize() const override { return 0; }
    bool setDmxSettings(uint32_t, const DMXConf&) override { return true; }
    using Qor_OrbDmxDevice::setDmxSettings;
    bool storeSettings(bool) override;
    bool restoreDefaultSettings(bool) override;
    // The decimal firmware number as three packed digits: 310 gives 0x310.
    uint16_t getDeviceFirmwareVersion() const override;
    bool isModuleVersionSupported(uint8_t) const override { return false; }

    // The device lock first, then the universe table's: the close visits the table while
    // holding the device, and building a universe loads the record under the device lock.
    Qor_DmxUniverse* getDmxUniverse(uint32_t index) override;

    // Port byte 0 (request 0x17) and the button byte (request 0x19), read on every call.
    bool updateAllIoPort() override;
    using Qor_UsbIoPortDevice<2>::updateAllIoPort;

protected:
    // Closed, Error and Error Disconnected stop the input threads first.
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    // Stops each input's thread and frees it; on an input's own thread that one is only asked
    // to end.
    void pStopInputThreads();
    bool pGetHardwareUID(uint32_t words[4]) override;
    // The variants' shared steps: the record's address and serial once, and the mode
    // request with its single zero byte.
    bool pLoadConfiguration();
    bool pSendMode(uint8_t request, Mode mode);

private:
    bool pEepromTransfer(bool in, uint32_t address, uint32_t length, uint8_t* data);
    // Both bytes of request 0x23, or false (a short reply: 18).
    bool pReadConfigurationAddress(uint32_t& address);

    uint32_t _configurationAddress = 0;
};

// One universe: 512-byte bulk frames at most every 25 ms out, a thread filling a double
// buffer from the bulk IN endpoint in input mode.
class Qor_Parvo5::Qor_Parvo5DmxUniverse : public Qor_UsbPacedDmxUniverse, public Qor_Mutex {
public:
    static const uint8_t OutEnpoint[2];
    static const uint8_t InEnpoint[2];
    static constexpr uint32_t FrameSize = 512;
    static constexpr uint32_t ReceiveWindowMs = 10;
    static constexpr uint32_t IdlePauseMs = 30;

    class Qor_ReceivingThread : public Qor_Thread {
    public:
        explicit Qor_ReceivingThread(Qor_Parvo5DmxUniverse* universe);
        ~Qor_ReceivingThread() override;
        void* run() override;
        // From the start asked until the body has ended.
        std::atomic<bool> alive{false};

    private:
        Qor_Parvo5DmxUniverse* _universe;
    };

    Qor_Parvo5DmxUniverse(uint32_t index, Qor_Parvo5* device, const DongleInfo& info);
    ~Qor_Parvo5DmxUniverse() override;

    uint32_t getHwDmxBufferSize() const override { return FrameSize; }
    bool isIoModeSupported(Qor_IoMode mode) const override;
    bool setIoMode(Qor_IoMode mode) override;
    std::set<Qor_IoGender> getIoGenders() const override;
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
    bool receiveDmxBlocking(Qor_DmxSecuredBuffer& buffer, uint32_t timeoutMs);

    bool startRecevingThread();
    void stopRecevingThread();
    bool isReceivingThreadRunning();
    bool hasReceivingThread();

private:
    friend class Qor_ReceivingThread;
    // The thread's check: false when it must end; busy while another thread holds the device.
    bool pThreadCheck(bool& busy);
    // The bulk IN read alone, without the device lock.
    // On the input thread, a lost device is closed only once the device is free and the
    // thread not told to end: whoever holds the device may be closing it, waiting for it.
    bool pReceive(Qor_DmxSecuredBuffer& buffer, uint32_t timeoutMs);

    Qor_Parvo5* _device;
    Qor_Mutex _bufferLock{Qor_Mutex::Recursive};
    uint32_t _fillIndex = 0;
    Qor_DmxSecuredBuffer _input[2];
    uint8_t _rawInput[FrameSize] = {};
    Qor_ReceivingThread* _thread = nullptr;
};
