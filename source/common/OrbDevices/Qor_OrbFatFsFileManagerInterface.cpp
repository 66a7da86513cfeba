#include "Qor_OrbFatFsFileManagerInterface.h"

#include <atomic>
#include <memory>
#include <new>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "FatFs/Qor_FatFsWrapper.h"
#include "FatFs/Qor_IoDiskInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetIoDiskInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetMultiDiskInterface.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbIoDiskInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbMultiDiskInterface.h"
#include "Runtime/Qor_ErrorKept.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RandomGenerator.h"

namespace {
const char* const SourcePosition = "source/common/OrbDevices/Qor_OrbFatFsFileManagerInterface";

void raise(Qor_ErrorCode code, const std::string& message = std::string()) {
    Qor_Object::setErrorD(code, message, false, SourcePosition, 0);
}

Qor_WString widen(const std::string& text) {
    return Qor_WString(std::wstring(text.begin(), text.end()));
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }
}  // namespace

struct Qor_OrbFatFsFileManagerInterface_Private {
    Qor_Device* device = nullptr;
    bool mounted = false;
    // The card's own size as the disk gives it at the mount; 0 when it gave none.
    uint64_t diskBytes = 0;
    Qor_FatVolume volume;
    std::unique_ptr<Qor_IoDiskInterface> disk;
    // Set by the receive path on a medium change, taken by the next operation.
    std::atomic<bool> mediumChanged{false};
};

Qor_OrbFatFsFileManagerInterface::Qor_OrbFatFsFileManagerInterface(
    Qor_Device* device, Qor_IoDiskInterface* disk, Type type, bool availabilityRequestSupported)
    : Qor_FileManagerInterface(true, type),
      _d(new Qor_OrbFatFsFileManagerInterface_Private),
      _availabilityRequestSupported(availabilityRequestSupported) {
    _d->device = device;
    _d->disk.reset(disk);
}

Qor_OrbFatFsFileManagerInterface::Qor_OrbFatFsFileManagerInterface(
    Qor_OrbNetDevice* device, uint8_t driveIndex, bool availabilityRequestSupported)
    : Qor_OrbFatFsFileManagerInterface(device, new Qor_OrbNetMultiDiskInterface(device, driveIndex),
                                       FatFsNet, availabilityRequestSupported) {}

Qor_OrbFatFsFileManagerInterface::Qor_OrbFatFsFileManagerInterface(
    Qor_OrbNetDevice* device, bool availabilityRequestSupported)
    : Qor_OrbFatFsFileManagerInterface(device, new Qor_OrbNetIoDiskInterface(device), FatFsNet,
                                       availabilityRequestSupported) {}

Qor_OrbFatFsFileManagerInterface::Qor_OrbFatFsFileManagerInterface(
    Qor_OrbHsUsbZuvDevice* device, uint8_t driveIndex, bool availabilityRequestSupported)
    : Qor_OrbFatFsFileManagerInterface(device, new Qor_OrbUsbMultiDiskInterface(device, driveIndex),
                                       FatFsUsb, availabilityRequestSupported) {}

Qor_OrbFatFsFileManagerInterface::Qor_OrbFatFsFileManagerInterface(
    Qor_OrbUsbDevice* device, bool availabilityRequestSupported)
    : Qor_OrbFatFsFileManagerInterface(device, new Qor_OrbUsbIoDiskInterface(device), FatFsUsb,
                                       availabilityRequestSupported) {}

Qor_OrbFatFsFileManagerInterface::~Qor_OrbFatFsFileManagerInterface() {
    f_mount(nullptr, pPath("").c_str(), 0);
    delete _d;
}

std::string Qor_OrbFatFsFileManagerInterface::pPath(const std::string& path) const {
    return Qor_FatFsWrapper::convertFileName(path, uint32_t(_d->disk->interfaceId()));
}

bool Qor_OrbFatFsFileManagerInterface::pFail(int result) {
    raise(Qor_ErrorCode(Qor_Error_FATFS_BASE + result));
    return false;
}

bool Qor_OrbFatFsFileManagerInterface::checkAll(bool, bool) {
    if (_d->device && !_d->device->isCommunicationOpen()) {
        raise(Qor_Error_Qor_DeviceNotOpened);
        return false;
    }
    return true;
}

