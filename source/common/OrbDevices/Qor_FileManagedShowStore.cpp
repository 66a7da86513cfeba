/*
 * Puts a show's files on a device through its file manager while carrying the folder's "conf.ini"
 * over from the previous show. A write goes through writeShow: weigh picks a Room without changing
 * the store, then pWrite clears leftovers and either builds the show in StagingDirectory and swaps
 * it in, or writes straight into the folder, after an erase when the Room asks for one. Two
 * members outlive a call: _pending holds configuration bytes until they are back on the card, and
 * _left records what the card holds at the moment, so it is changed before a risky step and not
 * after. Failures are reported as false plus the last error, which several paths inspect to tell a
 * missing file from a real failure.
 */
#include "OrbDevices/Qor_FileManagedShowStore.h"

#include <ostream>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_ErrorKept.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_Thread.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_ShowSizeWriter.h"

namespace {

// Returns false so that a caller can set the error and leave in one statement. It overwrites the
// last error, so writeStore calls it only when the device gave no reason of its own.
bool notSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return false;
}

// The stream mutex is held until the whole line is out, so lines from other threads that take the
// same mutex cannot mix into it.
void logLine(const Qor_Object& object, const char* text) {
    Qor_MutexLocker locker(&Qor_Debug::streamMutex());
    object.getClassErrorStream() << Qor_Debug::getStringTime() << "[Erro]["
                                 << Qor_Thread::callingThreadName() << "]" << text << std::endl;
}

}  // namespace

// An empty directory gives the bare name, without a leading backslash. The result also serves as
// the key into _pending, so a configuration path has to be built here to find its saved bytes
// again.
std::string Qor_FileManagedShowStore::join(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : directory + "\\" + name;
}

bool Qor_FileManagedShowStore::pSaveConf(Qor_DmxComputedStandAloneInterface& owner,
                                         const Qor_Device* device, Qor_FileManagerInterface& store,
                                         const std::string& confPath, bool& confRead) {
    std::vector<unsigned char> savedConf;
    owner.emitWritingProgress(device, 0, 0, Qor_WString(L"Saving previous configuration file"));
    // Bytes an earlier write could not put back are the configuration: what the card holds
    // under that name may be that write's cut copy.
    if (_pending.count(confPath)) {
        // The card is not read at all here: confRead is true because there are bytes to put back,
        // wherever they came from.
        confRead = true;
        return true;
    }
    confRead = store.readFile(confPath, savedConf, true);
    if (!confRead) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        // These three codes mean that the file or its folder is absent. Any other code means a
        // configuration may exist but could not be read, so the write stops before the erase could
        // destroy it.
        if (error != Qor_Error_FileDoesNotExist && error != Qor_Error_fatFS_FileNotFound &&
            error != Qor_Error_fatFS_PathDoNotExist)
            return false;
        // No file on the card: nothing to keep.
        confRead = false;
        // A missing file is a normal case, so its error is cleared and cannot be taken later for
        // the reason of another failure.
        QOR_SET_ERROR(Qor_Error_NoError, "");
    } else {
        // Stored before anything is erased, so the bytes survive a failed erase or restore. An
        // empty file is kept too, as a zero-length entry, and is written back as such.
        _pending[confPath] = std::move(savedConf);
    }
    return true;
}

bool Qor_FileManagedShowStore::keepAcrossErase(Qor_DmxComputedStandAloneInterface& owner,
                                               const Qor_Device* device,
                                               Qor_FileManagerInterface& store,
                                               const std::string& directory, const char* eraseLog,
                                               const char* restoreLog) {
    const std::string confPath = join(directory, "conf.ini");
    bool confRead = false;
    if (!pSaveConf(owner, device, store, confPath, confRead)) return false;
    // Set before the erase starts, because an erase that fails midway may already have removed
    // part of the show.
    _left = WriteLeft::NoShow;
    // An empty source path tells pEraseAndRestore that there is nothing to put back. On failure
    // the pending entry stays for a later attempt.
    if (!pEraseAndRestore(owner, device, store, confRead ? confPath : std::string(), confPath,
                          eraseLog, restoreLog))
        return false;
    _pending.erase(confPath);
    return true;
}

