#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderDevice.h"

// The key block kind of a ciphered bootloader: 0 a 128-byte block, 1 a 33-byte one.
enum CipherAlgo : int32_t { CipherAlgo_0 = 0, CipherAlgo_1 = 1 };

// A bootloader taking its image enciphered: the key block, the device's word that its
// cipher is ready, then the blocks, each followed by a readiness check; three attempts of
// the whole sequence. The library sends key and image as they are. Also the identity
// requests (serial number, unique ids) and the backup firmware.
template <CipherAlgo A>
class Qor_OrbUsbCipherBootloaderDevice : public Qor_OrbUsbBootloaderDevice {
public:
    static constexpr uint32_t KeyTimeoutMs = 60000;
    static constexpr uint32_t ReadyAfterBlockMs = 1000;
    static constexpr uint32_t BackupTimeoutMs = 30000;
    static constexpr uint32_t WriteAttempts = 3;

    Qor_OrbUsbCipherBootloaderDevice(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_OrbUsbBootloaderDevice(std::move(transfer), bus) {}

    virtual const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const = 0;
    int getProductionKey(uint16_t bootloaderVersion) const override = 0;
    virtual CipherAlgo getCipherAlgo() const { return A; }
    uint32_t getKeySize() const { return A == CipherAlgo_0 ? 128 : 33; }

    bool writeFlashProductionBuffer(const uint8_t* key, std::vector<uint8_t> data) override;
    virtual bool isUsbStackReady(uint32_t) { return true; }
    virtual bool isCryptographyReady(uint32_t) { return true; }
    using Qor_OrbUsbBootloaderDevice::writeFlash;
    // Blocks at base + 256 n, progress throttled to about 200 reports; a pipe or general
    // failure is replaced by the device's own code when it can be read.
    virtual bool writeFlash(uint32_t request, uint64_t length, const uint8_t* data,
                            const std::string& text, uint32_t base);
    // A missing key block is refused (28) before the device is touched.
    bool writeCrypedFlashBuffer(const uint8_t* key, uint32_t keyLength, std::vector<uint8_t> image,
                                bool production, const std::string& text);

    bool updateFirmware(Qor_FirmwareChannel channel) override;
    uint32_t getSerialNumber() override;
    bool test_writeFirmwareFlashBuffer(const std::vector<uint8_t>& image) override;
    bool getHardwareUID(uint32_t words[4]) override;
    bool getComponentUID(std::vector<uint32_t>& words, ComponentUid component) override;
    HwUids getHwUids() override;
    bool isGetFlashUIDSupported() override { return false; }
    bool installBackupFirmware() override;

protected:
    bool pExitCarriesDataByte() const override { return false; }

private:
    bool _serialKnown = false;
    uint32_t _serial = 0;
};

extern template class Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>;
extern template class Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_1>;
