#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbCipherBootloaderDevice.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool isPipeOrGeneral(Qor_ErrorCode code, bool generalToo) {
    return code == Qor_Error_Qor_InternalUsbPipeError ||
           (generalToo && code == Qor_Error_System_GenFailure);
}

bool isUnknownRequest(Qor_ErrorCode code) {
    return code == Qor_Error_Qor_InternalUsbError || code == Qor_Error_Qor_InternalUsbPipeError;
}

}  // namespace

template <CipherAlgo A>
bool Qor_OrbUsbCipherBootloaderDevice<A>::writeFlash(uint32_t request, uint64_t length,
                                                     const uint8_t* data, const std::string& text,
                                                     uint32_t base) {
    if (!pCanWrite(length, data)) return false;
    const uint8_t code = static_cast<uint8_t>(request);
    // The device's own code replaces a pipe (or general) failure when it can be read.
    const auto failed = [this](bool generalToo) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (!isPipeOrGeneral(error, generalToo)) return false;
        // A device with no error of its own leaves the transfer's.
        Qor_ErrorCode deviceCode = Qor_Error_NoError;
        if (readLastDeviceError(deviceCode) && deviceCode != Qor_Error_NoError)
            QOR_SET_ERROR(deviceCode, std::string());
        else
            QOR_SET_ERROR(error, std::string());
        return false;
    };
    const int64_t blocks = static_cast<int64_t>(length / BlockSize);
    const int64_t step = std::max<int64_t>((blocks + 199) / 200, 1);
    const int64_t total = blocks / step - 1;
    int64_t last = 0xFFFF;
    Qor_WString wide;
    wide.fromUtf8String(text);
    for (int64_t i = 0; i < blocks; ++i) {
        const int64_t c = i / step;
        // A report never passes its total.
        if (!text.empty() && c != last && c < total) {
            emitFirmwareUpdatingBlProgress(this, static_cast<uint32_t>(c),
                                           static_cast<uint32_t>(total), wide);
            last = c;
        }
        const uint32_t address = base + static_cast<uint32_t>(BlockSize * i);
        if (!pOut(code, static_cast<uint16_t>(address & 0xFFFF),
                  static_cast<uint16_t>(address >> 16), data + BlockSize * i, BlockSize,
                  RequestTimeoutMs))
            return failed(true);
        if (!isUsbStackReady(ReadyAfterBlockMs)) return false;
    }
    if (length % BlockSize) {
        uint8_t padded[BlockSize] = {};
        std::memcpy(padded, data + BlockSize * blocks, static_cast<size_t>(length % BlockSize));
        const uint32_t address = base + static_cast<uint32_t>(BlockSize * blocks);
        if (!pOut(code, static_cast<uint16_t>(address & 0xFFFF),
                  static_cast<uint16_t>(address >> 16), padded, BlockSize, RequestTimeoutMs))
            return failed(false);
        return isUsbStackReady(ReadyAfterBlockMs);
    }
    return true;
}

template <CipherAlgo A>
bool Qor_OrbUsbCipherBootloaderDevice<A>::writeCrypedFlashBuffer(const uint8_t* key,
                                                                 uint32_t keyLength,
                                                                 std::vector<uint8_t> image,
                                                                 bool production,
                                                                 const std::string& text) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!key || keyLength == 0) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "no key block");
        return false;
    }
    if (!checkAll()) return false;
    static const char* const where =
        "[Qor_OrbUsbCipherBootloaderDevice<CIPHER_ALGO>::writeCrypedFlashBuffer] ";
    uint32_t tries = WriteAttempts;
    bool done = false;
    do {
        emitFirmwareUpdatingBlProgress(this, 0, 0, Qor_WString(L"Initialize Communication"));
        if (!writeCEP(RequestKeyBlock, 0, keyLength, key, KeyTimeoutMs)) {
            QOR_ERROR_LINE(this, where << "Send C2 failed error num:"
                                       << static_cast<int>(Qor_Object::getLastError())
                                       << "try again :" << tries);
            --tries;
        } else if (!isCryptographyReady(KeyTimeoutMs)) {
            QOR_ERROR_LINE(this, where << "isUsbStackReady failed error num:"
                                       << static_cast<int>(Qor_Object::getLastError())
                                       << "try again :" << tries);
            --tries;
        } else if (!writeFlash(production ? RequestProductionBlock : RequestFirmwareBlock,
                               image.size(), image.data(), text, 0)) {
            QOR_ERROR_LINE(this, where << "Error during writeFlash: "
                                       << static_cast<int>(Qor_Object::getLastError())
                                       << "try again :" << tries);
            --tries;
            if (tries > 0)
                emitFirmwareUpdatingBlProgress(
                    this, 0, 0, Qor_WString(L"Flash writing failed, will try again"));
        } else {
            done = true;
        }
    } while (!done && tries > 0 && isCommunicationOpen());
    if (done) return true;
    catchUsbError();
    if (Qor_Object::getLastError() == Qor_Error_NoError)
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
    return false;
}

