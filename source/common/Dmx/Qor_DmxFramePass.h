#pragma once

#include <cstddef>
#include <cstdint>

class Qor_DmxUniverse;

// A transport's one pass over the frames of several universes of one device: what each
// frame would take alone (the device's frame lock, its link checks, clocks and cipher) is
// taken once for them all. Each frame is checked and sent as sendDmx would send it alone, and
// the same bytes leave.
class Qor_DmxFramePass {
public:
    struct Frame {
        const uint8_t* values;
        uint32_t length;  // at most 512; values may be null when 0
    };
    // Sends frames[i] to universes[i], in order; every universe gives this pass and all have
    // one owner device. sent[i] is each frame's result; a failure's error stays the last
    // error.
    virtual void sendDmxFrames(Qor_DmxUniverse* const* universes, const Frame* frames, size_t count,
                               bool* sent) = 0;

protected:
    ~Qor_DmxFramePass() = default;
};
