/*
 * Holds one step's times and channel values, fades them against the previous step, and converts
 * them to and from binary records and XML. Times are kept in milliseconds and ticks are derived
 * from them. The show's channel count governs reads and writes, while the stored values may be
 * fewer or more, so the methods check both sizes. The public export calls pick a layout and end in
 * pExportV2 or pExportV3, which write the times and leave the channel bytes to pAppendValues.
 * loadFromByteArray reads back layouts 2 and 3 using the show's current count, so that count must
 * be set beforehand.
 */
#include "Qor_CsaStep.h"

#include <libxml/tree.h>

#include <algorithm>

#include "Runtime/Qor_String.h"
#include "StandAlone/Qor_Show.h"
#include "StandAlone/Qor_ShowXml.h"

unsigned char Qor_CsaStep::faillureDummy = 0;

namespace {
// The order must match the enum below, and getXmlChildNodeName repeats the length as 7; a new name
// has to be added in all three places.
const char* const kChildNames[] = {"fadeTime",       "waitTime", "fadeTick", "duration",
                                   "durationInTick", "waitTick", "dmxValues"};
enum { FadeTime, WaitTime, FadeTick, Duration, DurationInTick, WaitTick, DmxValues };

// Writes the low byte first whatever byte order the export was asked for: 1000 (0x0003E8) becomes
// E8 03 00. Higher bits are dropped, so pExportV3 checks the range first.
void put24(std::vector<unsigned char>& bytes, uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value >> 16));
}

void put16(std::vector<unsigned char>& bytes, uint16_t value, Endianness order) {
    bytes.push_back(Qor_FirstByte(value, order));
    bytes.push_back(Qor_SecondByte(value, order));
}
}  // namespace

const char* Qor_CsaStep::XmlNodeSpec::getXmlProp(int index) const {
    return index == 0 ? "type" : nullptr;
}

const char* Qor_CsaStep::XmlNodeSpec::getXmlPropValue(int index) const {
    return index == 0 ? "CsaStep" : nullptr;
}

const char* Qor_CsaStep::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index >= 0 && index < 7 ? kChildNames[index] : nullptr;
}

// Without a show the step starts with no channels; with one, every channel starts at 0. The show
// is only pointed to, not owned.
Qor_CsaStep::Qor_CsaStep(const Qor_Show* show)
    : Qor_Object("Qor_CsaStep"), _show(show), _values(show ? show->getChannelsCount() : 0, 0) {}

Qor_CsaStep::Qor_CsaStep(const Qor_CsaStep& other)
    : Qor_Object(other),
      Qor_ApiObject(other),
      Qor_XmlTools(other),
      Qor_StandAloneTypeAndConstants(other),
      _waitTime(other._waitTime),
      _fadeTime(other._fadeTime),
      _show(other._show),
      _values(other._values) {}

Qor_CsaStep::~Qor_CsaStep() = default;

uint16_t Qor_CsaStep::getWaitTick() const {
    // A step with no fade tick and a wait below 40 ms still counts one tick, so its duration is
    // never 0: fade 0 and wait 20 give 1. With a fade of 80 ms the same wait gives 0, as the fade
    // already fills two ticks.
    if (getFadeTick() == 0 && _waitTime < TickMs) return 1;
    return static_cast<uint16_t>(_waitTime / TickMs);
}

uint64_t Qor_CsaStep::getChannelsCount() const {
    // The show may change its count after the step was filled, so this can differ from the size of
    // _values.
    return _show ? _show->getChannelsCount() : _values.size();
}

unsigned char Qor_CsaStep::getValue(uint64_t channel) const {
    if (channel >= getChannelsCount() || channel >= _values.size()) return 0;
    return _values[channel];
}

void Qor_CsaStep::setValue(uint64_t channel, unsigned char value) {
    const uint64_t count = getChannelsCount();
    if (channel >= count) return;
    // Storage grows to the show's count on the first write that needs it, and new channels start
    // at 0. It is not cut here when the show has become smaller.
    if (_values.size() < count) _values.resize(count, 0);
    _values[channel] = value;
}

void Qor_CsaStep::setValues(const unsigned char* bytes, uint64_t length) {
    // Extra bytes are cut off. With fewer bytes than channels the vector stays short and getValue
    // answers 0 for the rest. Without a show the limit is the present number of values.
    const uint64_t count = std::min<uint64_t>(length, getChannelsCount());
    _values.assign(bytes, bytes + count);
}

