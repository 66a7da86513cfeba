#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrFileManagerInterface.h"

#include <algorithm>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_CRC.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {
constexpr uint32_t ShortTimeoutMs = 5000;
constexpr uint32_t LongTimeoutMs = 10000;
constexpr uint32_t FormatTimeoutMs = 30000;
constexpr uint32_t OpenRetryPauseMs = 100;
const char* const NameTooLong = "file name size is limited to 31 characters";

Qor_WString widen(const std::string& text) {
    return Qor_WString(std::wstring(text.begin(), text.end()));
}

bool lastErrorIsStall() { return Qor_Object::getLastError() == Qor_Error_Qor_InternalUsbPipeError; }
}  // namespace

Qor_OrbUsbVrFileManagerInterface::Qor_OrbUsbVrFileManagerInterface(bool eraseFileSupported,
                                                                   Qor_OrbUsbDevice* device)
    : Qor_Object("Qor_OrbUsbVrFileManagerInterface"),
      Qor_FileManagerInterface(eraseFileSupported, UsbVendorRequest),
      _device(device) {}

Qor_OrbUsbVrFileManagerInterface::~Qor_OrbUsbVrFileManagerInterface() = default;

std::vector<uint8_t> Qor_OrbUsbVrFileManagerInterface::nameBlock(const std::string& name,
                                                                 uint32_t size) {
    std::vector<uint8_t> block(size, 0);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), size - 1), block.begin());
    return block;
}

void Qor_OrbUsbVrFileManagerInterface::setQorErrorFromDevice() {
    const Qor_ErrorCode refusal = Qor_Object::getLastError();
    Qor_ErrorCode code = Qor_Error_NotSet;
    if (!_device->readLastDeviceError(code))
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbPipeError, std::string());
    else if (code != Qor_Error_NoError)
        QOR_SET_ERROR(code, std::string());
    // A device with no error of its own (a reply lost on the way) leaves the refusal's.
    else
        QOR_SET_ERROR(refusal != Qor_Error_NoError ? refusal : Qor_Error_Qor_InternalUsbPipeError,
                      std::string());
}

uint64_t Qor_OrbUsbVrFileManagerInterface::getMemorySize() {
    if (!_device->isConfigUpToDate(true)) return 0;
    const uint64_t size = _device->getDeviceMemorySize();
    if (size == 0) QOR_SET_ERROR(Qor_Error_Qor_NullMemorySize, std::string());
    return size;
}

bool Qor_OrbUsbVrFileManagerInterface::pOpenForWriting(const std::vector<uint8_t>& name) {
    for (uint32_t attempt = 1;; ++attempt) {
        if (_device->writeVendorRequest(RequestWrite, 0, 0, name.data(), NameBlockSize, nullptr,
                                        LongTimeoutMs))
            return true;
        // A pipe error may be the card still busy with the last file.
        if (!lastErrorIsStall() || attempt == OpenAttempts) return false;
        Qor_Thread::msleep(OpenRetryPauseMs);
    }
}

