// The module's firmware update through its ROM serial bootloader, over the AT interface's
// SLIP mode.
#include <cstdio>
#include <new>

#include "Cryptography/Qor_Sha256.h"
#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Ressources/Qor_AssetFile.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {

// Each FLASH_DATA packet carries exactly this many image bytes. The block counts and the padding
// of the last block are worked out from it.
constexpr uint32_t BlockSize = 1024;
// The unit of erasing. flashEraseSize counts in sectors and turns the result back into bytes.
constexpr uint32_t SectorSize = 4096;
// The value field a reply to SYNC must carry before espcomm_sync takes the loader as synchronized.
// A reply with another value counts as a failed attempt.
constexpr uint32_t SyncReplyValue = 0x20120707;

// Appends the word with its lowest byte first, so 0x00001000 becomes 00 10 00 00. The header
// checksum and the packet parameters all go through here.
void putWord(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(word >> (8 * i)));
}

// Reads four bytes, lowest first, without a range check, so the caller must know that at + 3 lies
// inside the vector. Each byte is widened before the shift because a byte of 0x80 or more, moved
// up 24 bits, would not fit a signed int.
uint32_t readWord(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void logEspcomm(const Qor_Object* object, const std::string& text) {
    Qor_Debug::writeErrorLine(object, "Qor_WifiEsp82xx::espcomm", text);
}

}  // namespace

// Each row holds the file, its flash address, the bytes free before the next region, and whether
// it is the optional init data. The user image, for example, has 0xFC000 - 0x01000 = 0xFB000
// bytes. The init data must stay last: updateEsp82xxFirmware uses one index for this table and for
// the loaded images, and skipping a row in the middle would pair an image with the wrong address.
const Qor_WifiEsp82xx::FlashImage Qor_WifiEsp82xx::FlashImages[3] = {
    {"firmware/Esp82xx-boot.bin", 0x00000, 0x01000, false},
    {"firmware/Esp82xx-user1.bin", 0x01000, 0xFC000 - 0x01000, false},
    {"firmware/esp_init_data_default.bin", 0xFC000, 0x100000 - 0xFC000, true}};

const uint8_t Qor_WifiEsp82xx::sync_frame[36] = {
    0x07, 0x07, 0x12, 0x20, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
    0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
    0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};

// XORs the bytes together, starting from 0xEF, so the result stays within one byte. The bytes 01
// 02 give 0xEF ^ 0x01 ^ 0x02 = 0xEC, and empty data gives 0xEF.
uint32_t Qor_WifiEsp82xx::espcomm_calc_checksum(const uint8_t* data, uint16_t length) {
    uint32_t checksum = 0xEF;
    for (uint16_t i = 0; i < length; ++i) checksum ^= data[i];
    return checksum;
}

// Does nothing without a firmware interface, so the flashing steps can report freely. Phases that
// have no measurable progress pass 0 for both value and total.
void Qor_WifiEsp82xx::pReport(uint32_t value, uint32_t total, const std::string& text) {
    if (!_firmware) return;
    Qor_WString wide;
    wide.fromString(text);
    _firmware->emitFirmwareUpdatingProgress(_wifiDevice, value, total, wide);
}

// Computes the checksum over the whole payload. An oversized payload gets 0 instead of a checksum
// over a truncated length, and the overload called next then rejects it.
bool Qor_WifiEsp82xx::espcomm_send_command(uint8_t command, const uint8_t* data, uint32_t length,
                                           uint32_t timeOutMs, Esp82xxFlashReply& reply) {
    const uint32_t checksum = length <= 0xFFFF ? espcomm_calc_checksum(data, uint16_t(length)) : 0;
    return espcomm_send_command(command, data, length, checksum, timeOutMs, reply);
}

