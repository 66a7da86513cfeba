#pragma once

#include <cstdint>
#include <span>

namespace Qorvane {

// Channel values kept by the library; the buffer is handed back when this object goes.
class Qor_DmxSecurisedBuffer {
public:
    // All channels 0. A size outside 0 to 4294967295 makes no buffer (error 23).
    explicit Qor_DmxSecurisedBuffer(int64_t size);
    ~Qor_DmxSecurisedBuffer();
    Qor_DmxSecurisedBuffer(const Qor_DmxSecurisedBuffer&) = delete;
    Qor_DmxSecurisedBuffer& operator=(const Qor_DmxSecurisedBuffer&) = delete;

    // Sizes and indexes outside the unsigned 32-bit range do nothing (0 read).
    void setSize(int64_t size);
    int64_t getSize() const;
    // The library's copy of the first `count` channels, dropped at once.
    void copyFrom(int64_t count);
    uint8_t getValue(int64_t index) const;
    void setValue(int64_t index, uint8_t value);
    // The values from startChannel on in one call (a whole frame at once); a range past the
    // buffer changes nothing (error 23).
    void setValues(int64_t startChannel, std::span<const uint8_t> values);
    uint64_t getHandle() const { return handle; }

private:
    uint64_t handle;
};

}  // namespace Qorvane
