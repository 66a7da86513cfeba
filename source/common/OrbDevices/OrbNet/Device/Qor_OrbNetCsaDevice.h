#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "Runtime/Qor_WString.h"

class Qor_OrbNetDevice;
class Qor_TcpSocket;

// Compiled stand-alone shows (CSA) of the Parvo 10 and Drune 5 network models: one
// binary image in the device's show memory, written and read back in 512-byte chunks
// (opcodes 114 and 115), with progress before each chunk. The model is the same object
// seen as its network device; it is not owned.
class Qor_OrbNetCsaDevice : public Qor_OrbNetConstant {
public:
    explicit Qor_OrbNetCsaDevice(Qor_OrbNetDevice* device) : _device(device) {}
    virtual ~Qor_OrbNetCsaDevice() = default;

    // A byte count for these models, kept as it is.
    void csa_pUpdateDeviceInfo(const DeviceInfo4& record) { _memorySize = record.memorySizeKiB; }
    uint64_t getHwMemorySize() const { return _memorySize; }

    // Only in DMX mode (2): error 31 otherwise, nothing sent.
    bool writeBinaryShow(const std::vector<uint8_t>& image);
    bool readBinaryShow(std::vector<uint8_t>& image);
    bool readBinaryShow(uint64_t address, void* buffer, size_t length);
    bool writeFlashShow(const uint8_t* data, size_t length, uint64_t address);
    bool readFlashShow(uint8_t* data, size_t length, uint64_t address);
    bool writeChunk(Qor_TcpSocket* socket, const uint8_t* data, uint64_t address, uint64_t length);
    // A reply shorter than wanted is followed by a request for the rest.
    bool readChunk(Qor_TcpSocket* socket, uint8_t* data, uint64_t address, uint64_t length);
    // 258, 259, 506, 511, or 0 with the error set.
    uint32_t getShowVersionIntoDevice();

private:
    // Progress of a transfer (step of steps), told to the show progress listeners.
    void pEmitProgress(bool write, uint32_t step, uint32_t steps, const Qor_WString& text);
    bool pTransfer(uint8_t* data, size_t length, uint64_t address, bool write);

    Qor_OrbNetDevice* _device;
    uint64_t _memorySize = 0;
};
