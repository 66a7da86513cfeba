#include "Qor_NsaForFileManagerDevices.h"

#include <memory>
#include <new>
#include <ostream>

#include "ObjectModel/Qor_Device.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaShow.h"

namespace {

bool notSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return false;
}

}  // namespace

// Writer

Qor_NsaForFileManagerDevices::WriterFileManagerDevice::WriterFileManagerDevice(
    Qor_DmxComputedStandAloneInterface* owner, Qor_Device* device)
    : _owner(owner), _device(device) {
    _store = fileManagerInterface();
    if (_store) _store->addFileCallBackProgress(this);
}

Qor_NsaForFileManagerDevices::WriterFileManagerDevice::~WriterFileManagerDevice() {
    if (_store) _store->removeFileCallBackProgress(this);
}

Qor_FileManagerInterface*
Qor_NsaForFileManagerDevices::WriterFileManagerDevice::fileManagerInterface() const {
    return Qor_FileManagedShowStore::defaultStore(_device);
}

bool Qor_NsaForFileManagerDevices::WriterFileManagerDevice::writeFile(const std::string& name,
                                                                      std::istream& stream,
                                                                      uint64_t total) {
    if (!_store) return false;
    return _store->writeFile(Qor_FileManagedShowStore::join(_directory, name), stream, total);
}

void Qor_NsaForFileManagerDevices::WriterFileManagerDevice::emitWritingProgress(
    uint32_t value, uint32_t maximum, const Qor_WString& text) {
    _owner->emitWritingProgress(_device, value, maximum, text);
}

void Qor_NsaForFileManagerDevices::WriterFileManagerDevice::onFileWritingProgress(
    const Qor_Device*, uint32_t value, uint32_t maximum, const Qor_WString& text) {
    emitFileWritingProgress(value, maximum, text);
}

// Interface

Qor_NsaForFileManagerDevices::Qor_NsaForFileManagerDevices(Qor_Device* device) : _device(device) {}

Qor_NsaForFileManagerDevices::~Qor_NsaForFileManagerDevices() = default;

Qor_FileManagerInterface* Qor_NsaForFileManagerDevices::pPrepare(
    Qor_NsaShow& show, Qor_FileManagedShowStore::ShowFiles& files) {
    if (isInStandAloneMode()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "Device is in standalone mode");
        return nullptr;
    }
    Qor_FileManagerInterface* store = Qor_FileManagedShowStore::writeStore(_device);
    if (!store || !addDefault(show) || !checkNsaShow(show)) return nullptr;
    files.count = [this, &show](Qor_Writer& sizes) {
        const unsigned total = show.getWriteShowMaxProgress(this) + getDeviceSpecificFileProgress();
        unsigned counter = 0;
        return show.writeShow(sizes, this, counter, total) &&
               writeDeviceSpecificFiles(sizes, counter, total);
    };
    files.write = [this, &show](const std::string& folder) {
        return pWriteShowFiles(show, folder);
    };
    files.done = [this] { pDone(); };
    return store;
}

bool Qor_NsaForFileManagerDevices::writeShow(Qor_NsaShow& show, const std::string& directory,
                                             bool keepConf) {
    Qor_MutexLocker locker(_device);
    _conf.beginWrite();
    Qor_FileManagedShowStore::ShowFiles files;
    Qor_FileManagerInterface* store = pPrepare(show, files);
    if (!store) return false;
    return _conf.writeShow(*this, _device, *store, directory, keepConf,
                           " unable to erase previous show ",
                           " unable to restore previous conf.ini ", files);
}

Qor_NsaInterface::ShowRoom Qor_NsaForFileManagerDevices::showRoom(Qor_NsaShow& show,
                                                                  const std::string& directory) {
    Qor_MutexLocker locker(_device);
    Qor_FileManagedShowStore::ShowFiles files;
    Qor_FileManagerInterface* store = pPrepare(show, files);
    using Room = Qor_FileManagedShowStore::Room;
    Room room = Room::InPlace;
    if (!store || !_conf.weigh(*store, directory, true, files, room)) return ShowRoomRefused;
    return room == Room::OnlyOnceErased ? ShowRoomOnlyOnceErased : ShowRoomBeside;
}

void Qor_NsaForFileManagerDevices::setEraseFirstAllowed(bool allowed) {
    Qor_MutexLocker locker(_device);
    _conf.setEraseFirstAllowed(allowed);
}

Qor_NsaInterface::WriteLeft Qor_NsaForFileManagerDevices::lastWriteLeft() const {
    Qor_MutexLocker locker(_device);
    return _conf.toldLeft();
}

std::map<std::string, std::vector<unsigned char>>
Qor_NsaForFileManagerDevices::pendingConfigurations() const {
    Qor_MutexLocker locker(_device);
    return _conf.pending();
}

bool Qor_NsaForFileManagerDevices::restorePendingConfigurations() {
    Qor_MutexLocker locker(_device);
    if (_conf.pending().empty()) return true;
    Qor_FileManagerInterface* store = Qor_FileManagedShowStore::writeStore(_device);
    if (!store) return false;
    return _conf.restorePending(*store);
}

bool Qor_NsaForFileManagerDevices::pWriteShow(Qor_NsaShow& show, const std::string& directory) {
    if (!pWriteShowFiles(show, directory)) return false;
    pDone();
    return true;
}

void Qor_NsaForFileManagerDevices::pDone() {
    const uint32_t done = getDeviceSpecificFileProgress();
    emitWritingProgress(_device, done, done, Qor_WString(L"DONE"));
}

bool Qor_NsaForFileManagerDevices::pWriteShowFiles(Qor_NsaShow& show,
                                                   const std::string& directory) {
    WriterFileManagerDevice writer(this, _device);
    writer.setDirectory(directory);
    emitWritingProgress(_device, 0, 0, Qor_WString(L"Start to export show"));
    unsigned counter = 0;
    const unsigned total = show.getWriteShowMaxProgress(this) + getDeviceSpecificFileProgress();
    if (!show.writeShow(writer, this, counter, total)) return false;
    writer.setDirectory(std::string());
    return writeDeviceSpecificFiles(writer, counter, total);
}

// The computed show is presented as an NSA show and written as one: the same mode check,
// completion, check and configuration keeping as any NSA show.
bool Qor_NsaForFileManagerDevices::writeShow(const Qor_CsaShow& show, const std::string& directory,
                                             bool keepConf) {
    Qor_MutexLocker locker(_device);
    std::unique_ptr<Qor_NsaShow> converted(new (std::nothrow) Qor_NsaShow(show));
    if (!converted) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    const bool written = writeShow(*converted, directory, keepConf);
    converted->deleteAndCleanContents();
    return written;
}

bool Qor_NsaForFileManagerDevices::writeShow(Qor_SsaShow&, const std::string&, bool) {
    return notSupported();
}

bool Qor_NsaForFileManagerDevices::readProjectFile(const std::string& fileName,
                                                   std::vector<unsigned char>& content,
                                                   const std::string& directory) {
    return Qor_FileManagedShowStore::readProjectFile(_device, fileName, content, directory);
}

bool Qor_NsaForFileManagerDevices::readShowMap(std::vector<unsigned char>& content) {
    return Qor_FileManagedShowStore::readShowMap(_device, content);
}

uint64_t Qor_NsaForFileManagerDevices::getHwMemorySize() {
    return Qor_FileManagedShowStore::getHwMemorySize(_device);
}

bool Qor_NsaForFileManagerDevices::eraseShowFatFs() {
    return Qor_FileManagedShowStore::eraseShowFatFs(_device);
}
