#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "OrbDevices/Qor_XsaDevice.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"

class Qor_OrbUsbDevice;

// The computed stand-alone show in a USB device's show memory: written in 256-byte blocks
// (the last one zero-padded) and read in 64-byte blocks, each one vendor request 0x15 at
// its byte address. A show write that times out or stalls starts again from address 0,
// three attempts in all. The model constructs the stand-alone mode base with itself.
class Qor_UsbCsaDevice : public virtual Qor_CsaForCsaDevices,
                         public virtual Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>,
                         public Qor_OrbUsbConstantes {
public:
    static constexpr uint8_t RequestShow = 0x15;
    static constexpr uint8_t RequestMemory = 0x20;
    static constexpr uint32_t WriteBlock = 256;
    static constexpr uint32_t ReadBlock = 64;
    static constexpr int WriteAttempts = 3;
    static constexpr uint32_t RetryPauseMs = 200;

    explicit Qor_UsbCsaDevice(Qor_OrbUsbDevice* device);
    ~Qor_UsbCsaDevice() override;

    virtual bool writeFlashShow(uint32_t size, const uint8_t* bytes);
    virtual bool readFlashShow(uint32_t size, uint8_t* buffer);
    // Only in mode 2 (error 31 otherwise, nothing sent).
    bool writeBinaryShow(const std::vector<unsigned char>& image) override;
    bool readBinaryShow(std::vector<unsigned char>& image) override;
    // One request: at most 65535 bytes (23 otherwise).
    bool readBinaryShow(uint64_t address, void* buffer, size_t length) override;
    uint64_t getHwMemorySize() override;

private:
    bool pWriteOnce(uint32_t size, const uint8_t* bytes);
    bool pShowRequest(bool in, uint32_t address, uint8_t* data, uint32_t length,
                      uint32_t* transferred = nullptr);
    bool pReadShow(uint32_t address, uint8_t* data, uint32_t length);

    Qor_OrbUsbDevice* _usbDevice;
};
