/*
 * Packs a time of day, or an offset from sunrise or sunset, into one code: minutes in the value
 * bits, plus a sun bit that picks the mode. A fixed hour is stored as minutes since midnight; an
 * offset is stored around a twelve-hour midpoint, so that negative offsets need no sign. The
 * setters build the code, while extractCodedHour and toString ask getSunHourMode for the mode and
 * then measure offsets from SunReference. The XML methods carry the whole code, mode included.
 */
#include "ObjectModel/Qor_CodedHour.h"

#include <libxml/tree.h>

#include <cstdlib>

#include "ObjectModel/Qor_CodedXml.h"
#include "ObjectModel/Qor_XmlHelper.h"

namespace {

const char* sunHourModeText(int mode) {
    switch (mode) {
        case Qor_CodedHour::SunriseRelative:
            return "sunrise";
        case Qor_CodedHour::SunsetRelative:
            return "sunset";
        default:
            return "none";
    }
}

}  // namespace

Qor_CodedHour::Qor_CodedHour() : Qor_Object("Qor_CodedHour") {}

Qor_CodedHour::Qor_CodedHour(unsigned short code) : Qor_Object("Qor_CodedHour"), _code(code) {}

Qor_CodedHour::Qor_CodedHour(unsigned int hours, unsigned int minutes)
    : Qor_Object("Qor_CodedHour") {
    set(hours, minutes);
}

// Qor_Object is a virtual base, so this constructor has to initialise it itself; the initialisers
// in the other bases do not run for it.
Qor_CodedHour::Qor_CodedHour(const Qor_CodedHour& other)
    : Qor_Object(other), Qor_ApiObject(other), Qor_XmlTools(other), _code(other._code) {}

Qor_CodedHour& Qor_CodedHour::operator=(const Qor_CodedHour& other) {
    _code = other._code;
    return *this;
}

Qor_CodedHour& Qor_CodedHour::operator=(unsigned short code) {
    _code = code;
    return *this;
}

Qor_CodedHour::~Qor_CodedHour() = default;

void Qor_CodedHour::set(unsigned int hours, unsigned int minutes) {
    // Hours and minutes are taken as given: 8:30 becomes 510, and so does 7 hours 90 minutes.
    _code = static_cast<unsigned short>(hours * 60u + minutes);
}

void Qor_CodedHour::pSetAfter(unsigned int hours, unsigned int minutes, unsigned short sunBit) {
    _code = static_cast<unsigned short>(((hours + 12u) * 60u + minutes) | sunBit);
}

void Qor_CodedHour::pSetBefore(unsigned int hours, unsigned int minutes, unsigned short sunBit) {
    // One hour thirty before gives (12 - 1) * 60 - 30 = 630. The offset must not exceed twelve
    // hours, or the unsigned difference wraps around.
    _code = static_cast<unsigned short>(((12u - hours) * 60u - minutes) | sunBit);
}

void Qor_CodedHour::pSetOffset(int minutes, unsigned short sunBit) {
    const unsigned int magnitude = static_cast<unsigned int>(std::abs(minutes));
    // Zero could take either branch, as both store 720. For +90 the magnitude splits into 1 and
    // 30, stored as 810.
    if (minutes <= 0)
        pSetBefore(magnitude / 60u, magnitude % 60u, sunBit);
    else
        pSetAfter(magnitude / 60u, magnitude % 60u, sunBit);
}

void Qor_CodedHour::setAfterSunrise(unsigned int hours, unsigned int minutes) {
    pSetAfter(hours, minutes, SunriseBit);
}

void Qor_CodedHour::setBeforeSunrise(unsigned int hours, unsigned int minutes) {
    pSetBefore(hours, minutes, SunriseBit);
}

void Qor_CodedHour::setAfterSunset(unsigned int hours, unsigned int minutes) {
    pSetAfter(hours, minutes, SunsetBit);
}

void Qor_CodedHour::setBeforeSunset(unsigned int hours, unsigned int minutes) {
    pSetBefore(hours, minutes, SunsetBit);
}

