// A tick's DMX in few calls: whole frames set at once, every universe's frame sent in one
// batch.

#include "Wrapper/C/Qor_C_wrapperDmxBatch.h"

#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxUniverse.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperSendPin.h"

namespace {

// A DMX universe's channels: the most one frame carries.
constexpr uint32_t kDmxChannels = 512;

// Sends frame i to universes[i] through `send(i, universe)` for each i below count, in one
// datagram batch. Each universe is pinned as a single send pins it. A frame queued in the
// batch names its universe, which then stays pinned until the batch has gone; only universes
// whose frames take a lock of their own queue (network ones), so no device mutex is held
// across the other frames. A bad universe fails its own frame only.
template <typename Send>
uint8_t sendEach(const uint64_t* universes, uint32_t count, Send send) {
    if (count > QOR_DMX_BATCH_MAX) {
        Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
        return 0;
    }
    std::vector<Qor_HandleManager::Pin<Qor_DmxUniverse>> held;
    held.reserve(count);
    bool ok = true;
    Qor_ErrorCode failure = Qor_Error_NoError;
    {
        Qor_OrbNetDatagramBatch batch;
        for (uint32_t i = 0; i < count; ++i) {
            auto universe = Qor_CWrapper::universeForSend(universes[i]);
            const size_t before = batch.size();
            if (!universe)
                Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
            if (!universe || !send(i, *universe.get())) {
                ok = false;
                failure = Qor_Object::getLastError();
            }
            if (batch.size() == before) continue;
            if (!universe->sendsUnderDeviceMutex()) {
                held.push_back(std::move(universe));
            } else if (!batch.flush()) {  // gone before its pin (and the mutex) is let go
                ok = false;
                failure = Qor_Object::getLastError();
            }
        }
        if (!batch.flush()) {
            ok = false;
            failure = Qor_Object::getLastError();
        }
    }
    if (!ok) Qor_CWrapper::raise(failure, std::string(), __LINE__);
    return ok ? 1 : 0;
}

}  // namespace

extern "C" {

void Qor_DmxSecuredBuffer_setValues(uint64_t handle, uint32_t start, const uint8_t* bytes,
                                    uint32_t count) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle)
    if (count == 0) return;
    QOR_CW_POINTER(bytes)
    if (uint64_t(start) + count > buffer->getSize()) {
        Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
        return;
    }
    buffer->copyFrom(start, bytes, count);
}

uint8_t Qor_DmxUniverse_sendDmxBatch(const uint64_t* universes, const uint64_t* buffers,
                                     uint32_t count) {
    if (count == 0) return 1;
    QOR_CW_POINTER(universes && buffers, 0)
    return sendEach(universes, count, [buffers](uint32_t i, Qor_DmxUniverse& universe) {
        auto buffer = Qor_CWrapper::object<Qor_DmxSecuredBuffer>(buffers[i]);
        if (!buffer) {
            Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
            return false;
        }
        return universe.sendDmx(*buffer.get());
    });
}

uint8_t Qor_DmxUniverse_sendDmxFrames(const uint64_t* universes, const uint8_t* const* frames,
                                      const uint32_t* lengths, uint32_t count) {
    if (count == 0) return 1;
    QOR_CW_POINTER(universes && frames && lengths, 0)
    // One buffer carries each frame in turn: a queued datagram holds its own copy.
    Qor_DmxSecuredBuffer carrier(kDmxChannels);
    return sendEach(universes, count, [&](uint32_t i, Qor_DmxUniverse& universe) {
        const uint32_t length = lengths[i];
        if (length > kDmxChannels) {
            Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
            return false;
        }
        if (length && !frames[i]) {
            Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, std::string(), __LINE__);
            return false;
        }
        if (carrier.getSize() != length) carrier.setSize(length);
        if (length) carrier.copyFrom(frames[i], length);
        return universe.sendDmx(carrier);
    });
}

}  // extern "C"
