/*
 * Holds the description of one show channel and converts it to and from the stored forms: a 64-bit
 * SSA word, a two-byte CSA field, an older one-byte field and an XML element. The forms carry
 * different subsets of the members, and a reader leaves members that its form lacks as they were.
 * Beams are kept as a set but leave the object as a 16-bit mask. The red, green and blue types get
 * special treatment, since their extra channel id follows from the white-channel flag.
 */
#include "Qor_ChannelSetting.h"

#include <libxml/tree.h>

#include "StandAlone/Qor_ShowXml.h"

namespace {
// Indexed directly by the numeric channel type, so the order is fixed; the NA entries at 37 to 39
// keep HUE at 40.
const wchar_t* const kChannelTypeNames[44] = {L"UNDEF",
                                              L"PAN",
                                              L"TILT",
                                              L"ROLLER_X",
                                              L"ROLLER_Y",
                                              L"COLOR",
                                              L"COLOR_ROT",
                                              L"DIMMER",
                                              L"GOBO",
                                              L"GOBO_ROT",
                                              L"GOBO_INDEX",
                                              L"GOBO_SHAKE",
                                              L"GOBO_WHEEL_ROT",
                                              L"IRIS",
                                              L"ZOOM",
                                              L"SHUTTER",
                                              L"FOCUS",
                                              L"FROST",
                                              L"SPEED",
                                              L"PRISM",
                                              L"PRISM_ROT",
                                              L"PRISM_INDEX",
                                              L"LAMP",
                                              L"FILTER",
                                              L"SMOKE",
                                              L"RED",
                                              L"GREEN",
                                              L"BLUE",
                                              L"CYAN",
                                              L"MAGENTA",
                                              L"YELLOW",
                                              L"WHITE/EXTRA_COLOR",
                                              L"GOBO_BOUNCE",
                                              L"BLADE_WHEEL",
                                              L"BLADE_ROT",
                                              L"BLADE_MOVE",
                                              L"ANIMATION_WHEEL",
                                              L"NA",
                                              L"NA",
                                              L"NA",
                                              L"HUE",
                                              L"SAT",
                                              L"BRIGHT",
                                              L""};

// The position is the index passed to getXmlChildNodeName(). toXmlNode() and fromXmlNode() use
// these positions as plain numbers, so reordering the list would write and read values under the
// wrong names.
const char* const kChildNames[] = {"DWWC",     "fixtureId", "beamSet",    "colorMax",
                                   "colorMin", "name",      "dimmerFlag", "fadeFlag"};
}  // namespace

// The three presets differ only in type and name: both fade and dimmer on, fixture 0, and beam
// mask 1, which is beam 0 alone. As they are built during static initialisation, static objects in
// other source files cannot rely on them being ready.
const Qor_ChannelSetting Qor_ChannelSetting::ChannelSettingRed(fyxChannelType_RED, true, true,
                                                               false, false, 0, 1, 0, false, 0, 0,
                                                               Qor_WString(L"Red"));
const Qor_ChannelSetting Qor_ChannelSetting::ChannelSettingGreen(fyxChannelType_GREEN, true, true,
                                                                 false, false, 0, 1, 0, false, 0, 0,
                                                                 Qor_WString(L"Green"));
const Qor_ChannelSetting Qor_ChannelSetting::ChannelSettingBlue(fyxChannelType_BLUE, true, true,
                                                                false, false, 0, 1, 0, false, 0, 0,
                                                                Qor_WString(L"Blue"));

const char* Qor_ChannelSetting::XmlNodeSpec::getXmlProp(int index) const {
    return index == 0 ? "type" : nullptr;
}

// Null outside 0 to 7, so an index past the list is never read.
const char* Qor_ChannelSetting::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index >= 0 && index < 8 ? kChildNames[index] : nullptr;
}

Qor_ChannelSetting::Qor_ChannelSetting() = default;

// The colours are stored as passed; the replacement done by checkFYXColor() belongs to the
// setters.
Qor_ChannelSetting::Qor_ChannelSetting(fyxChannelType type, bool fade, bool dimmer,
                                       bool temperature, bool deviceWithWhiteChannel,
                                       uint16_t fixtureId, uint16_t beamMask,
                                       uint16_t extraChannelId, bool fine, uint32_t colorMin,
                                       uint32_t colorMax, const Qor_WString& name)
    : _channelType(type),
      _fadeFlag(fade),
      _dimmerFlag(dimmer),
      _temperatureFlag(temperature),
      _deviceWithWhiteChannel(deviceWithWhiteChannel),
      _fixtureId(fixtureId),
      _extraChannelId(extraChannelId),
      _fineFlag(fine),
      _colorMin(colorMin),
      _colorMax(colorMax),
      _name(name) {
    // The set already holds beam 0 from its member initialiser. The mask overload also erases, so
    // a mask of 0 leaves no beam at all, and a mask of 2 leaves beam 1 alone.
    setAffectedBeam(beamMask);
}