// The key of the saved bytes and the place they go to are separate parameters: keepAcrossErase
// gives the same path for both, while writeBeside saves from the show folder and restores into
// StagingDirectory.
bool Qor_FileManagedShowStore::pEraseAndRestore(Qor_DmxComputedStandAloneInterface& owner,
                                                const Qor_Device* device,
                                                Qor_FileManagerInterface& store,
                                                const std::string& confPath,
                                                const std::string& destination,
                                                const char* eraseLog, const char* restoreLog) {
    owner.emitWritingProgress(device, 0, 0, Qor_WString(L"Erasing Previous Show "));
    if (!owner.eraseShow()) {
        logLine(owner, eraseLog);
        return false;
    }
    if (confPath.empty()) return true;
    owner.emitWritingProgress(device, 0, 0, Qor_WString(L"Restoring previous configuration file"));
    if (pRestore(store, confPath, destination)) return true;
    logLine(owner, restoreLog);
    return false;
}

Qor_OrbFatFsFileManagerInterface* Qor_FileManagedShowStore::besideStore(
    Qor_FileManagerInterface& store, const std::string& directory) {
    // The folder swap needs FAT folder operations and is done for the default project directory
    // alone. With any other store or directory the caller gets null and falls back to erasing
    // first.
    if (!store.isBasedOnFatFs() ||
        directory != Qor_DmxComputedStandAloneInterface::DefaultProjectDirectory())
        return nullptr;
    return dynamic_cast<Qor_OrbFatFsFileManagerInterface*>(&store);
}

bool Qor_FileManagedShowStore::pRoomFor(Qor_OrbFatFsFileManagerInterface& store,
                                        const std::string& directory, uint64_t needed,
                                        bool& beside) {
    bool counted = false;
    // The flag, not the number, tells whether the count worked, since zero free bytes is a valid
    // answer for a full card.
    uint64_t free = store.getFreeBytesCount(&counted);
    if (!counted) return false;
    // What an interrupted write left, beside the show or belonging to no entry, goes before
    // the new show is written: it counts as free. Weighing touches nothing.
    uint64_t left = 0;
    if (store.exists(StagingDirectory) && !store.folderRoom(StagingDirectory, left)) return false;
    free += left;
    // False asks for the size of the lost clusters without freeing them; pClearLeftovers passes
    // true to free them.
    if (!store.lostRoom(left, false)) return false;
    free += left;
    // For example, with 600 KB free, 100 KB of leftovers and a previous show of 300 KB, a show of
    // 650 KB fits beside. One of 900 KB exceeds 700 KB but not 1000 KB, so the result is true with
    // beside false, and one of 1100 KB fails.
    beside = needed <= free;
    if (beside) return true;
    // No room for both: what the previous show takes comes back with its erase.
    uint64_t previous = 0;
    if (store.exists(directory) && !store.folderRoom(directory, previous)) return false;
    if (needed <= free + previous) return true;
    // The need is rounded up and the room down, so the message cannot show equal numbers for a
    // show that does not fit: 1025 bytes needed against 1024 free reads as 2 KB and 1 KB.
    QOR_SET_ERROR(Qor_Error_DEVICE_NoSpaceLeftOnDevice,
                  "the show needs " + std::to_string((needed + 1023) / 1024) +
                      " KB, the device has " + std::to_string((free + previous) / 1024) +
                      " KB free for it");
    return false;
}

// Weighing has already counted this room as free, so it must really be freed before the write.
// Emptying StagingDirectory also keeps files of an interrupted write from ending up in the next
// show.
bool Qor_FileManagedShowStore::pClearLeftovers(Qor_OrbFatFsFileManagerInterface& store) {
    if (store.exists(StagingDirectory) && !store.rmdir(StagingDirectory, true)) return false;
    uint64_t freed = 0;
    return store.lostRoom(freed, true);
}

