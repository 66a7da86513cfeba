#pragma once

#include <cstdint>

namespace Qorvane {

class Qor_DmxSecurisedBuffer;

// One DMX universe of a device; the device owns it in the library.
class Qor_DmxUniverse {
public:
    enum class Qor_IoMode : int32_t {
        qor_NotSet = -1,
        qor_Input = 0,
        qor_Output = 1,
        qor_SelfTest = 2,
        qor_EventInput = 3,
    };
    enum class Qor_IoGender : int32_t { qor_Unknown = -1, qor_Male = 0, qor_Female = 1 };

    // dmxIo: the handle of the DMX interface the universe came from, which the channel
    // count is asked of (the library takes no universe handle there).
    explicit Qor_DmxUniverse(uint64_t handle, uint64_t dmxIo = UINT64_MAX)
        : handle(handle), dmxIo(dmxIo) {}
    Qor_DmxUniverse(const Qor_DmxUniverse&) = delete;
    Qor_DmxUniverse& operator=(const Qor_DmxUniverse&) = delete;

    bool isIoModeSupported(Qor_IoMode mode) const;
    Qor_IoMode getIoMode() const;
    bool setIoMode(Qor_IoMode mode);
    bool isSupportDmxTuning() const;
    void getTuning() const;
    // The channel count of universe `index` of the interface this universe came from.
    int32_t getChannelCount(int64_t index) const;
    Qor_IoGender getIoGender() const;
    int64_t getDroppedTrameCount() const;
    int64_t getTrameCount() const;
    double getDroppedTrameRate() const;
    void resetTrameStatistic();
    uint64_t getOwnerDevice() const;
    int32_t getIndexInDevice() const;
    bool sendDMX(const Qor_DmxSecurisedBuffer& buffer);
    uint64_t getHandle() const { return handle; }

private:
    const uint64_t handle;
    const uint64_t dmxIo;
};

}  // namespace Qorvane