// Sends one command frame and waits for the matching reply. True means only that such a reply
// came, so callers must still look at reply.value. On false the reply's contents must not be used,
// since a frame that was later rejected may have filled in the value.
bool Qor_WifiEsp82xx::espcomm_send_command(uint8_t command, const uint8_t* data, uint32_t length,
                                           uint32_t checksum, uint32_t timeOutMs,
                                           Esp82xxFlashReply& reply) {
    // The header has only 16 bits for the length, so a longer payload cannot be announced.
    if (length > 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "Packet size bigger than 0xFFFF");
        return false;
    }
    if (!_at) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    // The header is a zero byte, the command, the length and the checksum, eight bytes in all. A
    // FLASH_DATA payload of 16 + 1024 = 1040 bytes (0x0410) puts 10 04 in the length field.
    std::vector<uint8_t> header = {0x00, command, uint8_t(length), uint8_t(length >> 8)};
    putWord(header, checksum);
    // The wait for replies is set up before the first byte goes out. From here on, every way out
    // has to end it with clearWaitSlipReply.
    if (!_at->initWaitSlipReply()) return false;
    const std::vector<uint8_t> payload(data, data + length);
    // Header and payload travel as one SLIP frame between two C0 delimiters. The first step that
    // fails skips the rest and ends the wait.
    if (!_at->sendSlipC0() || !_at->sendSlipPacket(header) || !_at->sendSlipPacket(payload) ||
        !_at->sendSlipC0() || !_at->flushSlip()) {
        _at->clearWaitSlipReply();
        return false;
    }
    timeOutMs = flashTimeOutMs(timeOutMs);
    const Qor_HighResolutionTimer timer;
    bool accepted = false;
    for (;;) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        // Because this leaves the loop once the limit is passed, the subtraction below cannot wrap
        // around. The timer starts after the flush, so the sending time is not counted.
        if (elapsed > timeOutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            break;
        }
        _at->waitSlipReply(uint32_t(timeOutMs - elapsed));
        std::vector<uint8_t> frame;
        // Several frames may be queued, so they are taken until one fits. Replies to other
        // commands are skipped, unless the command is 0xFF, which accepts a reply to anything. The
        // minimum of 9 bytes also keeps the header reads below inside the frame.
        while (!accepted && _at->getNextReply(frame)) {
            if (frame.size() < 9 || frame[0] != 0x01 || (command != 0xFF && frame[1] != command))
                continue;
            reply.value = readWord(frame, 4);
            reply.data.clear();
            // Bytes 2 and 3 announce the length of the body that follows the 8 header bytes. An
            // announced length of 2 needs a frame of at least 10 bytes, and a shorter frame is
            // dropped while the wait goes on.
            const size_t announced = size_t(frame[2]) | size_t(frame[3]) << 8;
            if (frame.size() < 8 + announced) continue;
            reply.data.assign(frame.begin() + 8, frame.begin() + 8 + long(announced));
            accepted = true;
        }
        if (accepted) break;
        // An interim error for a pass without a match. Both ways of giving up replace it with the
        // timeout error.
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        // With a limit of 0 the queue is looked at no more than once, instead of looping until the
        // clock moves on.
        if (timeOutMs == 0) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            break;
        }
    }
    _at->clearWaitSlipReply();
    return accepted;
}

// Opens a reply wait, lets the given time pass and closes the wait without taking a frame, so what
// arrives meanwhile is not read as an answer to a later command.
bool Qor_WifiEsp82xx::espcomm_cleanReceivedBuffer(uint32_t durationMs) {
    if (!_at || !_at->initWaitSlipReply()) return false;
    if (durationMs) Qor_Thread::msleep(durationMs);
    _at->clearWaitSlipReply();
    return true;
}

bool Qor_WifiEsp82xx::espcomm_enter_boot() { return _at && _at->resetFlashSlipMode(); }

// Makes up to 5 rounds of 4 attempts, 20 SYNC commands at most, and resets the module into its
// loader at the start of each round. The progress text gains a dot for each failed attempt.
bool Qor_WifiEsp82xx::espcomm_sync() {
    for (int round = 1; round <= 5; ++round) {
        espcomm_enter_boot();
        char text[48];
        std::snprintf(text, sizeof text, "Synchronizing Esp82xx (%d) ", round);
        std::string progress = text;
        pReport(0, 0, progress);
        for (int attempt = 0; attempt < 4; ++attempt) {
            Qor_Thread::msleep(getFlashSyncPauseMs());
            espcomm_cleanReceivedBuffer(0);
            Esp82xxFlashReply reply;
            const bool sent =
                espcomm_send_command(SYNC, sync_frame, sizeof sync_frame, 0, 2000, reply);
            if (sent && reply.value == SyncReplyValue) {
                // Gives further replies to SYNC 100 ms to arrive before the first flash command is
                // sent.
                espcomm_cleanReceivedBuffer(100);
                return true;
            }
            // Only a timeout or a communication error is worth another attempt. Any other send
            // error, such as a missing AT interface, ends the synchronization at once.
            const Qor_ErrorCode error = Qor_Object::getLastError();
            if (!sent && error != Qor_Error_Qor_TimeOut &&
                error != Qor_Error_Qor_CommunicationError)
                return false;
            progress += ".";
            pReport(0, 0, progress);
        }
    }
    return false;
}

