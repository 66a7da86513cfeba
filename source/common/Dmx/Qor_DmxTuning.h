#pragma once

#include <cstdint>

#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_WString.h"

// Line timing of one DMX output: mark before break, break, mark after break, mark between
// slots, and the channel count. Values are indexes in the units of the port's UART; each
// variant reads and writes them on its device and converts an index to microseconds. The
// base caches what was read, knows the four presets and computes the frame rate. No lock:
// the variants take the device mutex around each device access.
class Qor_DmxTuning : public Qor_ApiObject {
public:
    struct DmxPreset {
        const wchar_t* name;
        uint16_t mbbUs;
        uint16_t breakUs;
        uint16_t mabUs;
        uint16_t mbsUs;
    };
    static const DmxPreset Presets[4];
    // One slot on the line: 11 bits at 250 kbit/s.
    static constexpr uint32_t SlotMicroSec = 44;
    static constexpr uint32_t NoPreset = 0xFFFFFFFFu;

    // A fixed channel count.
    explicit Qor_DmxTuning(uint16_t channelsCount);
    // A modifiable count is read from the device on first use.
    Qor_DmxTuning(bool channelCountModifiable, uint16_t channelsCount);
    ~Qor_DmxTuning() override;

    virtual bool readMBB(uint16_t& index) = 0;
    virtual bool readBreak(uint16_t& index) = 0;
    virtual bool readMAB(uint16_t& index) = 0;
    virtual bool readMBS(uint16_t& index) = 0;
    virtual bool readDmxChannelsCount(uint16_t& count);
    virtual bool canModifyMBB() = 0;
    // The setters of the base only cache; the variants write, then call them.
    virtual bool setMBB(uint16_t index);
    virtual bool getMBB(uint16_t& index);
    virtual uint32_t MBBIndexToMicroSec(uint16_t index) = 0;
    virtual bool setBreak(uint16_t index);
    virtual bool getBreak(uint16_t& index);
    virtual uint32_t BreakIndexToMicroSec(uint16_t index) = 0;
    virtual bool setMAB(uint16_t index);
    virtual bool getMAB(uint16_t& index);
    virtual uint32_t MABIndexToMicroSec(uint16_t index) = 0;
    virtual bool setMBS(uint16_t index);
    virtual bool getMBS(uint16_t& index);
    virtual uint32_t MBSIndexToMicroSec(uint16_t index) = 0;
    virtual bool getChannelsCount(uint16_t& count);
    virtual bool setChannelsCount(uint16_t count);
    // Frames per second of the current timing; 0 when a value cannot be read.
    virtual float getFrequency();
    virtual bool loadPreset(uint32_t preset);
    // NoPreset when the current values match none; false only when a read fails.
    virtual bool getActivePreset(uint32_t& preset);
    virtual bool canModifyChannelCount() { return _channelCountModifiable; }

    static uint32_t getPresetsCount() { return 4; }
    static Qor_WString getPresetName(uint32_t preset);
    // The smallest indexes whose durations reach the preset's, capped at 0xFFFF.
    void getValuesIndexesOfPreset(uint32_t preset, uint16_t& mbb, uint16_t& brk, uint16_t& mab,
                                  uint16_t& mbs);

private:
    struct Cached {
        uint16_t value = 0;
        bool known = false;
    };
    template <typename Read>
    static bool pCachedGet(Cached& cached, uint16_t& out, Read read);
    static uint16_t pIndexFor(uint32_t targetUs, uint32_t (Qor_DmxTuning::*convert)(uint16_t),
                              Qor_DmxTuning* self);

    Cached _mbb;
    Cached _break;
    Cached _mab;
    Cached _mbs;
    Cached _channels;
    bool _channelCountModifiable;
};
