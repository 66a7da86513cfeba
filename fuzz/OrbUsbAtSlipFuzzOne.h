#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/Usb/TestUsbWifiModel.h"

// Completed reads of the module's serial bootloader into the SLIP decoder and its reply
// queue: the first byte of each piece sets its length (up to one whole receive buffer);
// the rest is its content. Every queued frame stays within the frame bound, the queue
// within its count.
inline void fuzzAtSlipOne(const uint8_t* data, size_t size) {
    static auto transfer = TestUsbModel::scripted(0x1A2B, "1-1");
    static TestUsbWifiModel* device = [] {
        auto* model = new TestUsbWifiModel(transfer, nullptr);
        if (!model->open(true) || !model->enterFlashSlipMode()) std::abort();
        return model;
    }();
    device->clearWaitSlipReply();
    size_t at = 0;
    while (at < size) {
        size_t length = (static_cast<size_t>(data[at++]) + 1) * 8;
        if (length > Qor_OrbUsbAt::ReceiveSize) length = Qor_OrbUsbAt::ReceiveSize;
        if (length > size - at) length = size - at;
        device->pHandleReceived(data + at, length);
        at += length;
    }
    std::vector<uint8_t> frame;
    size_t frames = 0;
    while (device->getNextReply(frame)) {
        if (frame.empty() || frame.size() > Qor_OrbUsbAt::MaxSlipFrame) std::abort();
        ++frames;
    }
    if (frames > Qor_OrbUsbAt::MaxQueuedReplies) std::abort();
}
