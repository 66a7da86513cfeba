#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderClasses.h"
#include "support/Usb/ScriptedUsbTransfert.h"

// The bytes as a firmware file, then as a ciphered bootloader's replies: each reply takes
// its length from one byte (at most 32) and its content from the next ones; past the end
// every request times out. Parsed files are exactly their parts; device codes stay within
// the library's range; the ids are whole words of what was answered.
inline void fuzzFirmwareImageOne(const uint8_t* data, size_t size) {
    Qor_FirmwareImage image;
    if (Qor_FirmwareRegistry::parseImageFile(data, size, image) &&
        image.key.size() + image.image.size() + 8 + Qor_FirmwareRegistry::DigestSize != size)
        std::abort();

    static auto transfer = [] {
        ScriptedUsbIdentity identity;
        identity.pid = Qor_Parvo11A_BL::Facts.pid;
        return std::make_shared<ScriptedUsbTransfert>(identity);
    }();
    static auto* device = new Qor_Parvo11A_BL(transfer, nullptr);
    auto at = std::make_shared<size_t>(0);
    const std::vector<uint8_t> bytes(data, data + size);
    // Opened before the first input and again after a pipe error closed it: otherwise every
    // later input would stop at the open check.
    transfer->setResponder(nullptr);
    if (!device->isCommunicationOpen() && !device->open(false)) std::abort();
    transfer->setResponder([at, bytes](const ScriptedUsbTransfert::Control& control,
                                       ScriptedUsbTransfert::Reply& reply) {
        if (*at >= bytes.size()) {
            reply.error = Qor_Error_Qor_TimeOut;
            return true;
        }
        const size_t wanted = bytes[(*at)++] % 33;
        const size_t length = std::min(wanted, bytes.size() - *at);
        if (control.requestType & 0x80)
            reply.data.assign(bytes.begin() + static_cast<long>(*at),
                              bytes.begin() + static_cast<long>(*at + length));
        else if (length == 0)
            reply.error = Qor_Error_Qor_InternalUsbPipeError;
        *at += length;
        return true;
    });
    Qor_ErrorCode code = Qor_Error_NoError;
    if (device->readLastDeviceError(code) && (code < 0 || code > 197)) std::abort();
    for (const auto& [component, words] : device->getHwUids())
        if (words.size() > 8 || component < 0) std::abort();
    const uint8_t key[33] = {};
    device->writeFlashProductionBuffer(key, std::vector<uint8_t>(600, 1));
    transfer->clearLog();
}