// Caller names stay inside the volume: no drive prefix and no way up.
bool Qor_OrbFatFsFileManagerInterface::pCheckPath(const std::string& path, bool setError) {
    bool safe = path.find(':') == std::string::npos;
    size_t start = 0;
    while (safe && start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) safe = false;
        start = end + 1;
    }
    if (!safe && setError) raise(Qor_Error_InvalidArgument, "unsafe path " + path);
    return safe;
}

void Qor_OrbFatFsFileManagerInterface::pForgetMedium() {
    if (!_d->mediumChanged.exchange(false)) return;
    _d->disk->clearCache();
    f_mount(nullptr, pPath("").c_str(), 0);
    _d->mounted = false;
}

bool Qor_OrbFatFsFileManagerInterface::pMounted() {
    pForgetMedium();
    return _d->mounted || mount();
}

bool Qor_OrbFatFsFileManagerInterface::isMounted() const { return _d->mounted; }

bool Qor_OrbFatFsFileManagerInterface::mount() {
    pForgetMedium();
    if (_d->mounted) return true;
    if (!checkAll(false, false)) return false;
    if (disk_status(uint8_t(_d->disk->interfaceId())) & STA_NODISK) {
        raise(Qor_Error_FIRM_NoSdCard);
        return false;
    }
    // A (re)mount reads the medium afresh: another card may hold other sectors.
    _d->disk->clearCache();
    const Qor_FatResult result = f_mount(&_d->volume, pPath("").c_str(), 1);
    _d->mounted = result == FR_OK;
    if (!_d->mounted) return pFail(result);
    uint64_t sectors = 0;
    _d->diskBytes = _d->disk->getSectorCount(sectors) ? sectors * _d->volume.sectorSize : 0;
    getFreeBytesCount(nullptr);
    return true;
}

bool Qor_OrbFatFsFileManagerInterface::unmount() {
    if (!checkAll(false, false)) return false;
    const Qor_FatResult result = f_mount(nullptr, pPath("").c_str(), 0);
    _d->mounted = result != FR_OK;
    _d->disk->clearCache();
    if (result != FR_OK) return pFail(result);
    return true;
}

// The steps before a transfer: the path rules, the readiness check and the mount.
bool Qor_OrbFatFsFileManagerInterface::pPrepareTransfer(const std::string& fileName,
                                                        const char* operation) {
    if (fileName.size() >= 32) {
        getClassErrorStream() << "[Qor_OrbFatFsFileManagerInterface::" << operation
                              << "] path of 32 characters or more: " << fileName << std::endl;
        raise(Qor_Error_UsageError);
        return false;
    }
    return pCheckPath(fileName, true) && checkAll(false, false) && pMounted();
}

bool Qor_OrbFatFsFileManagerInterface::writeFile(const std::string& fileName, std::istream& stream,
                                                 uint64_t totalSize) {
    Qor_MutexLocker locker(_d->device);
    if (!pPrepareTransfer(fileName, "writeFile")) return false;
    if (getMemorySize() == 0) {
        raise(Qor_Error_Qor_NullMemorySize);
        return false;
    }
    if (totalSize > MaxFileBytes) return pTooLarge(totalSize);
    // The bytes go to a file of their own beside the target, which takes them in one entry
    // write: a write cut anywhere leaves the target's old content or its new one.
    const size_t cut = fileName.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : fileName.substr(0, cut);
    const std::string staging = (cut == std::string::npos ? "" : folder + "/") + WriteStagingName;
    emitOpenFile(_d->device);
    Qor_FatFile file;
    const std::string path = pPath(staging);
    Qor_FatResult result = f_open(&file, path.c_str(), FA_WRITE | FA_CREATE_ALWAYS);
    if (result == FR_NO_PATH && !folder.empty()) {
        if (mkdir(folder)) result = f_open(&file, path.c_str(), FA_WRITE | FA_CREATE_ALWAYS);
        // A card that failed while making the folder says so; a file in the way of the
        // folder stays a missing path.
        else if (Qor_Object::getLastError() != Qor_Error_fatFS_Exist)
            return false;
    }
    if (result != FR_OK) return pFail(result);
    if (!pWriteStaged(file, stream, totalSize)) {
        // The staged bytes give their room back; the write's own error stays.
        const Qor_ErrorKept kept;
        (void)f_unlink(path.c_str());
        return false;
    }
    Qor_FatSwitch stage = Qor_FatNotSwitched;
    result = f_replacefile(pPath(fileName).c_str(), path.c_str(), &stage);
    if (result != FR_OK) {
        pFail(result);
        const Qor_ErrorKept kept;
        if (stage == Qor_FatNotSwitched) (void)f_unlink(path.c_str());
        return false;
    }
    return true;
}

