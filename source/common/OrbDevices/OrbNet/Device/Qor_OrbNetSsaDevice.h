#pragma once

#include <cstdint>
#include <istream>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "Runtime/Qor_WString.h"

class Qor_OrbNetDevice;
class Qor_FileManagerInterface;

// Stand-alone show erase of the network models that keep their sampled show (SSA) as
// files: the FAT show folder is emptied, then the device erases its show (opcode 33)
// and has up to 480 s to acknowledge. The show memory size comes from the discovery
// record. The model is the same object seen as its network device; it is not owned.
class Qor_OrbNetSsaDevice : public Qor_OrbNetConstant {
public:
    static constexpr uint64_t EraseAckTimeOutMs = 480000;
    static constexpr uint32_t EraseSocketTimeOutMs = 10000;

    explicit Qor_OrbNetSsaDevice(Qor_OrbNetDevice* device) : _device(device) {}
    virtual ~Qor_OrbNetSsaDevice() = default;

    // KiB at record offset 36, kept as bytes (64 bits: no wrap at 4 GiB).
    void ssa_pUpdateDeviceInfo(const DeviceInfo4& record) { _memorySize = memoryBytes(record); }
    static uint64_t memoryBytes(const DeviceInfo4& record) {
        return static_cast<uint64_t>(record.memorySizeKiB) << 10;
    }
    uint64_t getStoredMemorySize() const { return _memorySize; }
    // The device's file manager's size; 0 without one.
    virtual uint64_t getHwMemorySize();

    virtual bool eraseShow();
    // For firmware that acknowledges with a one-byte opcode.
    bool eraseShow_BugOpCode();

    // Helpers of the older packet file manager.
    static uint32_t writeFile_readDataFromStream(std::istream& stream, uint32_t length,
                                                 uint8_t* buffer);
    void writeFile_emitWriteProgress(uint64_t done, uint64_t total);
    static Qor_WString writeProgressText(uint64_t done, uint64_t total);

    void setEraseAckTimeOut(uint64_t ms) { _eraseAckTimeOutMs = ms; }

    // The erase shared by the SSA and NSA mixins; tag names the method in the log line.
    static bool pEraseShow(Qor_OrbNetDevice* device, const char* tag, bool bugOpCode,
                           bool eraseFatFirst, uint64_t ackTimeOutMs);

protected:
    Qor_FileManagerInterface* pFileManager() const;

    Qor_OrbNetDevice* _device;
    uint64_t _memorySize = 0;
    uint64_t _eraseAckTimeOutMs = EraseAckTimeOutMs;
};

// The NSA twin (Parvo 11 and Varn network models): the same erase.
class Qor_OrbNetNsaDevice : public Qor_OrbNetSsaDevice {
public:
    explicit Qor_OrbNetNsaDevice(Qor_OrbNetDevice* device) : Qor_OrbNetSsaDevice(device) {}
    void nsa_pUpdateDeviceInfo(const DeviceInfo4& record) { ssa_pUpdateDeviceInfo(record); }
    bool eraseShow() override;
};
