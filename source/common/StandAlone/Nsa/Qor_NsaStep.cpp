/*
 * Bounds, reads, fills and interpolates the channel values of a step. A fade runs from the
 * caller's previous values to the step's own, and the two halves of a 16-bit channel are mixed as
 * one number. computeValueAtTime answers for one channel and computeValuesAtTime for the whole
 * buffer by the same arithmetic, so a change to one has to be made in the other. Fade flags and
 * pairs come from _show; without a show the step's own values are returned.
 */
#include "Qor_NsaStep.h"

#include <algorithm>
#include <cstring>

#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_Show.h"
#include "StandAlone/Qor_ShowXml.h"

Qor_NsaStep::Qor_NsaStep(const Qor_Show* show) : Qor_Object("Qor_NsaStep"), Qor_CsaStep(show) {}

Qor_NsaStep::Qor_NsaStep(const Qor_NsaStep& other) : Qor_Object(other), Qor_CsaStep(other) {}

Qor_NsaStep::~Qor_NsaStep() = default;

bool Qor_NsaStep::checkStepBudget(uint64_t steps, uint64_t channels) {
    // Dividing the bound avoids the overflow that steps * cost could reach. The object size inside
    // memoryCost keeps the divisor above zero for a show with no channels.
    if (steps <= Qor_Show::MaxStepValueBytes / memoryCost(channels)) return true;
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Too much step data: " + std::to_string(steps) +
                                                      " steps of " + std::to_string(channels) +
                                                      " channels");
    return false;
}

bool Qor_NsaStep::fromXmlNode(const xmlNode* node) {
    // The base must read first, so that the times set by the loop below replace those it took from
    // the same node.
    if (!Qor_CsaStep::fromXmlNode(node)) return false;
    const XmlNodeSpec& spec = getNodeSpe();
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        // The positions in the node spec matter: child name 0 is the fade time and 1 the wait
        // time. Other children are passed over.
        if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(0)))
            setFadeTime(Qor_ShowXml::toInt(Qor_ShowXml::content(child)));
        else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(1)))
            setWaitTime(Qor_ShowXml::toInt(Qor_ShowXml::content(child)));
    }
    return true;
}

void Qor_NsaStep::setValueToChannelOfType(fyxChannelType type, unsigned char value,
                                          const Qor_NsaZone* zone) {
    if (!_show) return;
    for (uint64_t c = 0; c < getChannelsCount(); ++c) {
        if (_show->channelSetting(unsigned(c)).getChannelType() != type) continue;
        // A null zone puts no limit on the channels, so every channel of the type is set.
        if (zone && !zone->isAffectedChannel(c)) continue;
        setValue(c, value);
    }
}

// With no previous values there is nothing to fade from, so the time is ignored and the step's own
// value is returned.
unsigned char Qor_NsaStep::computeValueAtTime(unsigned long channel, unsigned long long) const {
    return getValue(channel);
}

unsigned char Qor_NsaStep::computeValueAtTime(unsigned long channel, unsigned long long time,
                                              const unsigned char* previous) const {
    const uint64_t fade = getFadeTime();
    // This also covers a fade of 0, since any time is >= 0, and so keeps mix from dividing by
    // zero.
    if (time >= fade || !_show || !_show->channelSetting(unsigned(channel)).hasFadeFlag())
        return getValue(channel);
    const uint64_t rest = fade - time;
    // Linear mix, rounded down. With a fade of 1000 and a time of 250, going from 100 to 200 gives
    // (100 * 750 + 200 * 250) / 1000 = 125.
    auto mix = [&](uint64_t a, uint64_t b) { return (a * rest + b * time) / fade; };
    const auto& msb = _show->getMsbMap();
    auto m = msb.find(uint32_t(channel));
    // The map leads from an MSB channel to its LSB. Halfway from 0x0000 to 0x0100 the pair gives
    // 0x0080, so the MSB is 0 and the LSB 128; mixed apart, the LSB would stay at 0 throughout.
    if (m != msb.end()) {
        const uint64_t a = uint64_t(previous[channel]) << 8 | previous[m->second];
        const uint64_t b = uint64_t(getValue(channel)) << 8 | getValue(m->second);
        return static_cast<unsigned char>((a == b ? a : mix(a, b)) >> 8);
    }
    const auto& lsb = _show->getLsbMap();
    // Reached only by channels outside the MSB map, so a channel in both maps is treated as an
    // MSB, as in computeValuesAtTime.
    auto l = lsb.find(uint32_t(channel));
    if (l != lsb.end()) {
        const uint64_t a = uint64_t(previous[l->second]) << 8 | previous[channel];
        const uint64_t b = uint64_t(getValue(l->second)) << 8 | getValue(channel);
        return static_cast<unsigned char>(a == b ? a : mix(a, b));
    }
    const uint64_t a = previous[channel], b = getValue(channel);
    return static_cast<unsigned char>(a == b ? a : mix(a, b));
}

void Qor_NsaStep::computeValuesAtTime(unsigned char* out, unsigned long long time,
                                      const unsigned char* previous) const {
    // The whole buffer at once, as computeValueAtTime answers channel by channel: the pairs
    // are looked up once per call rather than once per channel.
    const uint64_t count = getChannelsCount();
    // The step may store fewer values than the show has channels; those beyond the stored ones
    // count as 0.
    const uint64_t stored = std::min<uint64_t>(count, getValues().size());
    const unsigned char* own = data();
    auto value = [&](uint64_t c) -> uint64_t { return c < stored ? own[c] : 0; };
    const uint64_t fade = getFadeTime();
    if (time >= fade || !_show) {
        for (uint64_t c = 0; c < count; ++c) out[c] = c < stored ? own[c] : 0;
        return;
    }
    const uint64_t rest = fade - time;
    auto mix = [&](uint64_t a, uint64_t b) { return a == b ? a : (a * rest + b * time) / fade; };
    // The settings are indexed from the address of the first one, so the show must keep them
    // contiguous. An empty show is not asked for channel 0.
    const Qor_ChannelSetting* settings = count ? &_show->channelSetting(0) : nullptr;
    // Equal ends need no mix and no look at the fade flag.
    for (uint64_t c = 0; c < count; ++c) {
        // This pass mixes each channel alone in 8 bits, and the pair loops below overwrite the
        // halves that fade. They read previous again, so out must not be the same buffer.
        const unsigned char b = c < stored ? own[c] : 0;
        out[c] = previous[c] == b || !settings[c].hasFadeFlag()
                     ? b
                     : static_cast<unsigned char>((previous[c] * rest + b * time) / fade);
    }
    // A channel that is both an LSB and an MSB takes its MSB form, written last.
    for (const auto& [lsb, msb] : _show->getLsbMap()) {
        // Pairs that reach past the channel count are skipped, as the buffers end there. The flag
        // of the half being written decides; without it the value from the first pass stays.
        if (lsb >= count || msb >= count || !settings[lsb].hasFadeFlag()) continue;
        const uint64_t a = uint64_t(previous[msb]) << 8 | previous[lsb];
        const uint64_t b = value(msb) << 8 | value(lsb);
        out[lsb] = static_cast<unsigned char>(mix(a, b));
    }
    for (const auto& [msb, lsb] : _show->getMsbMap()) {
        if (msb >= count || lsb >= count || !settings[msb].hasFadeFlag()) continue;
        const uint64_t a = uint64_t(previous[msb]) << 8 | previous[lsb];
        const uint64_t b = value(msb) << 8 | value(lsb);
        out[msb] = static_cast<unsigned char>(mix(a, b) >> 8);
    }
}