unsigned char& Qor_CsaStep::operator[](uint64_t channel) {
    const uint64_t count = getChannelsCount();
    if (channel >= count) {
        // All steps share this byte, so it is cleared in case an earlier caller wrote to it. A
        // write through it reaches no channel.
        faillureDummy = 0;
        return faillureDummy;
    }
    // Growing may move the storage, which invalidates references and data() pointers obtained
    // earlier.
    if (_values.size() < count) _values.resize(count, 0);
    return _values[channel];
}

unsigned char Qor_CsaStep::operator[](uint64_t channel) const { return getValue(channel); }

void Qor_CsaStep::setValueToChannelOfType(fyxChannelType type, unsigned char value) {
    if (!_show) return;
    for (uint64_t c = 0; c < getChannelsCount(); ++c)
        if (_show->channelSetting(unsigned(c)).getChannelType() == type) setValue(c, value);
}

// With no previous values there is nothing to fade from, so the target value holds at every tick.
unsigned char Qor_CsaStep::computeValueAtTick(unsigned long channel, uint32_t) const {
    return getValue(channel);
}

// Fades linearly from the previous values to this step's. `previous` is indexed by channel and
// must also cover the partner channel of a 16-bit pair.
unsigned char Qor_CsaStep::computeValueAtTick(unsigned long channel, uint32_t tick,
                                              const unsigned char* previous) const {
    const uint32_t fade = getFadeTick();
    // The first test also catches a fade of 0 ticks, which keeps the divisions below from dividing
    // by zero. Channels without the fade flag take their new value from tick 0.
    if (tick >= fade || !_show || !_show->channelSetting(unsigned(channel)).hasFadeFlag())
        return getValue(channel);
    const uint64_t rest = fade - tick;
    // Each product is truncated separately, so equal ends could dip: 5 to 5 at tick 1 of 3 gives 3
    // + 1 = 4. The p == v tests below prevent that flicker.
    auto mix = [&](uint64_t p, uint64_t v) { return p * rest / fade + v * tick / fade; };
    const auto& msb = _show->getMsbMap();
    const auto& lsb = _show->getLsbMap();
    auto m = msb.find(uint32_t(channel));
    // This channel is the high byte and the mapped one the low byte, and they fade as one number.
    // From 0x0000 to 0x0100 at tick 2 of 4 the mix is 0x0080: high 0 and, in the branch below, low
    // 0x80. Faded separately, both bytes would be 0.
    if (m != msb.end()) {
        const uint64_t p = uint64_t(previous[channel]) << 8 | previous[m->second];
        const uint64_t v = uint64_t(getValue(channel)) << 8 | getValue(m->second);
        return p == v ? previous[channel] : static_cast<unsigned char>(mix(p, v) >> 8);
    }
    auto l = lsb.find(uint32_t(channel));
    if (l != lsb.end()) {
        const uint64_t p = uint64_t(previous[l->second]) << 8 | previous[channel];
        const uint64_t v = uint64_t(getValue(l->second)) << 8 | getValue(channel);
        return p == v ? previous[channel] : static_cast<unsigned char>(mix(p, v));
    }
    const uint64_t p = previous[channel], v = getValue(channel);
    return p == v ? previous[channel] : static_cast<unsigned char>(mix(p, v));
}

// Layout 2 has two 16-bit tick counts before the values, layout 3 two 24-bit millisecond times:
// 512 channels take 516 or 518 bytes. Must agree with what pExportV2 and pExportV3 append.
uint32_t Qor_CsaStep::recordSize(Qor_CSA_ShowVersion version, uint64_t channels) {
    if (version == Qor_CSA_ShowVersion_2) return uint32_t(channels + 4);
    if (version == Qor_CSA_ShowVersion_3) return uint32_t(channels + 6);
    return 0;
}

uint32_t Qor_CsaStep::getMemorySize(Qor_CSA_ShowVersion version) const {
    return recordSize(version, getChannelsCount());
}