bool Qor_OrbFatFsFileManagerInterface::pTooLarge(uint64_t size) {
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "A card file of " + std::to_string(size) +
                                                      " bytes, " + std::to_string(MaxFileBytes) +
                                                      " at most");
    return false;
}

bool Qor_OrbFatFsFileManagerInterface::pWriteStaged(Qor_FatFile& file, std::istream& stream,
                                                    uint64_t totalSize) {
    std::vector<uint8_t> buffer;
    try {
        buffer.resize(_d->disk->sectorSize());
    } catch (const std::bad_alloc&) {
        raise(Qor_Error_System_OutOfMemory);
        f_close(&file);
        return false;
    }
    uint64_t written = 0;
    while (stream.good()) {
        // A sector's worth at a time, the last one short: one call rather than one per byte.
        stream.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size()));
        const size_t filled = size_t(stream.gcount());
        if (filled == 0) continue;
        uint32_t count = 0;
        const Qor_FatResult result = f_write(&file, buffer.data(), uint32_t(filled), &count);
        if (result != FR_OK) {
            f_close(&file);
            return pFail(result);
        }
        if (count == 0) {
            raise(Qor_Error_DEVICE_NoSpaceLeftOnDevice);
            emitCloseFile(_d->device);
            f_close(&file);
            return false;
        }
        // A short count is the file's size limit: the rest would be lost with success.
        if (count < filled) {
            emitCloseFile(_d->device);
            f_close(&file);
            return pTooLarge(written + filled);
        }
        written += count;
        emitWrittenBytes(_d->device, written, totalSize);
    }
    emitCloseFile(_d->device);
    const Qor_FatResult result = f_close(&file);
    return result == FR_OK || pFail(result);
}

bool Qor_OrbFatFsFileManagerInterface::readFile(const std::string& fileName,
                                                std::vector<unsigned char>& content,
                                                bool emitProgress) {
    Qor_MutexLocker locker(_d->device);
    if (!pPrepareTransfer(fileName, "readFile")) return false;
    const uint64_t memorySize = getMemorySize();
    if (memorySize == 0) {
        raise(Qor_Error_Qor_NullMemorySize);
        return false;
    }
    emitOpenFile(_d->device);
    if (emitProgress)
        emitFileReadingProgress(_d->device, 0, 0,
                                widen("Opening file " + fileName + " for reading"));
    Qor_FatFile file;
    Qor_FatResult result = f_open(&file, pPath(fileName).c_str(), FA_READ);
    if (result != FR_OK) return pFail(result);
    const uint64_t size = f_size(&file);
    // A size beyond the volume is a damaged entry, never an allocation; so is one beyond the
    // card, as the volume's size is the card's boot sector's claim.
    if (size > memorySize || (_d->diskBytes && size > _d->diskBytes)) {
        f_close(&file);
        raise(Qor_Error_fatFS_InternalError, "file larger than the volume");
        return false;
    }
    try {
        content.assign(size, 0);
    } catch (const std::bad_alloc&) {
        f_close(&file);
        raise(Qor_Error_System_OutOfMemory);
        return false;
    }
    uint32_t count = 0;
    result = f_read(&file, content.data(), uint32_t(size), &count);
    if (result != FR_OK) {
        f_close(&file);
        return pFail(result);
    }
    if (count != size) {
        f_close(&file);
        content.resize(count);
        raise(Qor_Error_fatFS_DiskError, "short read");
        return false;
    }
    if (emitProgress)
        emitFileReadingProgress(_d->device, uint32_t(size), uint32_t(size),
                                widen("Reading file " + fileName));
    emitCloseFile(_d->device);
    result = f_close(&file);
    if (result != FR_OK) return pFail(result);
    return true;
}

