// A tick's DMX in few calls: whole frames set at once, every universe's frame sent in one
// batch.

#include "Wrapper/C/Qor_C_wrapperDmxBatch.h"

#include <optional>
#include <utility>
#include <vector>

#include "Dmx/Qor_DmxFramePass.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxUniverse.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperSendPin.h"

namespace {

// A DMX universe's channels: the most one frame carries.
constexpr uint32_t kDmxChannels = 512;

// The frames of one device waiting for its pass (Qor_DmxFramePass), in their order: sent
// when a frame of another device or of no pass comes, when the list is full, and at the end.
class PendingPass {
public:
    // Whether the frame joins the waiting ones (sending them first when it starts a run of
    // its own).
    bool take(Qor_DmxUniverse& universe, const uint8_t* values, uint32_t length) {
        Qor_DmxFramePass* pass = universe.getFramePass();
        if (!pass || length > kDmxChannels || (length && !values)) return false;
        if (_count == kRun || (_count && (pass != _pass || universe.getOwnerDevice() != _owner)))
            _earlierFailed |= !send();
        _pass = pass;
        _owner = universe.getOwnerDevice();
        _universes[_count] = &universe;
        _frames[_count++] = {values, length};
        return true;
    }
    // Sends the waiting frames; false when one failed, or one sent since the last call (its
    // error the last error).
    bool send() {
        const bool earlier = !std::exchange(_earlierFailed, false);
        if (_count == 0) return earlier;
        bool sent[kRun];
        _pass->sendDmxFrames(_universes, _frames, _count, sent);
        bool ok = true;
        for (size_t i = 0; i < _count; ++i)
            if (!sent[i]) {
                ok = false;
                _failure = Qor_Object::getLastError();
            }
        _count = 0;
        return ok && earlier;
    }
    Qor_ErrorCode failure() const { return _failure; }

private:
    static constexpr size_t kRun = 64;
    Qor_DmxFramePass* _pass = nullptr;
    const Qor_Device* _owner = nullptr;
    Qor_DmxUniverse* _universes[kRun] = {};
    Qor_DmxFramePass::Frame _frames[kRun] = {};
    size_t _count = 0;
    bool _earlierFailed = false;
    Qor_ErrorCode _failure = Qor_Error_NoError;
};

// Sends frame i to universes[i] through `send(i, universe)` for each i below count, in one
// datagram batch; a frame `pass(i, universe)` takes goes with its device's others in one pass
// instead. Each universe is pinned as a single send pins it. A frame queued in the batch (or
// waiting for its pass) names its universe, which then stays pinned until the batch has gone;
// only universes whose frames take a lock of their own queue (network ones), so no device mutex
// is held across the other frames. A bad universe fails its own frame only.
template <typename Send, typename Pass>
uint8_t sendEach(const uint64_t* universes, uint32_t count, Send send, Pass pass) {
    if (count > QOR_DMX_BATCH_MAX) {
        Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
        return 0;
    }
    // All looked up at once: one read of the handle table, and a device's universes hold its
    // entry once, not a pin (a shared count past the thread's few slots) a frame. One sent
    // under its device's mutex, or not found, is pinned alone below, as a single send pins it.
    Qor_HandleManager::PinRun pinned;
    std::vector<Qor_DmxUniverse*> found(count);
    if (Qor_CWrapper::TableUse table; table)
        table->pinObjects<Qor_DmxUniverse>({universes, count}, found.data(), pinned);
    std::vector<Qor_HandleManager::Pin<Qor_DmxUniverse>> held;
    bool ok = true;
    Qor_ErrorCode failure = Qor_Error_NoError;
    const auto failed = [&] {
        ok = false;
        failure = Qor_Object::getLastError();
    };
    {
        Qor_OrbNetDatagramBatch batch;
        PendingPass pending;
        const auto sendPending = [&] {
            if (pending.send()) return;
            ok = false;
            failure = pending.failure();
        };
        for (uint32_t i = 0; i < count; ++i) {
            Qor_DmxUniverse* universe = found[i];
            const bool single = !universe || universe->sendsUnderDeviceMutex();
            auto alone = single ? Qor_CWrapper::universeForSend(universes[i])
                                : Qor_HandleManager::Pin<Qor_DmxUniverse>();
            if (single) universe = alone.get();
            if (universe && !universe->sendsUnderDeviceMutex() && pass(i, *universe, pending)) {
                if (alone) held.push_back(std::move(alone));
                continue;
            }
            // Frames go in their order: those waiting for their pass first.
            sendPending();
            const size_t before = batch.size();
            if (!universe)
                Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
            if (!universe || !send(i, *universe)) failed();
            if (batch.size() == before) continue;
            if (!universe->sendsUnderDeviceMutex()) {
                if (alone) held.push_back(std::move(alone));
            } else if (!batch.flush()) {  // gone before its pin (and the mutex) is let go
                failed();
            }
        }
        sendPending();
        if (!batch.flush()) failed();
    }
    if (!ok) Qor_CWrapper::raise(failure, std::string(), __LINE__);
    return ok ? 1 : 0;
}

// Frames given as buffers are each sent alone.
bool noPass(uint32_t, Qor_DmxUniverse&, PendingPass&) { return false; }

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
    return sendEach(
        universes, count,
        [buffers](uint32_t i, Qor_DmxUniverse& universe) {
            auto buffer = Qor_CWrapper::object<Qor_DmxSecuredBuffer>(buffers[i]);
            if (!buffer) {
                Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
                return false;
            }
            return universe.sendDmx(*buffer.get());
        },
        noPass);
}

uint8_t Qor_DmxUniverse_sendDmxFrames(const uint64_t* universes, const uint8_t* const* frames,
                                      const uint32_t* lengths, uint32_t count) {
    if (count == 0) return 1;
    QOR_CW_POINTER(universes && frames && lengths, 0)
    // One buffer carries each frame in turn: a queued datagram holds its own copy. Made for
    // the first frame that goes alone: the frames a device's pass takes need none, and the
    // tick's batches each made one for nothing.
    std::optional<Qor_DmxSecuredBuffer> carrier;
    return sendEach(
        universes, count,
        [&](uint32_t i, Qor_DmxUniverse& universe) {
            const uint32_t length = lengths[i];
            if (length > kDmxChannels) {
                Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
                return false;
            }
            if (length && !frames[i]) {
                Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, std::string(), __LINE__);
                return false;
            }
            if (!carrier) carrier.emplace(kDmxChannels);
            if (carrier->getSize() != length) carrier->setSize(length);
            if (length) carrier->copyFrom(frames[i], length);
            return universe.sendDmx(*carrier);
        },
        [&](uint32_t i, Qor_DmxUniverse& universe, PendingPass& pending) {
            return pending.take(universe, frames[i], lengths[i]);
        });
}

}  // extern "C"
