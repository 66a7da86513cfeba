#include "OrbDevices/Qor_SsaForFileManagerDevices.h"

#include <memory>
#include <new>

#include "ObjectModel/Qor_Device.h"
#include "Runtime/Qor_MutexLocker.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

Qor_SsaForFileManagerDevices::Qor_SsaForFileManagerDevices(Qor_Device* device) : _device(device) {}

Qor_SsaForFileManagerDevices::~Qor_SsaForFileManagerDevices() = default;

uint64_t Qor_SsaForFileManagerDevices::getHwMemorySize() {
    return Qor_FileManagedShowStore::getHwMemorySize(_device);
}

bool Qor_SsaForFileManagerDevices::readProjectFile(const std::string& fileName,
                                                   std::vector<unsigned char>& content,
                                                   const std::string& directory) {
    return Qor_FileManagedShowStore::readProjectFile(_device, fileName, content, directory);
}

bool Qor_SsaForFileManagerDevices::readShowMap(std::vector<unsigned char>& content) {
    return Qor_FileManagedShowStore::readShowMap(_device, content);
}

bool Qor_SsaForFileManagerDevices::eraseShowFatFs() {
    return Qor_FileManagedShowStore::eraseShowFatFs(_device);
}

std::map<std::string, std::vector<unsigned char>>
Qor_SsaForFileManagerDevices::pendingConfigurations() const {
    Qor_MutexLocker locker(_device);
    return _conf.pending();
}

bool Qor_SsaForFileManagerDevices::restorePendingConfigurations() {
    Qor_MutexLocker locker(_device);
    if (_conf.pending().empty()) return true;
    Qor_FileManagerInterface* store = Qor_FileManagedShowStore::writeStore(_device);
    if (!store) return false;
    return _conf.restorePending(*store);
}

// A show the device would refuse, or that cannot fit, must not cost the card its previous show.
bool Qor_SsaForFileManagerDevices::pWriteChecked(Qor_SsaShow& show, const std::string& directory,
                                                 bool keepConf, const char* eraseLog,
                                                 const char* restoreLog) {
    _conf.beginWrite();
    if (isInStandAloneMode()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "Device is in standalone mode");
        return false;
    }
    Qor_FileManagerInterface* store = Qor_FileManagedShowStore::writeStore(_device);
    if (!store) return false;
    if (!checkShow(show)) return false;
    const unsigned total = show.getWriteShowMaxProgress(this) + getDeviceSpecificFileProgress();
    Qor_FileManagedShowStore::ShowFiles files;
    files.count = [&](Qor_Writer& sizes) {
        unsigned counter = 0;
        return show.writeShow(sizes, *this, counter, total) &&
               writeDeviceSpecificFiles(sizes, counter, total);
    };
    files.write = [&](const std::string& folder) { return pWriteShowFiles(show, folder); };
    files.done = [&] { pDone(); };
    return _conf.writeShow(*this, _device, *store, directory, keepConf, eraseLog, restoreLog,
                           files);
}

bool Qor_SsaForFileManagerDevices::writeShow(Qor_SsaShow& show, const std::string& directory,
                                             bool keepConf) {
    Qor_MutexLocker locker(_device);
    return pWriteChecked(show, directory, keepConf,
                         "[Qor_SsaForFileManagerDevices::writeShow] unable to erase previous show ",
                         "[Qor_SsaForFileManagerDevices::writeShow] unable to restore previous "
                         "conf.ini ");
}

uint8_t Qor_SsaForFileManagerDevices::showWriteLeft() const {
    Qor_MutexLocker locker(_device);
    return _conf.toldLeft();
}

bool Qor_SsaForFileManagerDevices::pWriteShow(Qor_SsaShow& show, const std::string& directory) {
    if (!pWriteShowFiles(show, directory)) return false;
    pDone();
    return true;
}

void Qor_SsaForFileManagerDevices::pDone() {
    const unsigned done = getDeviceSpecificFileProgress();
    emitWritingProgress(_device, done, done, Qor_WString(L"DONE"));
}

bool Qor_SsaForFileManagerDevices::pWriteShowFiles(Qor_SsaShow& show,
                                                   const std::string& directory) {
    WriterFileManagerDevice writer(this, _device);
    writer.setDirectory(directory);
    emitWritingProgress(_device, 0, 0, Qor_WString(L"Start to export Show"));
    if (!checkShow(show)) return false;
    unsigned counter = 0;
    const unsigned total = show.getWriteShowMaxProgress(this) + getDeviceSpecificFileProgress();
    if (!show.writeShow(writer, *this, counter, total)) return false;
    writer.setDirectory(std::string());
    return writeDeviceSpecificFiles(writer, counter, total);
}

bool Qor_SsaForFileManagerDevices::writeShow(const Qor_CsaShow& show, const std::string& directory,
                                             bool keepConf) {
    Qor_MutexLocker locker(_device);
    std::unique_ptr<Qor_SceneIndex> index(createSceneIndex());
    if (!index) return false;
    struct Emptied {
        void operator()(Qor_SsaShow* converted) const {
            converted->deleteAndCleanContents();
            delete converted;
        }
    };
    std::unique_ptr<Qor_SsaShow, Emptied> converted(
        new (std::nothrow) Qor_SsaShow(show, *index, CsaConversionFrequency));
    index.reset();
    if (!converted) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    if (converted->getScenesLeftOut() != 0) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Scene index is not valid");
        return false;
    }
    return pWriteChecked(
        *converted, directory, keepConf, "Unable to erase previous show",
        "[Qor_SsaForFileManagerDevices::writeShow] Unable to restore previous conf.ini");
}