bool Qor_OrbFatFsFileManagerInterface::formatMemory() {
    mount();
    const bool cacheWasEnabled = _d->disk->isCacheEnabled();
    _d->disk->enableCache(false);
    uint64_t sectorSize = _d->volume.sectorSize;
    // A mount that stopped before reading the sector size: ask the disk.
    if (sectorSize == 0 && !_d->disk->getSectorSize(sectorSize)) return false;
    if (sectorSize < 512 || sectorSize > QOR_FAT_MAX_SECTOR) {
        raise(Qor_Error_InvalidArgument, "sector size");
        return false;
    }
    std::vector<uint8_t> work(QOR_FAT_MAX_SECTOR);
    const Qor_FatResult result =
        f_mkfs(pPath("").c_str(), FM_ANY, 0, work.data(), uint32_t(sectorSize));
    if (result != FR_OK) return pFail(result);
    _d->disk->clearCache();
    _d->disk->enableCache(cacheWasEnabled);
    return true;
}

uint64_t Qor_OrbFatFsFileManagerInterface::getMemorySize() {
    if (!pMounted()) return 0;
    getFreeBytesCount(nullptr);
    const Qor_FatVolume& v = _d->volume;
    if (v.fatEntryCount < 2) return 0;
    return (uint64_t(v.fatEntryCount - 2) * v.sectorsPerCluster / 2) * 1024 * (v.sectorSize / 512);
}

uint64_t Qor_OrbFatFsFileManagerInterface::getFreeBytesCount(bool* ok) {
    if (ok) *ok = false;
    if (!pMounted()) return 0;
    // Counting reads the whole FAT, which is not to fill the cache; once counted, the
    // module answers from its counters and the cache is kept.
    const Qor_FatVolume& v = _d->volume;
    const bool counts = v.fatType == Qor_FatNone || v.freeClusters > v.fatEntryCount - 2;
    const bool cacheWasEnabled = _d->disk->isCacheEnabled();
    if (counts) _d->disk->enableCache(false);
    uint32_t freeClusters = 0;
    Qor_FatVolume* fs = nullptr;
    const Qor_FatResult result = f_getfree(pPath("").c_str(), &freeClusters, &fs);
    if (result != FR_OK) {
        pFail(result);
        return 0;
    }
    if (counts) {
        _d->disk->clearCache();
        _d->disk->enableCache(cacheWasEnabled);
    }
    if (ok) *ok = true;
    return uint64_t(freeClusters) * fs->sectorsPerCluster * fs->sectorSize;
}

bool Qor_OrbFatFsFileManagerInterface::eraseFile(const std::string& fileName) {
    if (!pCheckPath(fileName, true) || !pMounted()) return false;
    const Qor_FatResult result = f_unlink(pPath(fileName).c_str());
    return result == FR_OK || pFail(result);
}

bool Qor_OrbFatFsFileManagerInterface::isAvailableRequest(bool& available) {
    if (!_availabilityRequestSupported) {
        available = getMemorySize() != 0;
        return true;
    }
    uint64_t value = 0;
    if (_d->disk->diskIoCtl(CTRL_MEDIA_PRESENT, &value) != RES_OK) return false;
    available = value != 0;
    return true;
}

void Qor_OrbFatFsFileManagerInterface::diskReceiver(const uint8_t* data, uint64_t length) {
    _d->disk->multiDiskReceiver(data, length);
}

void Qor_OrbFatFsFileManagerInterface::invalidateStatusCache() {
    _d->disk->invalidateStatusCache();
    _d->mediumChanged = true;
}

bool Qor_OrbFatFsFileManagerInterface::mkdir(const std::string& path) {
    if (!pCheckPath(path, true)) return false;
    pForgetMedium();
    // Both separators split; empty parts (a leading or doubled separator) add nothing.
    std::string built = (!path.empty() && isSeparator(path[0])) ? "/" : "";
    int result = FR_DISK_ERR;  // no part at all
    size_t start = 0;
    while (start < path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        if (end > start) {
            if (!built.empty() && built.back() != '/') built += '/';
            built += path.substr(start, end - start);
            result = f_mkdir(pPath(built).c_str());
            if (result != FR_OK && result != FR_EXIST) break;
        }
        start = end + 1;
    }
    return result == FR_OK || pFail(result);
}

