#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "FatFs/Qor_FatFs.h"
#include "Interfaces/Qor_FileManagerInterface.h"

class Qor_Device;
class Qor_IoDiskInterface;
class Qor_OrbNetDevice;
class Qor_OrbHsUsbZuvDevice;
class Qor_OrbUsbDevice;
struct Qor_OrbFatFsFileManagerInterface_Private;

// The operations that overwrite sectors on purpose exist in debug builds only.
#if !defined(NDEBUG) && !defined(QOR_NO_TEST_OPERATIONS)
#define QOR_FAT_TEST_OPERATIONS 1
#endif

// The file store of a device whose memory is a card holding a FAT volume: the library
// mounts the volume itself, over the device's raw disk, and every path it hands to the
// FAT module is the disk's drive number, a colon and the caller's path. Caller paths
// use "/" or "\" and may hold no ":" and no ".." part.
class Qor_OrbFatFsFileManagerInterface : public Qor_FileManagerInterface {
public:
    // The transports build it over their disk, which it owns from then on. Type 3 over
    // a network device, 2 over a USB one. The device may be null (no readiness check,
    // no lock).
    Qor_OrbFatFsFileManagerInterface(Qor_Device* device, Qor_IoDiskInterface* disk, Type type,
                                     bool availabilityRequestSupported);
    // Type 3 over one drive (the device's own numbering) of a network device's
    // multi-drive storage.
    Qor_OrbFatFsFileManagerInterface(Qor_OrbNetDevice* device, uint8_t driveIndex,
                                     bool availabilityRequestSupported);
    // Type 3 over the single disk of an older network device.
    Qor_OrbFatFsFileManagerInterface(Qor_OrbNetDevice* device, bool availabilityRequestSupported);
    // Type 2 over one drive of a high-speed USB device's storage.
    Qor_OrbFatFsFileManagerInterface(Qor_OrbHsUsbZuvDevice* device, uint8_t driveIndex,
                                     bool availabilityRequestSupported);
    // Type 2 over the single card of a USB device reached by vendor requests.
    Qor_OrbFatFsFileManagerInterface(Qor_OrbUsbDevice* device, bool availabilityRequestSupported);
    Qor_OrbFatFsFileManagerInterface(const Qor_OrbFatFsFileManagerInterface&) = delete;
    Qor_OrbFatFsFileManagerInterface& operator=(const Qor_OrbFatFsFileManagerInterface&) = delete;
    ~Qor_OrbFatFsFileManagerInterface() override;

    using Qor_FileManagerInterface::writeFile;
    // The file a write fills in the target's folder before the target takes its content; a
    // cut write may leave it, and the next write there starts it afresh.
    static constexpr const char* WriteStagingName = "~WRITE.TMP";
    // Paths of 32 characters or more are refused (error 24). The card needs room for the
    // new content beside the old.
    bool writeFile(const std::string& fileName, std::istream& stream, uint64_t totalSize) override;
    // A FAT file holds at most 4 GiB - 1 bytes; a longer write is refused (23), never cut.
    static constexpr uint64_t MaxFileBytes = 0xFFFFFFFFull;
    bool readFile(const std::string& fileName, std::vector<unsigned char>& content,
                  bool emitProgress) override;
    bool formatMemory() override;
    bool canFormatMemory() const override { return true; }
    uint64_t getMemorySize() override;
    bool eraseFile(const std::string& fileName) override;
    bool isGetFreeBytesCountSupported() const override { return true; }
    uint64_t getFreeBytesCount(bool* ok) override;
    bool isAvailableSupported() override { return _availabilityRequestSupported; }
    bool isAvailableRequest(bool& available) override;
    void diskReceiver(const uint8_t* data, uint64_t length) override;
    // Also a medium change: the next mount starts from an empty sector cache.
    void invalidateStatusCache() override;

    bool isMounted() const;
    bool mount();
    bool unmount();
    bool mkdir(const std::string& path);
    // Recursive removal and listing refuse a tree deeper than MaxTreeDepth levels below the
    // path, and a folder met twice (a damaged card's entry pointing back at an ancestor):
    // error 122 + FR_INT_ERR.
    static constexpr unsigned MaxTreeDepth = 128;
    bool rmdir(const std::string& path, bool recursive);
    // The folder `target` takes what the folder `source` holds, in one entry write, and
    // `source` is gone; both in the same folder. Cut anywhere, `target` holds its old
    // content or the new one whole.
    // `stage`, when given, tells how far a failed replace went (Qor_FatSwitch).
    bool replaceFolder(const std::string& target, const std::string& source,
                       Qor_FatSwitch* stage = nullptr);
    // The bytes of the clusters the allocation table gives out that no entry reaches, which
    // a cut write leaves; with `free` they are given back. A damaged tree frees nothing.
    bool lostRoom(uint64_t& bytes, bool free);
    // Drops what the module holds of the volume without a disk access: after a failed write
    // the next operation mounts the card afresh and counts its room again.
    void forgetVolume();
    bool cd(const std::string& path);
    // Appends "path/name" of every entry, directories before their content.
    bool ls(const std::string& path, std::vector<std::string>& list, bool recursive);
    // The room the folder and all it holds take, in whole clusters, each folder counted as
    // one: what removing it gives back, at least.
    bool folderRoom(const std::string& path, uint64_t& bytes);
    bool isFile(const std::string& path);
    bool isDirectory(const std::string& path);
    bool exists(const std::string& path);

    bool isCacheEnabled() const;
    void enableCache(bool enabled);
    void disableCache() { enableCache(false); }
    Qor_IoDiskInterface* getDiskIoInerface() const;
    // The FAT module's view of the volume (sector size, cluster size, bases).
    const Qor_FatVolume& volume() const;

#ifdef QOR_FAT_TEST_OPERATIONS
    // Overwrites one sector with zeros or random bytes.
    bool corrupt(uint32_t sector, bool random);
    // Random bytes over the fixed root directory (FAT12/16); false on FAT32, whose root
    // lies in the data area.
    bool corruptRootDir();
#endif

protected:
    // The device's readiness check; a store without a device is always ready.
    virtual bool checkAll(bool reopen, bool wait);

private:
    bool pMounted();
    void pForgetMedium();
    bool pCheckPath(const std::string& path, bool setError);
    bool pPrepareTransfer(const std::string& fileName, const char* operation);
    // Fills the open file from the stream and closes it.
    bool pWriteStaged(Qor_FatFile& file, std::istream& stream, uint64_t totalSize);
    bool pTooLarge(uint64_t size);
    bool pFail(int result);
    std::string pPath(const std::string& path) const;
    // The folders a recursive walk has entered (by first cluster) and its depth.
    struct Walk {
        std::unordered_set<uint32_t> visited;
        unsigned depth = 0;
        uint64_t unit = 0;  // the cluster size when the walk counts room
        uint64_t room = 0;
    };
    bool pEnter(Walk& walk, const Qor_FatDir& dir, const std::string& path);
    bool pRemove(const std::string& path, bool recursive, Walk& walk);
    bool pList(const std::string& path, std::vector<std::string>& list, bool recursive, Walk& walk);

    Qor_OrbFatFsFileManagerInterface_Private* _d;
    bool _availabilityRequestSupported;
};
