#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbUsbDevice;

// The file store of the older USB devices whose firmware keeps its own file system on
// the card: whole files written, read and erased by name and the card formatted, all
// through vendor requests on endpoint 0. Content goes out in blocks of 512 bytes closed
// by the CRC-16/CCITT-FALSE of all of it, and comes back in blocks of 64 until the
// device stalls the pipe.
class Qor_OrbUsbVrFileManagerInterface : public virtual Qor_FileManagerInterface,
                                         public virtual Qor_Object {
public:
    static constexpr uint8_t RequestWrite = 0x03;
    static constexpr uint8_t RequestRead = 0x04;
    static constexpr uint8_t RequestFormat = 0x17;
    static constexpr uint8_t RequestErase = 0x18;
    static constexpr uint16_t CloseValue = 0xFFFF;
    static constexpr uint32_t NameBlockSize = 32;
    static constexpr uint32_t EraseNameBlockSize = 64;
    static constexpr uint32_t WriteBlockSize = 512;
    static constexpr uint32_t ReadBlockSize = 64;
    static constexpr uint32_t OpenAttempts = 3;
    // A read stops with error 23 past this size, or past the card's, instead of growing
    // without end.

    // The device is not owned.
    Qor_OrbUsbVrFileManagerInterface(bool eraseFileSupported, Qor_OrbUsbDevice* device);
    ~Qor_OrbUsbVrFileManagerInterface() override;

    using Qor_FileManagerInterface::writeFile;
    bool writeFile(const std::string& fileName, std::istream& stream, uint64_t totalSize) override;
    bool readFile(const std::string& fileName, std::vector<unsigned char>& content,
                  bool reportProgress) override;
    bool formatMemory() override;
    // The card's size from a fresh read of the configuration; 0 (error 56) without a card.
    uint64_t getMemorySize() override;
    bool eraseFile(const std::string& fileName) override;
    bool isGetFreeBytesCountSupported() const override { return false; }
    uint64_t getFreeBytesCount(bool* ok) override;
    bool canFormatMemory() const override { return true; }

    // The device's own last error, or 44 when it cannot be read; when the device has none,
    // the refusal's own error stays.
    void setQorErrorFromDevice();

private:
    static std::vector<uint8_t> nameBlock(const std::string& name, uint32_t size);
    bool pOpenForWriting(const std::vector<uint8_t>& name);

    Qor_OrbUsbDevice* _device;
};