bool Qor_OrbFatFsFileManagerInterface::rmdir(const std::string& path, bool recursive) {
    if (!pCheckPath(path, true)) return false;
    pForgetMedium();
    Walk walk;
    return pRemove(path, recursive, walk);
}

// A damaged card may hold a folder entry that leads back to a folder already entered:
// following it would never end.
bool Qor_OrbFatFsFileManagerInterface::pEnter(Walk& walk, const Qor_FatDir& dir,
                                              const std::string& path) {
    if (walk.depth > MaxTreeDepth) {
        raise(Qor_ErrorCode(Qor_Error_FATFS_BASE + FR_INT_ERR), "folder tree too deep at " + path);
        return false;
    }
    if (!walk.visited.insert(dir.startCluster).second) {
        raise(Qor_ErrorCode(Qor_Error_FATFS_BASE + FR_INT_ERR), "folder loop at " + path);
        return false;
    }
    return true;
}

bool Qor_OrbFatFsFileManagerInterface::pRemove(const std::string& path, bool recursive,
                                               Walk& walk) {
    const std::string full = pPath(path);
    int result = f_unlink(full.c_str());
    if (result == FR_DENIED && recursive) {
        Qor_FatDir dir;
        result = f_opendir(&dir, full.c_str());
        if (result != FR_OK) return pFail(result);
        if (!pEnter(walk, dir, path)) {
            f_closedir(&dir);
            return false;
        }
        Qor_FatFileInfo info;
        for (;;) {
            result = f_readdir(&dir, &info);
            if (result != FR_OK || info.fname[0] == 0) break;
            const std::string child = path + "/" + info.fname;
            if (info.fattrib & AM_DIR) {
                ++walk.depth;
                const bool removed = pRemove(child, true, walk);
                --walk.depth;
                if (!removed) {
                    f_closedir(&dir);
                    return false;
                }
            } else if ((result = f_unlink(pPath(child).c_str())) != FR_OK) {
                break;
            }
        }
        f_closedir(&dir);
        if (result == FR_OK) result = f_unlink(full.c_str());
    }
    if (result == FR_NO_FILE) result = FR_NO_PATH;
    return result == FR_OK || pFail(result);
}

bool Qor_OrbFatFsFileManagerInterface::replaceFolder(const std::string& target,
                                                     const std::string& source,
                                                     Qor_FatSwitch* stage) {
    if (stage) *stage = Qor_FatNotSwitched;
    Qor_MutexLocker locker(_d->device);
    if (!pCheckPath(target, true) || !pCheckPath(source, true) || !checkAll(false, false) ||
        !pMounted())
        return false;
    const Qor_FatResult result = f_replacedir(pPath(target).c_str(), pPath(source).c_str(), stage);
    return result == FR_OK || pFail(result);
}

bool Qor_OrbFatFsFileManagerInterface::lostRoom(uint64_t& bytes, bool free) {
    bytes = 0;
    Qor_MutexLocker locker(_d->device);
    if (!checkAll(false, false) || !pMounted()) return false;
    uint32_t lost = 0;
    const Qor_FatResult result = f_reclaim(pPath("").c_str(), &lost, free);
    // A damaged tree is not this count's to mend: nothing is counted or freed.
    if (result == FR_INT_ERR) return true;
    if (result != FR_OK) return pFail(result);
    bytes = uint64_t(lost) * _d->volume.sectorsPerCluster * _d->volume.sectorSize;
    return true;
}

void Qor_OrbFatFsFileManagerInterface::forgetVolume() {
    f_mount(nullptr, pPath("").c_str(), 0);
    _d->mounted = false;
    _d->disk->clearCache();
}

bool Qor_OrbFatFsFileManagerInterface::cd(const std::string& path) {
    if (!pCheckPath(path, true)) return false;
    pForgetMedium();
    const Qor_FatResult result = f_chdir(pPath(path).c_str());
    return result == FR_OK || pFail(result);
}

bool Qor_OrbFatFsFileManagerInterface::ls(const std::string& path, std::vector<std::string>& list,
                                          bool recursive) {
    if (!pCheckPath(path, true)) return false;
    pForgetMedium();
    Walk walk;
    return pList(path, list, recursive, walk);
}

