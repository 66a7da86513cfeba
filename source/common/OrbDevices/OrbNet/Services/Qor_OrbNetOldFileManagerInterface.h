#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

class Qor_OrbNetDevice;
class Qor_OrbNetSsaDevice;
class Qor_OrbNetAckPacketWaiter;
class Qor_OrbNetStorageChannel;

// The file store of the older network stand-alone devices, which keep their files
// themselves: a file goes over in acknowledged packets of up to 512 bytes (opcode 30,
// acknowledged by 32), comes back packet by packet (31 answered by 32), and single
// files are erased (29) or the memory formatted (28). Older firmware speaks a layout
// with a one-byte opcode; the old-firmware flag, fixed at construction, selects it.
// Every operation holds the device mutex and the command channel throughout.
class Qor_OrbNetOldFileManagerInterface : public Qor_FileManagerInterface,
                                          public Qor_OrbNetConstant {
public:
    static constexpr uint32_t Timeout = 5000;
    static constexpr uint64_t OldFirmwareAckTimeOutMs = 50000;
    static constexpr unsigned OldFirmwareResends = 3;
    static constexpr uint32_t ClosePauseMs = 20;

    // Current layout, format and erase allowed. Neither device is owned.
    Qor_OrbNetOldFileManagerInterface(Qor_OrbNetSsaDevice* standAlone, Qor_OrbNetDevice* device);
    Qor_OrbNetOldFileManagerInterface(bool oldFirmware, bool canFormat, bool eraseFileSupported,
                                      Qor_OrbNetSsaDevice* standAlone, Qor_OrbNetDevice* device);
    ~Qor_OrbNetOldFileManagerInterface() override;

    using Qor_FileManagerInterface::writeFile;
    // Names of at most 32 characters; the total size serves the progress only.
    bool writeFile(const std::string& fileName, std::istream& stream, uint64_t totalSize) override;
    // Names of at most 31 characters; a file the device does not have is error 33.
    bool readFile(const std::string& fileName, std::vector<unsigned char>& content,
                  bool emitProgress) override;
    bool formatMemory() override;
    // The device information's size; 0 with error 56 while it reported none.
    uint64_t getMemorySize() override;
    // Names of at most 63 characters.
    bool eraseFile(const std::string& fileName) override;
    bool isGetFreeBytesCountSupported() const override { return false; }
    uint64_t getFreeBytesCount(bool* ok) override;
    bool isAvailableSupported() override { return false; }
    bool canFormatMemory() const override { return _canFormat; }

    bool isOldFirmwareMode() const { return _oldFirmware; }
    uint64_t ackTimeOutCreateWrite() const { return _oldFirmwareAckTimeOutMs; }
    uint64_t ackTimeOutWrite() const { return _oldFirmwareAckTimeOutMs; }
    // An answer to a read request in either layout: its flag and its data. False with error
    // 34 for an answer too short for its flag or announcing more than it holds or 512.
    static bool readFilePacket(const uint8_t* data, size_t size, bool oldLayout,
                               std::vector<uint8_t>& content, uint8_t& flag);
    // Both old-firmware acknowledgement waits (tests shorten them).
    void setOldFirmwareAckTimeOut(uint64_t ms) { _oldFirmwareAckTimeOutMs = ms; }

private:
    bool pWriteCurrent(Qor_OrbNetStorageChannel& channel, const std::string& fileName,
                       std::istream& stream, uint64_t totalSize);
    bool pWriteOld(Qor_OrbNetStorageChannel& channel, const std::string& fileName,
                   std::istream& stream, uint64_t totalSize);
    // One request of a read and its answer: the data, the answer's flag.
    bool pReadPacket(Qor_OrbNetStorageChannel& channel, std::vector<uint8_t>& data, uint8_t& flag);
    bool pSingleCommand(const StampedHeader& request, size_t size);
    void pReadingProgress(bool toStandAlone, uint32_t step, uint32_t steps,
                          const std::wstring& text);
    bool pPrepare(const std::string& fileName, size_t maxName, const char* operation);

    Qor_OrbNetDevice* _device;
    Qor_OrbNetSsaDevice* _standAlone;
    bool _canFormat;
    bool _oldFirmware;
    uint64_t _oldFirmwareAckTimeOutMs = OldFirmwareAckTimeOutMs;
    Qor_OrbNetAckPacketWaiter* _ackWaiter;
};
