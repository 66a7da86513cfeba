/*
 * Translates timing presets given in microseconds into a port's own index units, and derives the
 * frame rate from the same conversions. The getters share one cache helper, which calls the
 * variant's read function until it succeeds once; the setters mark their value as known, so later
 * gets skip the device. Presets are loaded and recognised through the same index search, so a
 * loaded preset is found again despite rounding.
 */
#include "Dmx/Qor_DmxTuning.h"

const Qor_DmxTuning::DmxPreset Qor_DmxTuning::Presets[4] = {
    {L"Fast", 0, 90, 8, 0},
    {L"Standard (recommended)", 1000, 176, 12, 4},
    {L"Slow", 12000, 176, 30, 14},
    {L"Performance", 1000, 176, 12, 0}};

Qor_DmxTuning::Qor_DmxTuning(uint16_t channelsCount) : Qor_DmxTuning(false, channelsCount) {}

Qor_DmxTuning::Qor_DmxTuning(bool channelCountModifiable, uint16_t channelsCount)
    : Qor_Object("Qor_DmxTuning"), _channelCountModifiable(channelCountModifiable) {
    _channels.value = channelsCount;
    // A fixed count is known from the start, so getChannelsCount answers without a read.
    _channels.known = !channelCountModifiable;
}

Qor_DmxTuning::~Qor_DmxTuning() = default;

template <typename Read>
bool Qor_DmxTuning::pCachedGet(Cached& cached, uint16_t& out, Read read) {
    // A failed read stays unknown, so the next get asks the device again.
    if (!cached.known) cached.known = read(cached.value);
    // After a failed read the caller's variable keeps its former value.
    if (cached.known) out = cached.value;
    return cached.known;
}

bool Qor_DmxTuning::readDmxChannelsCount(uint16_t& count) {
    // When called through getChannelsCount, `count` is _channels.value itself, so the
    // constructor's value stays and becomes known.
    count = _channels.value;
    return true;
}

bool Qor_DmxTuning::setMBB(uint16_t index) {
    _mbb = {index, true};
    return true;
}

bool Qor_DmxTuning::getMBB(uint16_t& index) {
    return pCachedGet(_mbb, index, [this](uint16_t& v) { return readMBB(v); });
}

bool Qor_DmxTuning::setBreak(uint16_t index) {
    _break = {index, true};
    return true;
}

bool Qor_DmxTuning::getBreak(uint16_t& index) {
    return pCachedGet(_break, index, [this](uint16_t& v) { return readBreak(v); });
}

bool Qor_DmxTuning::setMAB(uint16_t index) {
    _mab = {index, true};
    return true;
}

bool Qor_DmxTuning::getMAB(uint16_t& index) {
    return pCachedGet(_mab, index, [this](uint16_t& v) { return readMAB(v); });
}

bool Qor_DmxTuning::setMBS(uint16_t index) {
    _mbs = {index, true};
    return true;
}

bool Qor_DmxTuning::getMBS(uint16_t& index) {
    return pCachedGet(_mbs, index, [this](uint16_t& v) { return readMBS(v); });
}

bool Qor_DmxTuning::getChannelsCount(uint16_t& count) {
    return pCachedGet(_channels, count, [this](uint16_t& v) { return readDmxChannelsCount(v); });
}

bool Qor_DmxTuning::setChannelsCount(uint16_t count) {
    // A fixed count accepts only itself: at 512, asking for 512 succeeds and asking for 256
    // returns false.
    if (!canModifyChannelCount()) return count == _channels.value;
    _channels = {count, true};
    return true;
}

float Qor_DmxTuning::getFrequency() {
    uint16_t mbb = 0, brk = 0, mab = 0, mbs = 0, channels = 0;
    if (!getMBB(mbb) || !getBreak(brk) || !getMAB(mab) || !getMBS(mbs) ||
        !getChannelsCount(channels))
        return 0.0f;
    // The + 1 counts the start code. Taken in 64 bits: a long MBS over 65535 channels passes
    // 2^32 us, and the wrapped period gave a rate the line never runs at, or 0 as for a port
    // that does not answer.
    const uint64_t period =
        uint64_t(MBBIndexToMicroSec(mbb)) + BreakIndexToMicroSec(brk) + MABIndexToMicroSec(mab) +
        (uint64_t(channels) + 1) * (uint64_t(MBSIndexToMicroSec(mbs)) + SlotMicroSec);
    if (period == 0) return 0.0f;
    // Durations of 1000, 176, 12 and 4 us with 512 channels give 1188 + 513 * 48 = 25812 us, about
    // 38.7 frames per second.
    return 1000000.0f / static_cast<float>(period);
}

uint16_t Qor_DmxTuning::pIndexFor(uint32_t targetUs, uint32_t (Qor_DmxTuning::*convert)(uint16_t),
                                  Qor_DmxTuning* self) {
    // Searching upwards from 0 relies on durations that do not fall as the index grows. If each
    // index step were 50 us, a target of 176 us would give index 4 (200 us), as 3 reaches only
    // 150.
    uint16_t index = 0;
    while (index != 0xFFFF && (self->*convert)(index) < targetUs) ++index;
    return index;
}

void Qor_DmxTuning::getValuesIndexesOfPreset(uint32_t preset, uint16_t& mbb, uint16_t& brk,
                                             uint16_t& mab, uint16_t& mbs) {
    // An unknown preset leaves the four outputs untouched, so loadPreset tests the number itself
    // before it uses them.
    if (preset >= getPresetsCount()) return;
    const DmxPreset& p = Presets[preset];
    mbb = pIndexFor(p.mbbUs, &Qor_DmxTuning::MBBIndexToMicroSec, this);
    brk = pIndexFor(p.breakUs, &Qor_DmxTuning::BreakIndexToMicroSec, this);
    mab = pIndexFor(p.mabUs, &Qor_DmxTuning::MABIndexToMicroSec, this);
    mbs = pIndexFor(p.mbsUs, &Qor_DmxTuning::MBSIndexToMicroSec, this);
}

bool Qor_DmxTuning::loadPreset(uint32_t preset) {
    if (preset >= getPresetsCount()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    uint16_t mbb = 0, brk = 0, mab = 0, mbs = 0;
    getValuesIndexesOfPreset(preset, mbb, brk, mab, mbs);
    // The first setter that fails ends the chain; the values set before it remain.
    return setMBB(mbb) && setBreak(brk) && setMAB(mab) && setMBS(mbs);
}

bool Qor_DmxTuning::getActivePreset(uint32_t& preset) {
    uint16_t mbb = 0, brk = 0, mab = 0, mbs = 0;
    if (!getMBB(mbb) || !getBreak(brk) || !getMAB(mab) || !getMBS(mbs)) return false;
    preset = NoPreset;
    for (uint32_t p = 0; p < getPresetsCount(); ++p) {
        uint16_t pm = 0, pb = 0, pa = 0, ps = 0;
        getValuesIndexesOfPreset(p, pm, pb, pa, ps);
        // The first match wins. Standard and Performance differ only in mbsUs, 4 against 0, so on
        // a port whose index 0 already lasts 4 us or more both need the same indexes and Standard
        // is reported.
        if (pm == mbb && pb == brk && pa == mab && ps == mbs) {
            preset = p;
            break;
        }
    }
    return true;
}

Qor_WString Qor_DmxTuning::getPresetName(uint32_t preset) {
    if (preset >= getPresetsCount()) return Qor_WString();
    return Qor_WString(Presets[preset].name);
}