bool Qor_FileManagedShowStore::writeBeside(
    Qor_DmxComputedStandAloneInterface& owner, Qor_Device* device,
    Qor_OrbFatFsFileManagerInterface& store, const std::string& directory, const char* eraseLog,
    const char* restoreLog, const std::function<bool(const std::string& folder)>& write) {
    const std::string confPath = join(directory, "conf.ini");
    bool confRead = false;
    if (!pSaveConf(owner, device, store, confPath, confRead)) return false;
    {
        // The guard lives for this block alone: the owner's erase runs with the show folder kept,
        // and later erases on this thread act normally again.
        const ShowFolderKept kept(device);
        if (!pEraseAndRestore(owner, device, store, confRead ? confPath : std::string(),
                              join(StagingDirectory, "conf.ini"), eraseLog, restoreLog))
            return false;
    }
    if (!write(StagingDirectory)) {
        // Best effort: the room goes back, the write's own error stays.
        const Qor_ErrorKept kept;
        (void)store.rmdir(StagingDirectory, true);
        return false;
    }
    // Until replaceFolder reports otherwise the previous show is still in place, and _left keeps
    // the value that beginWrite gave it.
    Qor_FatSwitch stage = Qor_FatNotSwitched;
    const bool replaced = store.replaceFolder(directory, StagingDirectory, &stage);
    if (stage == Qor_FatMaybeSwitched) _left = WriteLeft::EitherShow;
    // An uncertain switch returns here as well, with the configuration still pending, because it
    // is not known which folder the card now shows.
    if (stage != Qor_FatSwitched) return false;
    // The new show is the card's, with its configuration, even when what followed failed.
    _left = WriteLeft::NewShow;
    _pending.erase(confPath);
    // Can be false although the new show is in place, when a step after the switch failed; _left
    // then tells the caller what the card holds.
    return replaced;
}

bool Qor_FileManagedShowStore::weigh(Qor_FileManagerInterface& store, const std::string& directory,
                                     bool keepConf, const ShowFiles& files, Room& room) {
    room = Room::InPlace;
    uint64_t needed = 0;
    unsigned fileCount = 0;
    // getMemorySize mounts the volume, whose cluster is the unit; a store that tells no size
    // is not weighed.
    if (store.getMemorySize() != 0) {
        // The sizing writer gets the allocation unit along with the files, so that the total can
        // reflect the clusters they occupy and not just their lengths.
        Qor_ShowSizeWriter sizes(allocationUnit(store));
        if (!files.count(sizes)) return false;
        needed = sizes.bytes();
        fileCount = sizes.files();
        // Checks against the whole memory first: a show larger than the device can hold fails
        // whatever is erased.
        if (!fits(store, needed)) return false;
    }
    if (!keepConf) return true;
    // The cautious answer for a write that keeps the configuration. It changes to Beside only when
    // a FAT store is found and pRoomFor confirms the space.
    room = Room::OnlyOnceErased;
    Qor_OrbFatFsFileManagerInterface* fat = besideStore(store, directory);
    if (!fat) return true;
    // The folder's entries (a long name and a short one for each file, the dot entries) and
    // its configuration file take room too.
    const uint64_t unit = allocationUnit(store);
    // With 10 files and a 4096-byte unit, the entries take 14 * 64 = 896 bytes, rounded up to
    // 4096. One more unit for the configuration makes 8192 bytes added to the need.
    const uint64_t entries = (uint64_t(fileCount) + 4) * 64;
    needed += (entries + unit - 1) / unit * unit + unit;
    bool beside = false;
    if (!pRoomFor(*fat, directory, needed, beside)) return false;
    if (beside) room = Room::Beside;
    return true;
}

bool Qor_FileManagedShowStore::writeShow(Qor_DmxComputedStandAloneInterface& owner,
                                         Qor_Device* device, Qor_FileManagerInterface& store,
                                         const std::string& directory, bool keepConf,
                                         const char* eraseLog, const char* restoreLog,
                                         const ShowFiles& files) {
    // Comes before weighing, so that a show refused for its size is reported as leaving the
    // previous one untouched.
    beginWrite();
    Room room = Room::InPlace;
    if (!weigh(store, directory, keepConf, files, room)) return false;
    if (room == Room::OnlyOnceErased && !_eraseFirstAllowed) {
        QOR_SET_ERROR(Qor_Error_DEVICE_NoSpaceLeftOnDevice,
                      "the show fits only once the previous show is erased");
        return false;
    }
    auto* fat = keepConf ? besideStore(store, directory) : nullptr;
    const bool written = pWrite(owner, device, store, directory, room, eraseLog, restoreLog, files);
    // A volume write that failed may have left the module's view of the card behind it: the
    // next operation mounts it afresh.
    if (!written && fat) fat->forgetVolume();
    return written;
}

