#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Plendra {

// A device the hardware link drives with live DMX.
class LinkedDevice {
public:
    static constexpr int64_t kMaxUniverses = 64;
    using Frame = std::array<uint8_t, 512>;

    virtual ~LinkedDevice() = default;
    // Open in the library's state Open.
    virtual bool isOpen() = 0;
    // 0 to kMaxUniverses whatever the device answers.
    virtual int64_t universeCount() = 0;
    // The universes a tick sends to: universeCount() when open, else 0. Asked once a tick
    // before its sends; a device may take here what they need and let it go at flush, which
    // the tick calls whenever this is above 0.
    virtual int64_t tickUniverses() { return isOpen() ? universeCount() : 0; }
    // Live mode and every universe in output mode; false, with the library's reason in `why`,
    // when the device refused one of them (it then shows no live output, or not on all).
    virtual bool setOutputMode(std::string* why) = 0;
    // The name the designer knows the device by.
    virtual std::string name() { return {}; }
    // One frame to a universe; a refused frame is dropped. A device may hold the tick's
    // frames until flush, by their place: `values` stay as they are until the flush or the
    // next send.
    virtual void send(int64_t universe, const Frame& values) = 0;
    // A frame about to go away cannot be held until the flush.
    void send(int64_t universe, Frame&& values) = delete;
    // Sends what the tick's sends held back; called once at the end of each tick.
    virtual void flush() {}
    // A tick's sends: frames[i] to universe i for each i below count, in turn, then the
    // flush. A device may take what the sends share once for all of them.
    virtual void sendTick(const Frame* frames, size_t count) {
        for (size_t i = 0; i < count; ++i) send(int64_t(i), frames[i]);
        flush();
    }
    // What tells two wrappers of one device apart from others.
    virtual const void* identity() const = 0;
};

}  // namespace Plendra