// The ROM loader is known to erase more than it is asked to, counting the sectors before the next
// 64 KiB boundary twice. This returns the smaller figure to ask for so that the area really erased
// fits the image.
uint32_t Qor_WifiEsp82xx::flashEraseSize(uint32_t size, uint32_t address) {
    const uint32_t sectors = (size + SectorSize - 1) / SectorSize;
    const uint32_t firstSector = address / SectorSize;
    // The sectors left up to the next 16-sector boundary. Address 0x01000 is sector 1, which
    // leaves 15. An image that ends earlier lowers this to its own sector count.
    uint32_t head = 16 - firstSector % 16;
    if (head > sectors) head = sectors;
    // An image of 32 sectors at 0x01000 has a head of 15, and 32 > 30, so 32 - 15 = 17 sectors are
    // requested. A 5000-byte image at address 0 takes 2 sectors, both in the head, so (2 + 1) / 2
    // = 1 is requested.
    const uint32_t erase = sectors > 2 * head ? sectors - head : (sectors + 1) / 2;
    return erase * SectorSize;
}

// Announces the write with four words in fixed order: erase size, number of blocks, block size and
// address. The block count is rounded up, so 5000 bytes make 5 blocks, and it must agree with what
// espcomm_upload_mem sends. The 30-second limit leaves time for the erase.
bool Qor_WifiEsp82xx::espcomm_start_flash(uint32_t size, uint32_t address) {
    std::vector<uint8_t> payload;
    putWord(payload, flashEraseSize(size, address));
    putWord(payload, (size + BlockSize - 1) / BlockSize);
    putWord(payload, BlockSize);
    putWord(payload, address);
    Esp82xxFlashReply reply;
    if (!espcomm_send_command(FLASH_BEGIN, payload.data(), uint32_t(payload.size()), 0, 30000,
                              reply))
        return false;
    if (reply.value == 0) {
        QOR_SET_ERROR(Qor_Error_UnknownError, "Esp Command Reply: " + std::to_string(reply.value));
        return false;
    }
    return true;
}

// Erases the area, then sends the image block by block, waiting for each reply before the next
// block. Only the start is retried, up to three times; a block that fails ends the upload and
// leaves the area partly written.
bool Qor_WifiEsp82xx::espcomm_upload_mem(uint64_t address, const uint8_t* image, uint32_t size,
                                         const std::string&, uint32_t progressStart,
                                         uint32_t progressEnd, uint32_t progressTotal) {
    pReport(0, 0, "Erasing Flash....");
    bool begun = false;
    for (int attempt = 0; attempt < 3 && !begun; ++attempt)
        begun = espcomm_start_flash(size, uint32_t(address));
    if (!begun) return false;
    const uint32_t blocks = (size + BlockSize - 1) / BlockSize;
    uint32_t sequence = 0;
    for (uint32_t offset = 0; offset < size; offset += BlockSize) {
        std::vector<uint8_t> block;
        // A 16-byte head precedes the data: the block length, the sequence number counted from 0,
        // and two zero words.
        putWord(block, BlockSize);
        putWord(block, sequence);
        putWord(block, 0);
        putWord(block, 0);
        // Every block is sent at full length, and 0xFF is what erased flash holds. For a 5000-byte
        // image the fifth block carries 904 image bytes and 120 bytes of padding.
        block.resize(16 + BlockSize, 0xFF);
        const uint32_t count = std::min(BlockSize, size - offset);
        std::copy(image + offset, image + offset + count, block.begin() + 16);
        // The checksum covers the 1024 data bytes with their padding but not the 16-byte head, so
        // it is passed explicitly instead of being computed over the whole payload.
        const uint32_t checksum = espcomm_calc_checksum(block.data() + 16, uint16_t(BlockSize));
        Esp82xxFlashReply reply;
        if (!espcomm_send_command(FLASH_DATA, block.data(), uint32_t(block.size()), checksum, 10000,
                                  reply))
            return false;
        if (reply.value == 0) {
            Esp82xxFlashReply ignored;
            espcomm_send_command(FLASH_END, block.data(), 4, checksum, 10000, ignored);
            return false;
        }
        ++sequence;
        // Dividing as double keeps small steps from vanishing. From 33 to 66 over 4 blocks the
        // step is 8.25, so the reports are 41, 49, 57 and 66.
        const double step = double(progressEnd - progressStart) / blocks;
        pReport(uint32_t(progressStart + sequence * step), progressTotal, "Flashing Esp82xx...");
    }
    return true;
}