bool Qor_FileManagedShowStore::pWrite(Qor_DmxComputedStandAloneInterface& owner, Qor_Device* device,
                                      Qor_FileManagerInterface& store, const std::string& directory,
                                      Room room, const char* eraseLog, const char* restoreLog,
                                      const ShowFiles& files) {
    Qor_OrbFatFsFileManagerInterface* fat =
        room == Room::InPlace ? nullptr : besideStore(store, directory);
    // Has to follow weigh, which promises to change nothing, and precede the write, which may need
    // the room. An in-place write has no fat here and skips it.
    if (fat && !pClearLeftovers(*fat)) return false;
    if (room == Room::Beside) {
        // fat cannot be null here: weigh answers Beside only after besideStore found a store for
        // the same arguments.
        if (!writeBeside(owner, device, *fat, directory, eraseLog, restoreLog, files.write))
            return false;
        files.done();
        return true;
    }
    // Without room for both shows, the previous one goes before the new one is written: a
    // write cut short then leaves neither.
    if (room == Room::OnlyOnceErased &&
        !keepAcrossErase(owner, device, store, directory, eraseLog, restoreLog))
        return false;
    // Files are now written into the player's folder itself, so until the last one is done neither
    // show can be counted on. If the write fails, this value stands.
    _left = WriteLeft::NoShow;
    if (!files.write(directory)) return false;
    _left = WriteLeft::NewShow;
    files.done();
    return true;
}

// Unknown, the state before any write has begun, becomes WriteLeftNotTold. The switch has no
// default label, so a compiler that checks enumerations can point out a value added later.
Qor_NsaInterface::WriteLeft Qor_FileManagedShowStore::toldLeft() const {
    switch (_left) {
        case WriteLeft::PreviousShow:
            return Qor_NsaInterface::WriteLeftPreviousShow;
        case WriteLeft::NewShow:
            return Qor_NsaInterface::WriteLeftNewShow;
        case WriteLeft::EitherShow:
            return Qor_NsaInterface::WriteLeftEitherShow;
        case WriteLeft::NoShow:
            return Qor_NsaInterface::WriteLeftNoShow;
        case WriteLeft::Unknown:
            break;
    }
    return Qor_NsaInterface::WriteLeftNotTold;
}

uint64_t Qor_FileManagedShowStore::allocationUnit(Qor_FileManagerInterface& store) {
    auto* fat =
        store.isBasedOnFatFs() ? dynamic_cast<Qor_OrbFatFsFileManagerInterface*>(&store) : nullptr;
    // An unmounted volume has no cluster size to give, and a unit of one byte leaves sizes
    // unrounded. Callers that want real clusters must have the volume mounted first.
    if (!fat || !fat->isMounted()) return 1;
    const Qor_FatVolume& volume = fat->volume();
    // Widened before multiplying, so the product is computed in 64 bits. Eight sectors of 512
    // bytes give 4096.
    return uint64_t(volume.sectorsPerCluster) * volume.sectorSize;
}

bool Qor_FileManagedShowStore::fits(Qor_FileManagerInterface& store, uint64_t needed) {
    const uint64_t memory = store.getMemorySize();
    if (memory == 0 || needed <= memory) return true;
    QOR_SET_ERROR(Qor_Error_DEVICE_NoSpaceLeftOnDevice,
                  "the show needs " + std::to_string((needed + 1023) / 1024) +
                      " KB, the device holds " + std::to_string(memory / 1024) + " KB");
    return false;
}

namespace {
// Kept per thread, so an erase of the same device from another thread is not held back. Null means
// that no guard is in force.
thread_local const Qor_Device* t_keptShowFolder = nullptr;
}

// The earlier value is remembered and put back by the destructor, so guards may nest as long as
// they end in reverse order. The innermost guard's device is the one that counts.
Qor_FileManagedShowStore::ShowFolderKept::ShowFolderKept(const Qor_Device* device)
    : _previous(t_keptShowFolder) {
    t_keptShowFolder = device;
}

Qor_FileManagedShowStore::ShowFolderKept::~ShowFolderKept() { t_keptShowFolder = _previous; }

// A restore that fails is tried again; the bytes are dropped only once they are written.
bool Qor_FileManagedShowStore::pRestore(Qor_FileManagerInterface& store, const std::string& path,
                                        const std::string& destination) {
    const auto pending = _pending.find(path);
    // No saved bytes means nothing to write, which counts as success.
    if (pending == _pending.end()) return true;
    for (int attempt = 0; attempt < RestoreAttempts; ++attempt)
        if (store.writeFile(destination, pending->second)) return true;
    return false;
}

