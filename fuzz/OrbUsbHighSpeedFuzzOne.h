#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "support/Usb/TestHsFeatureModel.h"

// Bulk-IN transfers into a high-speed device's packet gathering and dispatch, down to its
// drive, DALI and screen receivers: the
// first byte of each piece is its length (at most 512) and whether the transfer
// ended with an error; the rest is its content.
inline void fuzzHighSpeedOne(const uint8_t* data, size_t size) {
    static auto transfer = scriptedHsDevice();
    static TestHsUsbModel* device = new TestHsFeatureModel(transfer, {0, 1});
    size_t at = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        size_t length = (static_cast<size_t>(control & 0x3F) + 1) * 8;
        if (length > Qor_OrbHsUsbZuvDevice::ReceiveSize)
            length = Qor_OrbHsUsbZuvDevice::ReceiveSize;
        if (length > size - at) length = size - at;
        const Qor_ErrorCode error =
            (control & 0x40) ? Qor_Error_Qor_USBTransferWasCanceled : Qor_Error_NoError;
        device->pHandleReceived(data + at, static_cast<uint32_t>(length), error);
        at += length;
    }
}
