/*
 * Writes NSA shows, and computed shows converted to them, as files through the device's file
 * manager. A write holds the device lock, refuses unsuitable shows before anything is erased,
 * carries the folder's conf.ini over the erase if asked, and then streams the files through a
 * short-lived writer object. Configuration bytes wait in _pendingConf from their read until they
 * are written back, so they outlast a failed write and a later one can restore them. The other
 * methods read files, report the memory size and erase the show folder.
 */
#include "Qor_NsaForFileManagerDevices.h"

#include <memory>
#include <new>
#include <ostream>

#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Qor_Debug.h"
#include "Qor_Device.h"
#include "Qor_MutexLocker.h"
#include "Qor_Thread.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaShow.h"

namespace {

const char* const ConfFile = "conf.ini";

// Gives the calls below one common refusal when the device has no usable store or the show kind
// can't be written.
bool notSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return false;
}

// The device is asked for support before the interface is fetched, and the cast gives null if the
// object is of another type. Callers thus need a single null test for a missing device, a missing
// interface and a wrong type.
Qor_FileManagerInterface* defaultStore(Qor_Device* device) {
    if (!device || !device->isInterfaceSupported(Qor_InterfaceType_FileManager)) return nullptr;
    return dynamic_cast<Qor_FileManagerInterface*>(
        device->getInterface(Qor_InterfaceType_FileManager));
}

// "Show1" and "conf.ini" give "Show1\conf.ini"; an empty directory gives plain "conf.ini" without
// a leading separator, which addresses the top level.
std::string join(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : directory + "\\" + name;
}

}  // namespace

// Writer

Qor_NsaForFileManagerDevices::WriterFileManagerDevice::WriterFileManagerDevice(
    Qor_NsaForFileManagerDevices* owner, Qor_Device* device)
    : _owner(owner), _device(device) {
    // The store is looked up once and kept, so the destructor unregisters from the same object
    // that this constructor registered with.
    _store = fileManagerInterface();
    if (_store) _store->addFileCallBackProgress(this);
}

// Without this the file manager would keep a pointer to a destroyed writer and call it on the next
// transfer.
Qor_NsaForFileManagerDevices::WriterFileManagerDevice::~WriterFileManagerDevice() {
    if (_store) _store->removeFileCallBackProgress(this);
}

Qor_FileManagerInterface*
Qor_NsaForFileManagerDevices::WriterFileManagerDevice::fileManagerInterface() const {
    return defaultStore(_device);
}

bool Qor_NsaForFileManagerDevices::WriterFileManagerDevice::writeFile(const std::string& name,
                                                                      std::istream& stream,
                                                                      uint64_t total) {
    if (!_store) return false;
    return _store->writeFile(join(_directory, name), stream, total);
}

void Qor_NsaForFileManagerDevices::WriterFileManagerDevice::emitWritingProgress(
    uint32_t value, uint32_t maximum, const Qor_WString& text) {
    _owner->emitWritingProgress(_device, value, maximum, text);
}

// Progress of a single file goes out as file progress, apart from the show's overall progress sent
// by emitWritingProgress, so the two scales don't mix.
void Qor_NsaForFileManagerDevices::WriterFileManagerDevice::onFileWritingProgress(
    const Qor_Device*, uint32_t value, uint32_t maximum, const Qor_WString& text) {
    emitFileWritingProgress(value, maximum, text);
}

// Interface

Qor_NsaForFileManagerDevices::Qor_NsaForFileManagerDevices(Qor_Device* device) : _device(device) {}

Qor_NsaForFileManagerDevices::~Qor_NsaForFileManagerDevices() = default;

Qor_FileManagerInterface* Qor_NsaForFileManagerDevices::pFileManager() const {
    return defaultStore(_device);
}

namespace {

// The stream mutex is held for the whole line, so that text from other threads that take it can't
// land in the middle.
void logLine(const Qor_Object* object, const char* text) {
    Qor_MutexLocker locker(&Qor_Debug::streamMutex());
    object->getClassErrorStream() << Qor_Debug::getStringTime() << "[Erro]["
                                  << Qor_Thread::callingThreadName() << "]" << text << std::endl;
}

}  // namespace