// The members are first default-initialised, then filled by the assignment, which keeps the list
// of copied members in one place.
Qor_ChannelSetting::Qor_ChannelSetting(const Qor_ChannelSetting& other)
    : Qor_Object(other), Qor_ApiObject(other), Qor_XmlTools(other) {
    *this = other;
}

// A new member has to be added here, which covers the copy constructor too, and separately in
// operator==. The base classes are not assigned.
Qor_ChannelSetting& Qor_ChannelSetting::operator=(const Qor_ChannelSetting& other) {
    if (this == &other) return *this;
    _channelType = other._channelType;
    _fadeFlag = other._fadeFlag;
    _dimmerFlag = other._dimmerFlag;
    _temperatureFlag = other._temperatureFlag;
    _deviceWithWhiteChannel = other._deviceWithWhiteChannel;
    _fixtureId = other._fixtureId;
    _extraChannelId = other._extraChannelId;
    _fineFlag = other._fineFlag;
    _colorMin = other._colorMin;
    _colorMax = other._colorMax;
    _name = other._name;
    _beams = other._beams;
    return *this;
}

Qor_ChannelSetting::~Qor_ChannelSetting() = default;

Qor_ChannelSetting& Qor_ChannelSetting::setChannelType(fyxChannelType type) {
    _channelType = type;
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setFadeFlag(bool value) {
    _fadeFlag = value;
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setDimmerFlag(bool value) {
    _dimmerFlag = value;
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setTemperatureFlag(bool value) {
    _temperatureFlag = value;
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setDeviceWithWhiteChannel(bool value) {
    _deviceWithWhiteChannel = value;
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setFixtureId(uint16_t id) {
    _fixtureId = id;
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setExtraChannelID(uint16_t id) {
    _extraChannelId = id;
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setFineFlag(bool value) {
    _fineFlag = value;
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setName(const Qor_WString& name) {
    _name = name;
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setColorMin(uint32_t color) {
    _colorMin = color;
    checkFYXColor(_colorMin);
    return *this;
}
Qor_ChannelSetting& Qor_ChannelSetting::setColorMax(uint32_t color) {
    _colorMax = color;
    checkFYXColor(_colorMax);
    return *this;
}

// Replaces two exact colour values and leaves others as they are. Neither replacement is itself a
// value that gets replaced, so running a colour through here again, as a save and reload does,
// changes nothing more.
void Qor_ChannelSetting::checkFYXColor(uint32_t& color) {
    if (color == 0xB2FFFE)
        color = 0xB2D8FF;
    else if (color == 0xFEFFB2)
        color = 0xFFD8B2;
}

Qor_ChannelSetting& Qor_ChannelSetting::setAffectedBeam(uint32_t beam, bool affected) {
    if (affected)
        _beams.insert(beam);
    else
        _beams.erase(beam);
    return *this;
}

// Overwrites beams 0 to 15 and keeps higher ones. Mask 0x0005 sets beams 0 and 2 and clears 1 and
// 3 to 15, while a beam 20 set earlier stays.
Qor_ChannelSetting& Qor_ChannelSetting::setAffectedBeam(uint16_t mask) {
    for (uint32_t beam = 0; beam < 16; ++beam) setAffectedBeam(beam, (mask >> beam) & 1);
    return *this;
}

// Beams from 16 up have no bit and are left out, so the stored forms built from this mask do not
// carry them. The limit also keeps the shift within the width of the type.
uint16_t Qor_ChannelSetting::getAffectedBeams_16() const {
    uint16_t mask = 0;
    for (uint32_t beam : _beams)
        if (beam < 16) mask = static_cast<uint16_t>(mask | (1u << beam));
    return mask;
}

// fromXmlNode() and fromCsaV3Data() restore the white-channel flag but not the id, so the id has
// to be derived after them. For types other than red, green and blue, the id is kept as it was
// set.
void Qor_ChannelSetting::buildExtraChannelId() {
    if (_channelType == fyxChannelType_RED || _channelType == fyxChannelType_GREEN ||
        _channelType == fyxChannelType_BLUE)
        _extraChannelId = _deviceWithWhiteChannel ? 1 : 0;
}

// Compares the whole beam set, including beams above 15, so two settings can differ although their
// 16-bit masks are equal. The casts make the names compare as plain wide strings.
bool Qor_ChannelSetting::operator==(const Qor_ChannelSetting& other) const {
    return _channelType == other._channelType && _fadeFlag == other._fadeFlag &&
           _dimmerFlag == other._dimmerFlag && _temperatureFlag == other._temperatureFlag &&
           _deviceWithWhiteChannel == other._deviceWithWhiteChannel &&
           _fixtureId == other._fixtureId && _beams == other._beams &&
           _extraChannelId == other._extraChannelId && _fineFlag == other._fineFlag &&
           _colorMin == other._colorMin && _colorMax == other._colorMax &&
           static_cast<const std::wstring&>(_name) == static_cast<const std::wstring&>(other._name);
}

// Takes an int so that raw numbers can be asked about: a negative type or one above 42 gives a
// default-constructed string instead of reading outside the table.
Qor_WString Qor_ChannelSetting::getNameOfFyxChannelType(int type) {
    if (type < 0 || type > 42) return Qor_WString();
    return Qor_WString(kChannelTypeNames[type]);
}

// From the low end: flags in bits 0 to 7, type in 8 to 15, extra channel id in 16 to 31, fixture
// in 32 to 47 and the beam mask in 48 to 63. With fade and dimmer on, extra id 0, fixture 2 and
// beam 0, the upper half is 0x00010002 and the lowest byte 0xC0.
uint64_t Qor_ChannelSetting::toSsaV2Data() const {
    const uint64_t flags =
        (_fadeFlag ? 0x80u : 0u) | (_dimmerFlag ? 0x40u : 0u) | (_fineFlag ? 0x20u : 0u);
    // Each part is widened before its shift; a 16-bit value would otherwise be promoted to int,
    // where shifting by 32 or 48 is undefined.
    return flags | uint64_t(uint8_t(_channelType)) << 8 | uint64_t(_extraChannelId) << 16 |
           uint64_t(_fixtureId) << 32 | uint64_t(getAffectedBeams_16()) << 48;
}

// Dimmer is the top bit here and fade the next, the reverse of the SSA word and the old field. Of
// the fixture id only the lowest bit fits, and of the extra channel id the low four. Dimmer and
// fade on, fixture 3 and extra id 1 give 0xE1 in byte 0.
Qor_ChannelSetting::CsaV3ChannelField Qor_ChannelSetting::toCsaV3Data() const {
    CsaV3ChannelField field;
    field.bytes[0] = static_cast<uint8_t>((_dimmerFlag ? 0x80 : 0) | (_fadeFlag ? 0x40 : 0) |
                                          ((_fixtureId & 1) ? 0x20 : 0) | (_fineFlag ? 0x10 : 0) |
                                          (_extraChannelId & 0x0F));
    field.bytes[1] = static_cast<uint8_t>(_channelType);
    return field;
}

// Rebuilds the fixture id from its parity, so channels must be read in stored order with one
// counter shared by them all. Name, beams, colours, temperature flag and extra channel id are not
// in the field and stay unchanged.
void Qor_ChannelSetting::fromCsaV3Data(const CsaV3ChannelField& field, uint16_t& fixtureCounter) {
    const uint8_t flags = field.bytes[0];
    _dimmerFlag = flags & 0x80;
    _fadeFlag = flags & 0x40;
    _fineFlag = flags & 0x10;
    // A changed parity means the next fixture: starting from 0, parities 0, 0, 1, 1, 0 give
    // fixtures 0, 0, 1, 1, 2. This matches the written ids only when they rise by at most one from
    // channel to channel; 0 followed by 2 has equal parity and reads as the same fixture.
    if (((flags >> 5) & 1) != (fixtureCounter & 1)) ++fixtureCounter;
    _fixtureId = fixtureCounter;
    _channelType = static_cast<fyxChannelType>(field.bytes[1]);
    // For a colour channel, a low nibble of 1 is the extra id that buildExtraChannelId() gives a
    // device with a white channel. Other types keep their flag, since their nibble says nothing
    // about it.
    if (_channelType >= fyxChannelType_RED && _channelType <= fyxChannelType_BLUE)
        _deviceWithWhiteChannel = (flags & 0x0F) == 1;
}

// Has bits for the red, green and blue types only; another type leaves those three clear and
// cannot be recovered. ChannelSettingRed gives 0xE0.
uint8_t Qor_ChannelSetting::toOldBitField() const {
    return static_cast<uint8_t>((_fadeFlag ? 0x80 : 0) | (_dimmerFlag ? 0x40 : 0) |
                                (_channelType == fyxChannelType_RED ? 0x20 : 0) |
                                (_channelType == fyxChannelType_GREEN ? 0x10 : 0) |
                                (_channelType == fyxChannelType_BLUE ? 0x08 : 0) |
                                (_temperatureFlag ? 0x04 : 0));
}

// If several colour bits are set, red wins over green and green over blue. With none set the
// current type stays, so the caller's earlier value decides.
void Qor_ChannelSetting::fromOldBitField(uint8_t bits) {
    if (bits & 0x20)
        _channelType = fyxChannelType_RED;
    else if (bits & 0x10)
        _channelType = fyxChannelType_GREEN;
    else if (bits & 0x08)
        _channelType = fyxChannelType_BLUE;
    _dimmerFlag = bits & 0x40;
    _fadeFlag = bits & 0x80;
    _temperatureFlag = bits & 0x04;
}

// Built on the first call and shared from then on, so the reference stays valid for callers that
// keep it.
const Qor_ChannelSetting::XmlNodeSpec& Qor_ChannelSetting::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

// The temperature flag, fine flag and extra channel id are not written. The new element is
// returned unattached, for the caller to place in its tree.
xmlNode* Qor_ChannelSetting::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = Qor_ShowXml::newNode(spec.getXmlNodeName());
    if (!node) return nullptr;
    Qor_ShowXml::setProp(node, spec.getXmlProp(0), std::to_string(int(_channelType)));
    Qor_ShowXml::addBoolChild(node, spec.getXmlChildNodeName(0), _deviceWithWhiteChannel);
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(1), _fixtureId);
    Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(2), getAffectedBeams_16());
    // The colour range is written for this type only, so for other types it is lost on saving.
    if (_channelType == fyxChannelType_WHITE_EXTRA_COLOR) {
        Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(3), _colorMax);
        Qor_ShowXml::addNumberChild(node, spec.getXmlChildNodeName(4), _colorMin);
    }
    Qor_ShowXml::addChild(node, spec.getXmlChildNodeName(5), _name.toUtf8String());
    Qor_ShowXml::addBoolChild(node, spec.getXmlChildNodeName(6), _dimmerFlag);
    Qor_ShowXml::addBoolChild(node, spec.getXmlChildNodeName(7), _fadeFlag);
    return node;
}

// Meant for a fresh object: apart from the type, a member whose child is missing keeps its present
// value instead of going back to a default.
bool Qor_ChannelSetting::fromXmlNode(const xmlNode* node) {
    const XmlNodeSpec& spec = getNodeSpec();
    std::string type;
    // A missing type reads as UNDEF rather than failing the whole show.
    _channelType = Qor_ShowXml::prop(node, spec.getXmlProp(0), type)
                       ? static_cast<fyxChannelType>(Qor_ShowXml::toInt(type))
                       : fyxChannelType_UNDEF;
    // Children are matched by name, so their order is free, unknown ones are skipped and a
    // repeated one overrides the earlier.
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (!Qor_ShowXml::isElement(child)) continue;
        const std::string text = Qor_ShowXml::content(child);
        if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(6))) {
            _dimmerFlag = Qor_ShowXml::isTrue(text);
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(7))) {
            _fadeFlag = Qor_ShowXml::isTrue(text);
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(0))) {
            _deviceWithWhiteChannel = Qor_ShowXml::isTrue(text);
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(1))) {
            // Narrowed to 16 bits: 65537 is stored as 1.
            _fixtureId = static_cast<uint16_t>(Qor_ShowXml::toInt(text));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(2))) {
            setAffectedBeam(static_cast<uint16_t>(Qor_ShowXml::toInt(text)));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(3))) {
            // Going through the setter applies the colour replacement to loaded shows as well. The
            // range is accepted for any type, although it is written for one only.
            setColorMax(static_cast<uint32_t>(Qor_ShowXml::toInt(text)));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(4))) {
            setColorMin(static_cast<uint32_t>(Qor_ShowXml::toInt(text)));
        } else if (Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(5))) {
            _name.fromUtf8String(text);
        }
    }
    return true;
}
