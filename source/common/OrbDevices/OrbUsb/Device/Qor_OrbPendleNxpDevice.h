#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

#include "Dmx/Qor_DmxUniverse.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbRtc.h"
#include "Runtime/Qor_HighResolutionTimer.h"

class Qor_OrbCryptography;

// USB base of the devices on the first NXP controllers: DMX out as one 576-byte bulk frame
// of nine separately enciphered 64-byte blocks at most every 25 ms, DMX in on request, the
// IO mode by its own request, configuration in 64-byte requests, and the clock.
class Qor_OrbPendleNxpDevice : public virtual Qor_OrbUsbDevice, public Qor_UsbRtc {
public:
    class Qor_OrbPendleNxpDmxUniverse;
    class Qor_Parvo7UsbDmxUniverse;
    // Room of the configuration path: four 64-byte requests.
    static constexpr uint32_t OldUsbConfigSize = 256;
    static constexpr uint32_t ValueWordOffset = 36;

    Qor_OrbPendleNxpDevice(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_OrbPendleNxpDevice() override;

    bool canRestart() override { return Qor_Device::isCommunicationOpen(); }
    // A restart refused as unsupported is tried once more through the bootloader.
    bool restart(bool emitHotPlug, bool waitReload);
    bool setDmxIoMode() override { return setMode(Mode_DmxInOut); }
    bool ingnorePipeErrorInEnterBootloaderMode() override { return true; }
    uint32_t getAsyncUsbDmxOutSupport() override { return 2; }
    bool getExtraDataChangeMode(Mode mode, void*& data, size_t& size) override;

    bool readRawConfigOldUsb(uint8_t* buffer, uint32_t length);
    // Longer records than the path's 256 bytes are refused (23), nothing written.
    bool writeRawConfigOldUsb(const uint8_t* data, uint32_t length);
    // Erased identity fields of a freshly produced device read as empty.
    void catchProductionBug();
    bool getSunriseSunsetParam_SpecificVR(int& timeZone, double& latitude, double& longitude);
    bool setSunriseSunsetParam_SpecificVR(int timeZone, double latitude, double longitude);

    // The record's serial and product code must be the device's (31); identity fields come
    // from the device and the value's low 32 bits go to byte 36.
    template <class Conf>
    bool writeConfig(Conf record, uint64_t value) {
        static_assert(sizeof(Conf) >= ValueWordOffset + 4, "a record with the common head");
        auto* header = reinterpret_cast<Qor_OrbConfigurationHeader*>(&record);
        if (!pWriteHeaderChecked(*header)) return false;
        pPutValueWord(reinterpret_cast<uint8_t*>(&record), value);
        return writeRawConfig(reinterpret_cast<const uint8_t*>(&record), sizeof(Conf));
    }
    template <class Model>
    bool writeDefaultConfig(uint64_t value) {
        auto record = Model::DefaultConfiguration;
        auto* header = reinterpret_cast<Qor_OrbConfigurationHeader*>(&record);
        header->serialNumber = getSerialNumber();
        header->productCode = getHwProductCode();
        header->headerWord = getHeaderWord();
        pPutValueWord(reinterpret_cast<uint8_t*>(&record), value);
        return writeRawConfig(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
    }
    template <class Model>
    bool writeSnAndProductCode(uint32_t serial, uint32_t productCode) {
        auto record = Model::DefaultConfiguration;
        auto* header = reinterpret_cast<Qor_OrbConfigurationHeader*>(&record);
        header->serialNumber = serial;
        header->productCode = productCode;
        header->headerWord = 0;
        pPutValueWord(reinterpret_cast<uint8_t*>(&record), 0);
        return writeRawConfig(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
    }

protected:
    bool pRestart(bool emitHotPlug, bool waitReload) override;

private:
    static void pPutValueWord(uint8_t* record, uint64_t value);
};

// One DMX port of an older-NXP device.
class Qor_OrbPendleNxpDevice::Qor_OrbPendleNxpDmxUniverse : public Qor_DmxUniverse {
public:
    static const uint8_t OutEnpoint[3];
    static const uint8_t InEnpoint[3];
    static constexpr uint32_t FrameSize = 576;
    static constexpr uint32_t PacingMs = 25;

    Qor_OrbPendleNxpDmxUniverse(int index, Qor_OrbPendleNxpDevice* device, const DongleInfo* info);
    ~Qor_OrbPendleNxpDmxUniverse() override;

    bool isIoModeSupported(Qor_IoMode mode) const override;
    bool setIoMode(Qor_IoMode mode) override;
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_Unknown}; }
    uint32_t getHwDmxBufferSize() const override { return 512; }
    // False (nothing may go out) when the device's cipher refused the block.
    virtual bool encryptDmxBuffer(uint8_t* bytes, uint32_t length);
    bool sendDmx(const Qor_DmxSecuredBuffer& frame) override;
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
    bool checkBuffer();
    // The frame as it last went out (the tests read it).
    const uint8_t* getFrame() const { return _frame; }
    // At most one frame per this many milliseconds goes out.
    virtual uint32_t getPacingMs() const { return PacingMs; }

protected:
    Qor_OrbPendleNxpDevice* getPendleDevice() const { return _device; }
    uint8_t* getHwBuffer() { return _buffer.get(); }
    uint8_t getOutEndPoint() const;
    uint8_t getInEndPoint() const;

private:
    // Error 19 for a universe or mode the code table does not hold.
    bool pModeValue(Qor_IoMode mode, uint16_t& code) const;
    bool pBuildFrame(const Qor_DmxSecuredBuffer& frame);

    Qor_OrbPendleNxpDevice* _device;
    Qor_OrbCryptography* _cipher;
    std::unique_ptr<uint8_t[]> _buffer;
    static constexpr uint32_t FrameRandomBytes = 27;
    static constexpr uint32_t RandomFrames = 64;
    uint8_t _frame[640] = {};
    uint8_t _random[FrameRandomBytes * RandomFrames] = {};
    uint32_t _randomUsed = sizeof _random;
    Qor_HighResolutionTimer _pacing;
};

// The Parvo 7 universes read their input without asking for it.
class Qor_OrbPendleNxpDevice::Qor_Parvo7UsbDmxUniverse
    : public Qor_OrbPendleNxpDevice::Qor_OrbPendleNxpDmxUniverse {
public:
    // The input read is bounded (17) rather than left to wait for ever.
    static constexpr uint32_t ReceiveTimeoutMs = 5000;

    Qor_Parvo7UsbDmxUniverse(int index, Qor_OrbPendleNxpDevice* device, const DongleInfo* info);
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_Unknown}; }
};