// Loads a whole asset file into memory. Empty files, files above MaxImageSize and short reads all
// fail, and the image may be used only when this returns true.
bool Qor_WifiEsp82xx::pReadImage(const std::string& fileName, std::vector<uint8_t>& image) {
    Qor_WString name;
    name.fromString(fileName);
    Qor_AssetFile file(Qor_WString(Qor_AssetFile::getDefaultAssetDirectory() + name));
    if (!file.open()) {
        logEspcomm(this, "failed to open file for reading");
        return false;
    }
    const uint64_t size = file.getSize();
    if (size == 0 || size > MaxImageSize) {
        if (size > MaxImageSize)
            QOR_SET_ERROR(Qor_Error_InvalidArgument, "image larger than flash");
        logEspcomm(this, "stat " + fileName + " failed: " + Qor_Object::getLastErrorDescription());
        file.close();
        return false;
    }
    try {
        image.resize(size);
    } catch (const std::bad_alloc&) {
        // The file is closed before the error is set, so that closing it cannot replace the
        // out-of-memory error.
        file.close();
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        logEspcomm(this, "failed to allocate buffer for file contents");
        return false;
    }
    const uint64_t read = file.read(image.data(), size);
    file.close();
    if (read != size) {
        logEspcomm(this, "failed to read file contents");
        return false;
    }
    return true;
}

// The file is read completely before the first flash command, so an unreadable file leaves the
// flash untouched.
bool Qor_WifiEsp82xx::espcomm_upload_file(uint64_t address, const std::string& fileName,
                                          uint32_t progressStart, uint32_t progressEnd,
                                          uint32_t progressTotal) {
    std::vector<uint8_t> image;
    if (!pReadImage(fileName, image)) return false;
    if (!espcomm_upload_mem(address, image.data(), uint32_t(image.size()), fileName, progressStart,
                            progressEnd, progressTotal)) {
        logEspcomm(this, "espcomm_upload_mem failed");
        return false;
    }
    return true;
}

// Loads the images in table order and accepts each only if its size fits and its SHA-256 stands in
// the digest list from the resources. The first failure ends the check, and the vector may then
// hold only some of the images, so it is usable only on true.
bool Qor_WifiEsp82xx::pCheckImages(bool writeInitData, std::vector<std::vector<uint8_t>>& images) {
    std::vector<unsigned char> digests;
    Qor_Ressources* store = Qor_Ressources::getInstance();
    if (!store || !store->readArrayRessource(digests, "firmware.xrc", "Esp82xx.sha256")) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no signed digests of the module's images");
        return false;
    }
    const std::string list(digests.begin(), digests.end());
    images.clear();
    for (const FlashImage& entry : FlashImages) {
        if (entry.initData && !writeInitData) continue;
        std::vector<uint8_t> image;
        if (!pReadImage(entry.fileName, image)) return false;
        // Each image must end below where the next one starts.
        if (image.size() > entry.room) {
            // An image may fill its room exactly: a boot image of 4096 bytes passes, one of 4097
            // is refused because it would run into the user image at 0x01000.
            QOR_SET_ERROR(Qor_Error_InvalidArgument,
                          std::string(entry.fileName) + " overlaps the next image");
            return false;
        }
        sha256_context context;
        sha256_init(&context);
        sha256_update(&context, image.data(), image.size());
        uint8_t digest[Qor_Sha256DigestSize];
        sha256_final(&context, digest);
        static const char* hex = "0123456789abcdef";
        std::string text;
        // Writes the high half of each byte first in lower-case digits, so 0x0A becomes 0a. The
        // list has to use the same case, because the comparison is by plain text. It also includes
        // the file name, which ties a digest to its own image.
        for (const uint8_t byte : digest) {
            text += hex[byte >> 4];
            text += hex[byte & 15];
        }
        // sha256sum's lines: the digest, two blanks, the file name.
        if (list.find(text + "  " + entry.fileName) == std::string::npos) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument,
                          std::string(entry.fileName) + " does not match its signed digest");
            return false;
        }
        images.push_back(std::move(image));
    }
    return true;
}

// The zero word in FLASH_END tells the loader to restart into the flashed firmware. The command is
// given a limit of 0, and the second spent in the cleanup covers what the module sends while
// restarting.
bool Qor_WifiEsp82xx::espcomm_flashDownloadDone() {
    const uint8_t zero[4] = {0, 0, 0, 0};
    Esp82xxFlashReply reply;
    const bool sent = espcomm_send_command(FLASH_END, zero, 4, 0, 0, reply);
    espcomm_cleanReceivedBuffer(1000);
    return sent;
}