bool Qor_NsaForFileManagerDevices::writeShow(Qor_NsaShow& show, const std::string& directory,
                                             bool keepConf) {
    // Held until the files are written, so the mode check, the erase and the pending bytes stay
    // consistent with each other.
    Qor_MutexLocker locker(_device);
    if (isInStandAloneMode()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "Device is in standalone mode");
        return false;
    }
    Qor_FileManagerInterface* store = pFileManager();
    if (!store) return notSupported();
    // Completion comes before the check, so the check judges the show as it will be written. It
    // works on the caller's own object. Both steps precede the erase: a refused show leaves the
    // stored one in place.
    if (!addDefault(show)) return false;
    if (!checkNsaShow(show)) return false;
    // The erase belongs to this branch: without keepConf, control goes straight to pWriteShow.
    if (keepConf) {
        // The full path is also the key in _pendingConf, so bytes saved from one folder are not
        // restored into another.
        const std::string confPath = join(directory, ConfFile);
        std::vector<unsigned char> savedConf;
        emitWritingProgress(_device, 0, 0, Qor_WString(L"Saving previous configuration file"));
        bool confRead = store->readFile(confPath, savedConf, true);
        if (!confRead) {
            const Qor_ErrorCode error = Qor_Object::getLastError();
            if (error == Qor_Error_System_Network_TimeOut) return false;
            // Only the missing-file errors let the write go on. After any other failure the file
            // may still exist, and erasing now would lose a configuration that was never read.
            if (error != Qor_Error_FileDoesNotExist && error != Qor_Error_fatFS_FileNotFound &&
                error != Qor_Error_fatFS_PathDoNotExist)
                return false;
            // No file on the card: nothing to keep, unless an earlier write could not put
            // it back.
            confRead = _pendingConf.count(confPath) != 0;
            // A missing file is an expected case, so its error is cleared and doesn't remain as
            // the last error of a write that succeeds.
            QOR_SET_ERROR(Qor_Error_NoError, "");
        } else {
            // The bytes are stored in the member before the erase, so they survive each failure
            // below. A fresh read replaces older pending bytes for the same path.
            _pendingConf[confPath] = std::move(savedConf);
        }
        emitWritingProgress(_device, 0, 0, Qor_WString(L"Erasing Previous Show "));
        if (!eraseShow()) {
            logLine(this, " unable to erase previous show ");
            return false;
        }
        // Example: one write reads conf.ini, erases the show and fails to restore the file. The
        // next write finds no file but one pending entry, so confRead is true and the bytes are
        // written back here. With no file and no entry, this step is skipped.
        if (confRead) {
            emitWritingProgress(_device, 0, 0,
                                Qor_WString(L"Restoring previous configuration file"));
            if (!pRestore(store, confPath)) {
                logLine(this, " unable to restore previous conf.ini ");
                return false;
            }
        }
    }
    return pWriteShow(show, directory);
}

// A restore that fails is tried again; the bytes are dropped only once they are written.
bool Qor_NsaForFileManagerDevices::pRestore(Qor_FileManagerInterface* store,
                                            const std::string& path) {
    const auto pending = _pendingConf.find(path);
    // Nothing pending for this path counts as restored.
    if (pending == _pendingConf.end()) return true;
    for (int attempt = 0; attempt < RestoreAttempts; ++attempt) {
        if (store->writeFile(path, pending->second)) {
            _pendingConf.erase(pending);
            return true;
        }
    }
    return false;
}

// Returns a copy made under the lock, so the caller can go through it while later writes change
// the member.
std::map<std::string, std::vector<unsigned char>>
Qor_NsaForFileManagerDevices::pendingConfigurations() const {
    Qor_MutexLocker locker(_device);
    return _pendingConf;
}

bool Qor_NsaForFileManagerDevices::restorePendingConfigurations() {
    Qor_MutexLocker locker(_device);
    if (_pendingConf.empty()) return true;
    Qor_FileManagerInterface* store = pFileManager();
    if (!store) return notSupported();
    // A path that fails doesn't stop the others; the result is true only if each entry was written
    // back.
    bool restored = true;
    // Erasing from a std::map leaves iterators to other entries valid, so the loop can go on from
    // the one already advanced.
    for (auto it = _pendingConf.begin(); it != _pendingConf.end();) {
        const std::string path = (it++)->first;  // pRestore erases the entry it writes
        if (!pRestore(store, path)) restored = false;
    }
    return restored;
}

