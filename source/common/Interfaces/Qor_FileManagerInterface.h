#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_WString.h"

class Qor_Device;

// A device's file store: whole files written, read and erased by name, the memory
// formatted and measured, transfers reported to progress listeners. The store type,
// fixed at construction, tells the kinds apart; the FAT-based ones keep the volume in
// the library.
class Qor_FileManagerInterface : public Qor_ApiObject, public Qor_Interface {
public:
    enum Type : int32_t { UsbVendorRequest = 0, NetPackets = 1, FatFsUsb = 2, FatFsNet = 3 };

    class CallBackOnProgress : public Qor_Listener {
    public:
        virtual void onFileWritingProgress(const Qor_Device* device, uint32_t value,
                                           uint32_t maximum, const Qor_WString& text) = 0;
        virtual void onFileReadingProgress(const Qor_Device* device, uint32_t value,
                                           uint32_t maximum, const Qor_WString& text) = 0;
    };

    // A read stops past this many bytes, as the remote-control read does: a device that never
    // ends a file cannot fill the memory while the device lock is held.
    static constexpr uint64_t MaxReadFileSize = uint64_t(16) << 20;
    // Error 34 naming the file and the limit; false.
    static bool refuseOversizedRead(const std::string& fileName);

    // Types 0 and 1 register interface type 16, the FAT stores 25.
    Qor_FileManagerInterface(bool eraseFileSupported, Type type);
    ~Qor_FileManagerInterface() override;

    // Both wrap the bytes, uncopied, in a stream for the stream writeFile.
    virtual bool writeFile(const std::string& fileName, const std::vector<unsigned char>& content);
    virtual bool writeFile(const std::string& fileName, const unsigned char* data, uint64_t length);
    // The total size is used for progress only.
    virtual bool writeFile(const std::string& fileName, std::istream& stream,
                           uint64_t totalSize) = 0;
    virtual bool readFile(const std::string& fileName, std::vector<unsigned char>& content,
                          bool emitProgress) = 0;
    virtual bool formatMemory() = 0;
    // Bytes, 0 when the size cannot be read or the medium is absent.
    virtual uint64_t getMemorySize() = 0;
    virtual bool eraseFile(const std::string& fileName) = 0;
    virtual bool isGetFreeBytesCountSupported() const = 0;
    virtual uint64_t getFreeBytesCount(bool* ok) = 0;
    // Stores that cannot ask their device: error 19, false.
    virtual bool isAvailableRequest(bool& available);
    virtual void diskReceiver(const uint8_t* data, uint64_t length);
    virtual void invalidateStatusCache();
    virtual bool isAvailableSupported();
    std::string getInterfaceName() const override;
    virtual bool canFormatMemory() const = 0;

    Type type() const { return _type; }
    bool isEraseFileSupported() const { return _eraseFileSupported; }
    bool isBasedOnFatFs() const { return _type == FatFsUsb || _type == FatFsNet; }

    // Asked of the device at most once; after that the kept answer (or the one the
    // device reported through setIsAvailable).
    bool isAvailable(bool& available);
    void setIsAvailable(bool available);

    void addFileCallBackProgress(CallBackOnProgress* listener);
    void removeFileCallBackProgress(CallBackOnProgress* listener);

    void emitFileWritingProgress(const Qor_Device* device, uint32_t value, uint32_t maximum,
                                 const Qor_WString& text);
    void emitFileReadingProgress(const Qor_Device* device, uint32_t value, uint32_t maximum,
                                 const Qor_WString& text);
    void emitOpenFile(const Qor_Device* device);
    void emitCloseFile(const Qor_Device* device);
    void emitWrittenBytes(const Qor_Device* device, uint64_t written, uint64_t total);
    // The text of emitWrittenBytes: "  50 %", "700 bytes written" or nothing.
    static Qor_WString writtenBytesText(uint64_t written, uint64_t total);

private:
    Type _type;
    bool _eraseFileSupported;
    std::atomic<bool> _availability{false};
    std::atomic<bool> _availabilityAnswered{false};
    Qor_ListenerManager<CallBackOnProgress> _progressListeners;
};