bool Qor_OrbFatFsFileManagerInterface::pList(const std::string& path,
                                             std::vector<std::string>& list, bool recursive,
                                             Walk& walk) {
    Qor_FatDir dir;
    Qor_FatResult result = f_opendir(&dir, pPath(path).c_str());
    if (result != FR_OK) return pFail(result);
    if (recursive && !pEnter(walk, dir, path)) {
        f_closedir(&dir);
        return false;
    }
    walk.room += walk.unit;
    Qor_FatFileInfo info;
    for (;;) {
        result = f_readdir(&dir, &info);
        if (result != FR_OK) {
            f_closedir(&dir);
            return pFail(result);
        }
        if (info.fname[0] == 0) break;
        const std::string child = path + "/" + info.fname;
        list.push_back(child);
        if (walk.unit && !(info.fattrib & AM_DIR))
            walk.room += (info.fsize + walk.unit - 1) / walk.unit * walk.unit;
        if (!(info.fattrib & AM_DIR) || !recursive) continue;
        ++walk.depth;
        const bool listed = pList(child, list, true, walk);
        --walk.depth;
        if (!listed) {
            f_closedir(&dir);
            return false;
        }
    }
    f_closedir(&dir);
    return true;
}

bool Qor_OrbFatFsFileManagerInterface::folderRoom(const std::string& path, uint64_t& bytes) {
    if (!pCheckPath(path, true) || !pMounted()) return false;
    Walk walk;
    walk.unit = uint64_t(volume().sectorsPerCluster) * volume().sectorSize;
    std::vector<std::string> list;
    if (!pList(path, list, true, walk)) return false;
    bytes = walk.room;
    return true;
}

bool Qor_OrbFatFsFileManagerInterface::isFile(const std::string& path) {
    pForgetMedium();
    Qor_FatFileInfo info;
    return pCheckPath(path, false) && f_stat(pPath(path).c_str(), &info) == FR_OK &&
           !(info.fattrib & AM_DIR);
}

bool Qor_OrbFatFsFileManagerInterface::isDirectory(const std::string& path) {
    pForgetMedium();
    Qor_FatFileInfo info;
    return pCheckPath(path, false) && f_stat(pPath(path).c_str(), &info) == FR_OK &&
           (info.fattrib & AM_DIR);
}

bool Qor_OrbFatFsFileManagerInterface::exists(const std::string& path) {
    pForgetMedium();
    Qor_FatFileInfo info;
    return pCheckPath(path, false) && f_stat(pPath(path).c_str(), &info) == FR_OK;
}

bool Qor_OrbFatFsFileManagerInterface::isCacheEnabled() const { return _d->disk->isCacheEnabled(); }

void Qor_OrbFatFsFileManagerInterface::enableCache(bool enabled) { _d->disk->enableCache(enabled); }

Qor_IoDiskInterface* Qor_OrbFatFsFileManagerInterface::getDiskIoInerface() const {
    return _d->disk.get();
}

const Qor_FatVolume& Qor_OrbFatFsFileManagerInterface::volume() const { return _d->volume; }

#ifdef QOR_FAT_TEST_OPERATIONS
bool Qor_OrbFatFsFileManagerInterface::corrupt(uint32_t sector, bool random) {
    if (!pMounted()) return false;
    std::vector<uint8_t> bytes(_d->volume.sectorSize, 0);
    if (random && !Qor_RandomGenerator::FillBuffer(bytes)) return false;
    const Qor_IoDiskInterface::DRESULT result = _d->disk->diskWrite(bytes.data(), sector, 1);
    if (result != RES_OK) {
        raise(Qor_IoDiskInterface::DRESULT_ToQorError(result));
        return false;
    }
    _d->disk->clearCache();
    _d->volume.windowSector = ~0ull;  // the module's own copy of the sector is gone too
    return true;
}

bool Qor_OrbFatFsFileManagerInterface::corruptRootDir() {
    if (!pMounted()) return false;
    const uint64_t first = _d->volume.rootDirBase;
    const uint64_t end = _d->volume.dataBase;
    if (first >= end) {
        raise(Qor_Error_Qor_NotSupported, "the root directory lies in the data area");
        return false;
    }
    bool result = false;
    for (uint64_t sector = first; sector < end; ++sector) {
        if (!(result = corrupt(uint32_t(sector), true))) break;
    }
    return result;
}
#endif