// Runs the whole update: check the images, leave AT mode, synchronize, write, restart and set the
// module up again. Once flash mode has been requested, the restoring steps also run when flashing
// failed. The result tells whether all images were written.
bool Qor_WifiEsp82xx::updateEsp82xxFirmware(bool writeInitData) {
    if (!deviceCheck()) return false;
    // The images are read and checked once, before the module leaves its firmware, and
    // the checked bytes are the ones written.
    std::vector<std::vector<uint8_t>> images;
    if (!pCheckImages(writeInitData, images)) return false;
    {
        // The old AT reply is dropped under its own lock, and the block releases that lock before
        // the device mutex is taken, so the two are not held together here.
        std::lock_guard<std::mutex> lock(_replyMutex);
        _reply.clear();
        _complete = false;
    }
    Qor_MutexLocker locker(_wifiDevice);
    if (_at->isAtStarted()) _at->stopAt();
    pReport(0, 0, "Enter Esp82xx Flash Mode");
    bool flashed = false;
    const bool entered = _at->enterFlashSlipMode();
    if (entered) {
        {
            std::lock_guard<std::mutex> lock(_cacheMutex);
            // From here on the module's firmware may change, so the cached version is marked
            // invalid even if the flashing later fails.
            _firmwareInfo.valid = false;
        }
        Qor_Thread::msleep(getFlashSyncPauseMs() * 5);
        _at->pEnableAtForwarding(true);
        Qor_Thread::msleep(getFlashSyncPauseMs() * 5);
        pReport(0, 0, "Synchronizing Esp82xx");
        if (espcomm_sync()) {
            // The share of the progress bar for each image. With init data the three images cover
            // 0-33, 33-66 and 66-100; without it two images cover 0-50 and 50-100, and the third
            // row is not reached.
            const uint32_t steps[][2] = {{0, writeInitData ? 33u : 50u},
                                         {writeInitData ? 33u : 50u, writeInitData ? 66u : 100u},
                                         {66, 100}};
            flashed = true;
            // The loop stops at the first image that fails, and the restart below is requested
            // only when all of them are written.
            for (size_t i = 0; flashed && i < images.size(); ++i) {
                flashed = espcomm_upload_mem(FlashImages[i].address, images[i].data(),
                                             uint32_t(images[i].size()), FlashImages[i].fileName,
                                             steps[i][0], steps[i][1], 100);
                if (!flashed) logEspcomm(this, "espcomm_upload_mem failed");
            }
            if (flashed) {
                pReport(0, 0, "Restarting Esp82xx...");
                espcomm_flashDownloadDone();
            }
        }
    }
    // The error is saved now because the restoring steps below may set errors of their own.
    const Qor_ErrorCode error = Qor_Object::getLastError();
    const std::string description = Qor_Object::getLastErrorDescription();
    // A failure to leave flash mode or to set the module up again returns at once, with the error
    // of that step and not the saved one.
    if (entered && !_at->leaveFlashSlipMode()) return false;
    if (!reInitWifi()) return false;
    _at->pEnableAtForwarding(false);
    updateFirmwareInfoCache(true);
    // The bar goes to 100 of 100 in both cases, so only the text tells success from failure.
    pReport(100, 100, flashed ? "ESP82xx firmware update done" : "ESP82xx firmware update failed");
    // The failure that stopped the flashing stays the caller's error.
    if (!flashed) Qor_Object::setErrorD(error, description);
    return flashed;
}

// A module whose version cannot be read counts as needing the update. An equal or newer version
// does not.
bool Qor_WifiEsp82xx::needUpdateEsp82xxFirmware() {
    FirmwareInfo info;
    if (!getEspFirmwareInfos(info)) return true;
    return info.userCodeVersion.getVersion() < CurrentUserCodeVersion;
}

// The packed form is the one needUpdateEsp82xxFirmware compares. The output is left unchanged when
// the version cannot be read.
bool Qor_WifiEsp82xx::getEspUserCodeVersion(uint32_t& packed) {
    FirmwareInfo info;
    if (!getEspFirmwareInfos(info)) return false;
    packed = info.userCodeVersion.getVersion();
    return true;
}

// The three outputs are written only after the information was read, so on failure the caller's
// values remain.
bool Qor_WifiEsp82xx::getEspUserCodeVersion(uint32_t& major, uint32_t& minor, uint32_t& patch) {
    FirmwareInfo info;
    if (!getEspFirmwareInfos(info)) return false;
    major = info.userCodeVersion.getMajor();
    minor = info.userCodeVersion.getMinor();
    patch = info.userCodeVersion.getPatch();
    return true;
}