void Qor_CodedHour::setOffsetSunrise(int minutes) { pSetOffset(minutes, SunriseBit); }

void Qor_CodedHour::setOffsetSunset(int minutes) { pSetOffset(minutes, SunsetBit); }

void Qor_CodedHour::setSunHourMode(SunHourMode mode) {
    // Replaces the mode bits and keeps the value, which is not converted: 480, a fixed 8:00, is
    // read as the offset 480 - SunReference once a sun mode is set.
    unsigned short code = _code & static_cast<unsigned short>(~SunBits);
    if (mode == SunriseRelative)
        code |= SunriseBit;
    else if (mode == SunsetRelative)
        code |= SunsetBit;
    _code = code;
}

Qor_CodedHour::SunHourMode Qor_CodedHour::getSunHourMode() const {
    const unsigned short bits = _code & SunBits;
    if (bits == SunriseBit) return SunriseRelative;
    if (bits == SunsetBit) return SunsetRelative;
    // Reached when the bits match neither sun mode exactly.
    return FixedHour;
}

void Qor_CodedHour::extractCodedHour(SunHourMode& mode, int& hours, int& minutes) const {
    mode = getSunHourMode();
    const int value = _code & ValueMask;
    if (mode == FixedHour) {
        hours = value / 60;
        minutes = value % 60;
        return;
    }
    // Integer division truncates toward zero, so both parts carry the sign.
    const int offset = value - SunReference;
    // An offset of -90 comes out as -1 and -30, and one of -30 as 0 and -30, so a caller must look
    // at both parts for the sign.
    hours = offset / 60;
    minutes = offset % 60;
}

// Works on the raw code, so with a sun mode 30 moves the offset half an hour later: 90 minutes
// before becomes 60 before.
Qor_CodedHour& Qor_CodedHour::operator+=(unsigned short value) {
    _code = static_cast<unsigned short>(_code + value);
    return *this;
}

Qor_CodedHour& Qor_CodedHour::operator-=(unsigned short value) {
    _code = static_cast<unsigned short>(_code - value);
    return *this;
}

std::string Qor_CodedHour::toString() const {
    std::string text;
    unsigned int value = _code;
    const SunHourMode mode = getSunHourMode();
    if (mode != FixedHour) {
        text = mode == SunriseRelative ? "Sunrise" : "Sunset";
        value = _code & ValueMask;
        // The sign goes into the text and the value becomes a magnitude; an offset of zero takes
        // the other branch and prints as "Sunrise + 0:0".
        if (value < static_cast<unsigned int>(SunReference)) {
            text += " - ";
            value = SunReference - value;
        } else {
            text += " + ";
            value -= SunReference;
        }
    }
    // Minutes are not padded: 8:05 prints as "8:5".
    return text + std::to_string(value / 60u) + ":" + std::to_string(value % 60u);
}

xmlNode* Qor_CodedHour::toXmlNode() const {
    xmlNode* node = Qor_CodedXml::newCodedNode(getNodeSpec().getXmlNodeName(), _code);
    if (node)
        xmlNewProp(node, Qor_XmlHelper::XML2CAST("sunHourMode"),
                   Qor_XmlHelper::XML2CAST(sunHourModeText(getSunHourMode())));
    return node;
}

bool Qor_CodedHour::fromXmlNode(const xmlNode* node) {
    // The code carries its own mode bits; the sunHourMode attribute is only a reading aid.
    return Qor_CodedXml::readCode(node, _code);
}

const Qor_CodedHour::XmlNodeSpec& Qor_CodedHour::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

const char* Qor_CodedHour::XmlNodeSpec::getXmlProp(int index) const {
    // Index 1 is this class's own attribute; the base answers for the other indexes.
    return index == 1 ? "sunHourMode" : Qor_CodedNodeSpec::getXmlProp(index);
}

const char* Qor_CodedHour::XmlNodeSpec::getXmlPropValue(int index, int value) const {
    // Here value is a SunHourMode, given the same words toXmlNode writes; other indexes have no
    // text for their values, hence null.
    return index == 1 ? sunHourModeText(value) : nullptr;
}