template <CipherAlgo A>
bool Qor_OrbUsbCipherBootloaderDevice<A>::updateFirmware(Qor_FirmwareChannel channel) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    const uint8_t* image = nullptr;
    uint32_t size = 0;
    if (!pChannelImage(channel, image, size)) return false;
    const uint8_t* key = getFirmwareKey(channel);
    if (!key) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "no key block");
        return false;
    }
    return writeCrypedFlashBuffer(key, getKeySize(), std::vector<uint8_t>(image, image + size),
                                  false, "Updating firmware");
}

template <CipherAlgo A>
bool Qor_OrbUsbCipherBootloaderDevice<A>::writeFlashProductionBuffer(const uint8_t* key,
                                                                     std::vector<uint8_t> data) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return writeCrypedFlashBuffer(key, getKeySize(), std::move(data), true, "Production Progress");
}

template <CipherAlgo A>
bool Qor_OrbUsbCipherBootloaderDevice<A>::test_writeFirmwareFlashBuffer(
    const std::vector<uint8_t>& image) {
    return writeCrypedFlashBuffer(getFirmwareKey(Qor_FirmwareChannel_Stable), getKeySize(), image,
                                  false, "test_writeFirmwareFlashBuffer");
}

template <CipherAlgo A>
uint32_t Qor_OrbUsbCipherBootloaderDevice<A>::getSerialNumber() {
    if (_serialKnown) return _serial;
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll()) return 0;
    uint8_t bytes[4] = {};
    size_t transferred = 0;
    if (!pIn(RequestSerialNumber, 0, 0, bytes, sizeof bytes, &transferred, RequestTimeoutMs)) {
        catchUsbError();
        _serial = 0;
        return 0;
    }
    if (transferred < sizeof bytes) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "short serial number");
        return 0;
    }
    _serial = le32(bytes);
    _serialKnown = true;
    return _serial;
}

template <CipherAlgo A>
bool Qor_OrbUsbCipherBootloaderDevice<A>::getHardwareUID(uint32_t words[4]) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll()) return false;
    uint8_t bytes[16] = {};
    size_t transferred = 0;
    if (!pIn(RequestUniqueId, 0, 0, bytes, sizeof bytes, &transferred, RequestTimeoutMs)) {
        catchUsbError();
        return false;
    }
    if (transferred < sizeof bytes) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "short unique id");
        return false;
    }
    for (int i = 0; i < 4; ++i) words[i] = le32(bytes + 4 * i);
    return true;
}

template <CipherAlgo A>
bool Qor_OrbUsbCipherBootloaderDevice<A>::getComponentUID(std::vector<uint32_t>& words,
                                                          ComponentUid component) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll()) return false;
    uint8_t bytes[256] = {};
    size_t transferred = 0;
    if (!pIn(RequestUniqueId, 0, static_cast<uint16_t>(component), bytes, sizeof bytes,
             &transferred, RequestTimeoutMs)) {
        if (isUnknownRequest(Qor_Object::getLastError()))
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        else
            catchUsbError();
        return false;
    }
    transferred = std::min(transferred, sizeof bytes);
    for (size_t i = 0; i + 4 <= transferred; i += 4) words.push_back(le32(bytes + i));
    return true;
}

template <CipherAlgo A>
Qor_BootloaderInterface::HwUids Qor_OrbUsbCipherBootloaderDevice<A>::getHwUids() {
    HwUids ids;
    uint32_t words[4] = {};
    if (getHardwareUID(words)) ids[ComponentUid_NxpUid] = std::vector<uint32_t>(words, words + 4);
    std::vector<uint32_t> flash;
    if (isGetFlashUIDSupported() && getComponentUID(flash, ComponentUid_Flash))
        ids[ComponentUid_Flash] = flash;
    return ids;
}

template <CipherAlgo A>
bool Qor_OrbUsbCipherBootloaderDevice<A>::installBackupFirmware() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll()) return false;
    if (pOut(RequestBackupFirmware, 0, 0, nullptr, 0, BackupTimeoutMs)) return true;
    if (isUnknownRequest(Qor_Object::getLastError()))
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    else
        catchUsbError();
    return false;
}

template class Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>;
template class Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_1>;