uint32_t Qor_CsaStep::getMemorySize(ShowVersion version, uint32_t first, uint32_t last) const {
    if (version == ShowVersion_CsaV2) return getMemorySize(Qor_CSA_ShowVersion_2);
    if (version == ShowVersion_CsaV3) return getMemorySize(Qor_CSA_ShowVersion_3);
    // Six bytes of times plus last - first + 1 values: channels 10 to 19 take 16 bytes. NoChannel
    // means times only.
    if (version == ShowVersion_Nsa) return first == NoChannel ? 6 : last - first + 7;
    return 0;
}

bool Qor_CsaStep::exportToByteArray(std::vector<unsigned char>& bytes, Qor_CSA_ShowVersion version,
                                    Endianness order) const {
    return exportToByteArray(bytes, static_cast<ShowVersion>(ShowVersion_CsaBase + version), order,
                             0, uint32_t(getChannelsCount()) - 1);
}

bool Qor_CsaStep::exportToByteArray(std::vector<unsigned char>& bytes, ShowVersion version,
                                    Endianness order, uint32_t first, uint32_t last) const {
    switch (version) {
        case ShowVersion_CsaV2:
            return pExportV2(bytes, order, getChannelsCount());
        case ShowVersion_CsaV3:
            // With no channels, count - 1 would wrap to a huge last channel, so NoChannel asks for
            // the times alone.
            return getChannelsCount() ? pExportV3(bytes, 0, uint32_t(getChannelsCount()) - 1)
                                      : pExportV3(bytes, NoChannel, NoChannel);
        case ShowVersion_Nsa:
            return pExportV3(bytes, first, last);
        default:
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
            return false;
    }
}

bool Qor_CsaStep::exportRecord(std::vector<unsigned char>& bytes, Qor_CSA_ShowVersion version,
                               Endianness order, uint64_t channels) const {
    if (version == Qor_CSA_ShowVersion_2) return pExportV2(bytes, order, channels);
    if (version == Qor_CSA_ShowVersion_3)
        return channels ? pExportV3(bytes, 0, uint32_t(channels - 1))
                        : pExportV3(bytes, NoChannel, NoChannel);
    QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
    return false;
}

bool Qor_CsaStep::pExportV2(std::vector<unsigned char>& bytes, Endianness order,
                            uint64_t channels) const {
    // Checked before anything is appended, so a refused step leaves `bytes` as it was. The
    // division is tested at full width because getFadeTick and getWaitTick keep only 16 bits.
    if (_fadeTime / TickMs > 0xFFFF || _waitTime / TickMs > 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return false;
    }
    put16(bytes, getFadeTick(), order);
    put16(bytes, getWaitTick(), order);
    if (channels) pAppendValues(bytes, 0, channels - 1);
    return true;
}

bool Qor_CsaStep::pExportV3(std::vector<unsigned char>& bytes, uint32_t first,
                            uint32_t last) const {
    if (_fadeTime >= 0x1000000u || _waitTime >= 0x1000000u) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return false;
    }
    put24(bytes, _fadeTime);
    put24(bytes, _waitTime);
    if (first == NoChannel) return true;
    pAppendValues(bytes, first, last);
    return true;
}

void Qor_CsaStep::pAppendValues(std::vector<unsigned char>& bytes, uint64_t first,
                                uint64_t last) const {
    if (last < first) return;
    // Channels past the show's count or the values write 0, so the record keeps the size its
    // header announced; the values are copied in one run rather than read one by one.
    const uint64_t held = std::min<uint64_t>(getChannelsCount(), _values.size());
    // For channels 4 to 9 with 6 held, 4 and 5 are copied and four zeros follow. When `first` is
    // already past the held values nothing is copied and the whole range is zeros.
    const uint64_t end = std::min<uint64_t>(held, last + 1);
    if (first < end) bytes.insert(bytes.end(), _values.begin() + first, _values.begin() + end);
    bytes.resize(bytes.size() + (last + 1 - std::max(first, end)), 0);
}