bool Qor_FileManagedShowStore::restorePending(Qor_FileManagerInterface& store) {
    bool restored = true;
    // One failed path does not stop the others from being tried. The iterator moves on through
    // erase's return value or by the increment, never both, since erasing invalidates the old one.
    for (auto it = _pending.begin(); it != _pending.end();) {
        const std::string path = it->first;
        if (pRestore(store, path, path))
            it = _pending.erase(it);
        else
            restored = false, ++it;
    }
    return restored;
}

// Sets no error itself, so that callers can choose their own: most report "not supported",
// getHwMemorySize an internal error.
Qor_FileManagerInterface* Qor_FileManagedShowStore::defaultStore(Qor_Device* device) {
    if (!device || !device->isInterfaceSupported(Qor_InterfaceType_FileManager)) return nullptr;
    return dynamic_cast<Qor_FileManagerInterface*>(
        device->getInterface(Qor_InterfaceType_FileManager));
}

Qor_FileManagerInterface* Qor_FileManagedShowStore::writeStore(Qor_Device* device) {
    // Cleared first, so that an error found after the lookup comes from this lookup and not from
    // an earlier operation.
    QOR_SET_ERROR(Qor_Error_NoError, "");
    if (Qor_FileManagerInterface* store = defaultStore(device)) return store;
    if (Qor_Object::getLastError() == Qor_Error_NoError) notSupported();
    return nullptr;
}

bool Qor_FileManagedShowStore::eraseShowFatFs(Qor_Device* device) {
    // Reports success without touching the card, so the owner's erase carries on. The null test
    // keeps a null device from matching when no guard is in force.
    if (t_keptShowFolder && t_keptShowFolder == device) return true;
    Qor_FileManagerInterface* store = defaultStore(device);
    auto* fat = store && store->isBasedOnFatFs()
                    ? dynamic_cast<Qor_OrbFatFsFileManagerInterface*>(store)
                    : nullptr;
    if (!fat) return notSupported();
    // Folder operations need the volume, which file transfers mount by themselves.
    if (!fat->isMounted() && !fat->mount()) return false;
    const std::string& folder = Qor_DmxComputedStandAloneInterface::DefaultProjectDirectory();
    if (fat->rmdir(folder, true)) return true;
    // A folder that was not there is created empty, so the caller can write into it. Other
    // failures are returned with the store's error.
    if (Qor_Object::getLastError() == Qor_Error_fatFS_PathDoNotExist) return fat->mkdir(folder);
    return false;
}

bool Qor_FileManagedShowStore::readProjectFile(Qor_Device* device, const std::string& fileName,
                                               std::vector<unsigned char>& content,
                                               const std::string& directory) {
    Qor_FileManagerInterface* store = defaultStore(device);
    if (!store) return notSupported();
    return store->readFile(directory + "\\" + fileName, content, true);
}

bool Qor_FileManagedShowStore::readShowMap(Qor_Device* device,
                                           std::vector<unsigned char>& content) {
    Qor_FileManagerInterface* store = defaultStore(device);
    if (!store) return notSupported();
    // The name the writer gave it: FAT stores take either separator, the packet stores only
    // the name as written. A map stored under the slash form by other software still reads.
    const std::string& folder = Qor_DmxComputedStandAloneInterface::DefaultProjectDirectory();
    if (store->readFile(join(folder, "show_map.xml"), content, true)) return true;
    // The second name is tried only when the first was not found. Any other failure is returned as
    // it is, so that a card error is not hidden behind a "not found" from the second read.
    const Qor_ErrorCode error = Qor_Object::getLastError();
    if (error != Qor_Error_FileDoesNotExist && error != Qor_Error_fatFS_FileNotFound &&
        error != Qor_Error_fatFS_PathDoNotExist)
        return false;
    // Drops whatever the failed first read may have left in the buffer.
    content.clear();
    return store->readFile(folder + "/show_map.xml", content, true);
}

uint64_t Qor_FileManagedShowStore::getHwMemorySize(Qor_Device* device) {
    Qor_FileManagerInterface* store = defaultStore(device);
    if (!store) {
        // Zero is also what a store that tells no size returns; the error set here marks the case
        // of no store.
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return 0;
    }
    return store->getMemorySize();
}