// Expects the lock, checks and erase to be done by the caller. The writer registers for file
// progress on construction and unregisters on each return path.
bool Qor_NsaForFileManagerDevices::pWriteShow(Qor_NsaShow& show, const std::string& directory) {
    WriterFileManagerDevice writer(this, _device);
    writer.setDirectory(directory);
    emitWritingProgress(_device, 0, 0, Qor_WString(L"Start to export show"));
    unsigned counter = 0;
    // One total covers both stages: 40 steps for the show and 5 for the device files make 45.
    const unsigned total = show.getWriteShowMaxProgress(this) + getDeviceSpecificFileProgress();
    if (!show.writeShow(writer, this, counter, total)) return false;
    // Device-specific files belong outside the show folder; with the directory emptied, join
    // returns their bare names.
    writer.setDirectory(std::string());
    if (!writeDeviceSpecificFiles(writer, counter, total)) return false;
    const uint32_t done = getDeviceSpecificFileProgress();
    emitWritingProgress(_device, done, done, Qor_WString(L"DONE"));
    return true;
}

// The computed show is presented as an NSA show and written as one: the same mode check,
// completion, check and configuration keeping as any NSA show.
bool Qor_NsaForFileManagerDevices::writeShow(const Qor_CsaShow& show, const std::string& directory,
                                             bool keepConf) {
    // The NSA overload called below locks the device again on the same thread, so this relies on a
    // recursive lock.
    Qor_MutexLocker locker(_device);
    // With nothrow, a failed allocation of the show object yields null and becomes an error code
    // instead of an exception.
    std::unique_ptr<Qor_NsaShow> converted(new (std::nothrow) Qor_NsaShow(show));
    if (!converted) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    const bool written = writeShow(*converted, directory, keepConf);
    // The contents are released after a failed write too; the show object itself is still alive
    // here and is deleted by the unique_ptr.
    converted->deleteAndCleanContents();
    return written;
}

bool Qor_NsaForFileManagerDevices::writeShow(const Qor_SsaShow&, const std::string&, bool) {
    return notSupported();
}

bool Qor_NsaForFileManagerDevices::readProjectFile(const std::string& fileName,
                                                   std::vector<unsigned char>& content,
                                                   const std::string& directory) {
    Qor_FileManagerInterface* store = pFileManager();
    if (!store) return notSupported();
    return store->readFile(directory + "\\" + fileName, content, true);
}

// Reads from the fixed folder "Show1", whatever directory was given to writeShow.
bool Qor_NsaForFileManagerDevices::readShowMap(std::vector<unsigned char>& content) {
    Qor_FileManagerInterface* store = pFileManager();
    if (!store) return notSupported();
    return store->readFile("Show1/show_map.xml", content, true);
}

// A result of 0 comes with an internal error when there is no store.
uint64_t Qor_NsaForFileManagerDevices::getHwMemorySize() {
    Qor_FileManagerInterface* store = pFileManager();
    if (!store) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return 0;
    }
    return store->getMemorySize();
}

// The cast is tried only when the store says it is based on FatFs, as the folder operations below
// exist on that type. The volume is mounted only if it isn't yet.
bool Qor_NsaForFileManagerDevices::eraseShowFatFs() {
    Qor_FileManagerInterface* store = pFileManager();
    auto* fat = store && store->isBasedOnFatFs()
                    ? dynamic_cast<Qor_OrbFatFsFileManagerInterface*>(store)
                    : nullptr;
    if (!fat) return notSupported();
    // Folder operations need the volume, which file transfers mount by themselves.
    if (!fat->isMounted() && !fat->mount()) return false;
    const std::string& folder = DefaultProjectDirectory();
    if (fat->rmdir(folder, true)) return true;
    // On a card without the folder there is nothing to remove, so it is created and the erase
    // counts as done. The error must be read right after rmdir, before another call can replace
    // it.
    if (Qor_Object::getLastError() == Qor_Error_fatFS_PathDoNotExist) return fat->mkdir(folder);
    return false;
}
