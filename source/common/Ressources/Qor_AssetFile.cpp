/*
 * Reads one binary file through a C stdio stream. The object keeps only a name until open()
 * obtains the stream that seek(), tell() and read() share, while getSize() asks the file system by
 * name and works on a closed object. readAll() joins these: it takes the size, rewinds and reads
 * everything. Failures come back as false or 0, with the details left in the error table. The
 * default directory is separate, process-wide state guarded by its own mutex.
 */
#include "Qor_AssetFile.h"

#include <sys/stat.h>

#include <cerrno>

#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_System.h"

namespace {
Qor_Mutex& directoryMutex() {
    static Qor_Mutex mutex;
    return mutex;
}
// The reference escapes any lock, so callers hold directoryMutex() for as long as they use it.
Qor_WString& defaultDirectory() {
    static Qor_WString folder = [] {
        Qor_WString path = Qor_System::folderPath(Qor_System::getOwnerName());
        path += L"QorResources/";
        return path;
    }();
    return folder;
}
}  // namespace

Qor_AssetFile::Qor_AssetFile() : Qor_Object("Qor_AssetFile") {}

Qor_AssetFile::Qor_AssetFile(const std::string& fileName) : Qor_Object("Qor_AssetFile") {
    setFileName(fileName);
}

Qor_AssetFile::Qor_AssetFile(const Qor_WString& fileName)
    : Qor_Object("Qor_AssetFile"), _fileName(fileName) {}

Qor_AssetFile::~Qor_AssetFile() = default;

// An open stream stays on the old file until the next open(), whereas getSize() follows the new
// name at once.
void Qor_AssetFile::setFileName(const Qor_WString& fileName) { _fileName = fileName; }

void Qor_AssetFile::setFileName(const std::string& fileName) { _fileName.fromUtf8String(fileName); }

bool Qor_AssetFile::open() {
    // Releases an earlier stream first, so a failed open leaves the object closed.
    close();
    _file = std::fopen(_fileName.toUtf8String().c_str(), "rb");
    if (!_file) {
        QOR_LOAD_SYSTEM_ERROR(static_cast<uint32_t>(errno));
        return false;
    }
    return true;
}

void Qor_AssetFile::close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

bool Qor_AssetFile::seek(uint64_t offset, SeekMode mode) {
    if (!_file) {
        QOR_SET_ERROR(Qor_Error_UsageError, "asset file is not open");
        return false;
    }
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The mode is checked because it indexes origins; the offset limit keeps the signed conversion
    // below from turning negative.
    if (mode < FromStart || mode > FromEnd || offset > static_cast<uint64_t>(INT64_MAX)) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    if (fseeko(_file, static_cast<off_t>(offset), origins[mode]) != 0) {
        QOR_LOAD_SYSTEM_ERROR(static_cast<uint32_t>(errno));
        return false;
    }
    return true;
}

uint64_t Qor_AssetFile::tell() const {
    if (!_file) return 0;
    const off_t position = ftello(_file);
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

uint64_t Qor_AssetFile::read(void* buffer, uint64_t count) {
    if (!_file) {
        QOR_SET_ERROR(Qor_Error_UsageError, "asset file is not open");
        return 0;
    }
    // With an item size of 1, fread's result is a byte count.
    const size_t got = std::fread(buffer, 1, count, _file);
    if (got < count) {
        if (std::feof(_file))
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        else
            QOR_LOAD_SYSTEM_ERROR(static_cast<uint32_t>(errno));
    }
    return got;
}

bool Qor_AssetFile::readAll(std::vector<unsigned char>& bytes) {
    const uint64_t size = getSize();
    bytes.resize(size);
    if (size == 0) return true;
    // Rewinding makes the result independent of earlier reads.
    if (!seek(0, FromStart) || read(bytes.data(), size) != size) {
        QOR_SET_ERROR(Qor_Error_UnknownError, "");
        return false;
    }
    return true;
}

uint64_t Qor_AssetFile::getSize() const {
    struct stat info {};
    if (::stat(_fileName.toUtf8String().c_str(), &info) != 0) {
        QOR_LOAD_SYSTEM_ERROR(static_cast<uint32_t>(errno));
        return 0;
    }
    return static_cast<uint64_t>(info.st_size);
}

void Qor_AssetFile::setDefaultAssetDirectory(const Qor_WString& folder) {
    Qor_MutexLocker locker(directoryMutex());
    defaultDirectory() = folder;
}

Qor_WString Qor_AssetFile::getDefaultAssetDirectory() {
    Qor_MutexLocker locker(directoryMutex());
    return defaultDirectory();
}