bool Qor_CsaStep::loadFromByteArray(const std::vector<unsigned char>& bytes,
                                    Qor_CSA_ShowVersion version, Endianness order,
                                    uint32_t& position) {
    const uint64_t count = getChannelsCount();
    const uint64_t header = version == Qor_CSA_ShowVersion_2   ? 4
                            : version == Qor_CSA_ShowVersion_3 ? 6
                                                               : 0;
    if (header == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    // Summed in 64 bits so that a large position cannot wrap past the test. On failure neither the
    // step nor `position` has changed.
    if (uint64_t(position) + header + count > bytes.size()) {
        getClassErrorStream() << "[Qor_CsaStep::loadFromByteArray] parse error index: " << position
                              << ", data.size: " << bytes.size() << std::endl;
        QOR_SET_ERROR(Qor_Error_Qor_ShowLoadFailed, "");
        return false;
    }
    const unsigned char* p = bytes.data() + position;
    if (version == Qor_CSA_ShowVersion_2) {
        // Layout 2 carries whole ticks, so 100 ms exported as 2 ticks comes back as 80 ms; layout
        // 3 keeps the milliseconds.
        _fadeTime = uint32_t(endianToUint16(p[0], p[1], order)) * TickMs;
        _waitTime = uint32_t(endianToUint16(p[2], p[3], order)) * TickMs;
    } else {
        _fadeTime = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        _waitTime = uint32_t(p[3]) | uint32_t(p[4]) << 8 | uint32_t(p[5]) << 16;
    }
    _values.assign(p + header, p + header + count);
    position += uint32_t(header + count);
    return true;
}

const Qor_CsaStep::XmlNodeSpec& Qor_CsaStep::getNodeSpe() {
    static const XmlNodeSpec description;
    return description;
}

xmlNode* Qor_CsaStep::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpe();
    xmlNode* node = Qor_ShowXml::newNode(spec.getXmlNodeName());
    if (!node) return nullptr;
    Qor_ShowXml::setProp(node, spec.getXmlProp(0), spec.getXmlPropValue(0));
    Qor_ShowXml::addNumberChild(node, kChildNames[FadeTime], _fadeTime);
    Qor_ShowXml::addNumberChild(node, kChildNames[WaitTime], _waitTime);
    Qor_ShowXml::addNumberChild(node, kChildNames[FadeTick], getFadeTick());
    Qor_ShowXml::addNumberChild(node, kChildNames[Duration], getDuration());
    Qor_ShowXml::addNumberChild(node, kChildNames[DurationInTick], getDurationInTick());
    Qor_ShowXml::addNumberChild(node, kChildNames[WaitTick], getWaitTick());
    xmlNode* values =
        Qor_ShowXml::addChild(node, kChildNames[DmxValues], Qor_String_Base64Of(_values));
    Qor_ShowXml::setProp(values, "enc", "b64");
    return node;
}

// Children take effect in document order, so between a time and its tick form the later one
// decides. Both durations are skipped, being derived from the other values.
bool Qor_CsaStep::fromXmlNode(const xmlNode* node) {
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (!Qor_ShowXml::isElement(child)) continue;
        const std::string text = Qor_ShowXml::content(child);
        const int64_t number = Qor_ShowXml::toInt(text);
        if (Qor_ShowXml::nameIs(child, kChildNames[FadeTime])) {
            // The signed 64-bit setter turns negative numbers into 0 and caps those too large for
            // 32 bits.
            setFadeTime(number);
        } else if (Qor_ShowXml::nameIs(child, kChildNames[WaitTime])) {
            setWaitTime(number);
        } else if (Qor_ShowXml::nameIs(child, kChildNames[FadeTick])) {
            setFadeTick(static_cast<uint16_t>(number));
        } else if (Qor_ShowXml::nameIs(child, kChildNames[WaitTick])) {
            setWaitTick(static_cast<uint16_t>(number));
        } else if (Qor_ShowXml::nameIs(child, kChildNames[DmxValues])) {
            std::string enc;
            std::vector<unsigned char> bytes;
            // Values without an "enc" property are read as hex; toXmlNode writes base64 and marks
            // it "b64".
            if (!Qor_ShowXml::prop(child, "enc", enc)) {
                bytes = Qor_String_HexTo(text);
            } else if (enc == "b64") {
                bytes = Qor_String_Base64_To(text);
            } else {
                QOR_SET_ERROR(Qor_Error_InvalidArgument, "invalid enc property " + enc);
                return false;
            }
            // setValue ignores bytes past the channel count, and channels beyond the given bytes
            // keep their present values.
            for (size_t c = 0; c < bytes.size(); ++c) setValue(c, bytes[c]);
        }
    }
    return true;
}
