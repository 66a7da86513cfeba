#pragma once

#include <cstdint>
#include <string>

// Three-part version; packed as major << 16 | minor << 8 | third.
class Qor_Version {
public:
    Qor_Version() = default;
    Qor_Version(uint8_t major, uint8_t minor, uint8_t third);
    // Bits 24 to 31 are ignored.
    Qor_Version(uint32_t packed);
    Qor_Version(const Qor_Version& other) = default;
    virtual ~Qor_Version() = default;

    Qor_Version& operator=(const Qor_Version& other);

    uint8_t getMajor() const { return _major; }
    uint8_t getMinor() const { return _minor; }
    uint8_t getThird() const { return _third; }

    uint32_t toUint32() const;
    // "1.2.3", "2.3" for 0.2.3, "3" for 0.0.3, "Unknown version" for 0.0.0.
    std::string toString() const;

    bool operator==(const Qor_Version& other) const;
    bool operator!=(const Qor_Version& other) const;
    // Major first, then minor, then third.
    bool operator<(const Qor_Version& other) const;
    bool operator>(const Qor_Version& other) const;
    bool operator<=(const Qor_Version& other) const;
    bool operator>=(const Qor_Version& other) const;

private:
    uint8_t _major = 0;
    uint8_t _minor = 0;
    uint8_t _third = 0;
};
