#include "ObjectModel/Qor_Version.h"

Qor_Version::Qor_Version(uint8_t major, uint8_t minor, uint8_t third)
    : _major(major), _minor(minor), _third(third) {}

Qor_Version::Qor_Version(uint32_t packed)
    : _major(uint8_t(packed >> 16)), _minor(uint8_t(packed >> 8)), _third(uint8_t(packed)) {}

Qor_Version& Qor_Version::operator=(const Qor_Version& other) {
    if (this != &other) {
        _major = other._major;
        _minor = other._minor;
        _third = other._third;
    }
    return *this;
}

uint32_t Qor_Version::toUint32() const {
    return uint32_t(_major) << 16 | uint32_t(_minor) << 8 | uint32_t(_third);
}

std::string Qor_Version::toString() const {
    std::string text;
    if (_major != 0) text += std::to_string(_major) + ".";
    if (_minor != 0 || _major != 0) text += std::to_string(_minor) + ".";
    if (_major != 0 || _minor != 0 || _third != 0) return text + std::to_string(_third);
    return "Unknown version";
}

bool Qor_Version::operator==(const Qor_Version& other) const {
    return toUint32() == other.toUint32();
}
bool Qor_Version::operator!=(const Qor_Version& other) const { return !(*this == other); }
bool Qor_Version::operator<(const Qor_Version& other) const {
    return toUint32() < other.toUint32();
}
bool Qor_Version::operator>(const Qor_Version& other) const { return other < *this; }
bool Qor_Version::operator<=(const Qor_Version& other) const { return !(other < *this); }
bool Qor_Version::operator>=(const Qor_Version& other) const { return !(*this < other); }