bool Qor_OrbUsbVrFileManagerInterface::writeFile(const std::string& fileName, std::istream& stream,
                                                 uint64_t totalSize) {
    if (getMemorySize() == 0) return false;
    if (fileName.size() >= NameBlockSize) {
        QOR_SET_ERROR(Qor_Error_UsageError, NameTooLong);
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return false;
    emitOpenFile(_device);
    const std::vector<uint8_t> name = nameBlock(fileName, NameBlockSize);
    if (!pOpenForWriting(name)) {
        setQorErrorFromDevice();
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    uint16_t crc = 0xFFFF;
    uint64_t sent = 0;
    std::vector<uint8_t> block;
    block.reserve(WriteBlockSize);
    while (stream.good()) {
        block.clear();
        while (block.size() < WriteBlockSize && stream.good()) {
            const int c = stream.get();
            if (c == std::char_traits<char>::eof()) break;
            const auto byte = static_cast<uint8_t>(c);
            crc = Qor_CRC::CRC16(byte, crc);
            block.push_back(byte);
        }
        sent += block.size();
        emitWrittenBytes(_device, sent, totalSize);
        if (block.empty()) continue;
        if (!_device->writeVendorRequest(RequestWrite, 1, 0, block.data(),
                                         static_cast<uint32_t>(block.size()), nullptr,
                                         LongTimeoutMs)) {
            setQorErrorFromDevice();
            return false;
        }
    }
    emitCloseFile(_device);
    if (!_device->writeVendorRequest(RequestWrite, CloseValue, crc, name.data(), NameBlockSize,
                                     nullptr, ShortTimeoutMs)) {
        setQorErrorFromDevice();
        return false;
    }
    return true;
}

bool Qor_OrbUsbVrFileManagerInterface::readFile(const std::string& fileName,
                                                std::vector<unsigned char>& content,
                                                bool reportProgress) {
    const uint64_t memorySize = getMemorySize();
    if (memorySize == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_NullMemorySize, std::string());
        return false;
    }
    if (fileName.size() >= NameBlockSize) {
        QOR_SET_ERROR(Qor_Error_UsageError, NameTooLong);
        return false;
    }
    // No file is larger than the card or than a read may grow: a device that keeps answering
    // is stopped there.
    const uint64_t limit = std::min(memorySize, MaxReadFileSize);
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return false;
    if (reportProgress)
        emitFileReadingProgress(_device, 0, 0, widen("Opening file " + fileName + " for reading"));
    const std::vector<uint8_t> name = nameBlock(fileName, NameBlockSize);
    if (!_device->writeVendorRequest(RequestRead, 0, 0, name.data(), NameBlockSize, nullptr,
                                     ShortTimeoutMs)) {
        if (lastErrorIsStall())
            QOR_SET_ERROR(Qor_Error_FileDoesNotExist, std::string());
        else
            _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // Each block lands beside the content and joins it only within the limit, so the
    // content never holds (nor reserves) more than the limit.
    content.clear();
    content.shrink_to_fit();
    uint8_t block[ReadBlockSize];
    uint64_t chunks = 0;
    uint32_t last = 0;
    bool accepted = true;
    do {
        last = 0;
        accepted = _device->readVendorRequest(RequestRead, 1, 0, block, ReadBlockSize, &last,
                                              LongTimeoutMs);
        if (!accepted) last = 0;
        last = std::min(last, ReadBlockSize);
        if (content.size() + last > limit) {
            content.clear();
            content.shrink_to_fit();
            if (limit == MaxReadFileSize) return refuseOversizedRead(fileName);
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "file larger than the card");
            return false;
        }
        if (content.size() + last > content.capacity())
            content.reserve(static_cast<size_t>(
                std::min<uint64_t>(limit, std::max<uint64_t>(2 * content.capacity(), 4096))));
        content.insert(content.end(), block, block + last);
        ++chunks;
        if (reportProgress)
            emitFileReadingProgress(_device, static_cast<uint32_t>(ReadBlockSize * chunks + 64), 0,
                                    widen("Reading file " + fileName));
    } while (accepted && last == ReadBlockSize);
    bool ok = true;
    // The device ends a file by stalling the read after its last byte.
    if (!accepted && !lastErrorIsStall()) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        ok = false;
    }
    return ok;
}

bool Qor_OrbUsbVrFileManagerInterface::eraseFile(const std::string& fileName) {
    if (!isEraseFileSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (getMemorySize() == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_NullMemorySize, std::string());
        return false;
    }
    if (fileName.size() >= EraseNameBlockSize) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return false;
    const std::vector<uint8_t> name = nameBlock(fileName, EraseNameBlockSize);
    if (!_device->writeVendorRequest(RequestErase, 0, 0, name.data(), EraseNameBlockSize, nullptr,
                                     ShortTimeoutMs)) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

bool Qor_OrbUsbVrFileManagerInterface::formatMemory() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return false;
    const uint8_t zero = 0;
    if (!_device->writeVendorRequest(RequestFormat, 0, 0, &zero, 1, nullptr, FormatTimeoutMs)) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

uint64_t Qor_OrbUsbVrFileManagerInterface::getFreeBytesCount(bool* ok) {
    if (ok) *ok = false;
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}
