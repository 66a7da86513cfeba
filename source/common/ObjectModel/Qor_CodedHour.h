#pragma once

#include <string>

#include "ObjectModel/Qor_CodedXml.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_ApiObject.h"

// A time of day as show files carry it. Bits 0-10 hold minutes since midnight,
// or, with bit 11 (sunrise) or bit 12 (sunset) set, 720 + a signed offset in
// minutes. The device resolves sunrise and sunset; the library never does.
class Qor_CodedHour : public Qor_ApiObject, public Qor_XmlTools {
public:
    enum SunHourMode : int { FixedHour = 0, SunriseRelative = 1, SunsetRelative = 2 };

    static constexpr unsigned short SunriseBit = 0x0800;
    static constexpr unsigned short SunsetBit = 0x1000;
    static constexpr unsigned short SunBits = SunriseBit | SunsetBit;
    static constexpr unsigned short ValueMask = 0xE7FF;
    static constexpr int SunReference = 720;

    // Adds attribute 1, "sunHourMode", whose values name the modes.
    class XmlNodeSpec : public Qor_CodedNodeSpec {
    public:
        XmlNodeSpec() : Qor_CodedNodeSpec("hour") {}
        const char* getXmlProp(int index) const override;
        using Qor_CodedNodeSpec::getXmlPropValue;
        const char* getXmlPropValue(int index, int value) const override;
    };

    Qor_CodedHour();
    explicit Qor_CodedHour(unsigned short code);
    Qor_CodedHour(unsigned int hours, unsigned int minutes);
    Qor_CodedHour(const Qor_CodedHour& other);
    Qor_CodedHour& operator=(const Qor_CodedHour& other);
    Qor_CodedHour& operator=(unsigned short code);
    ~Qor_CodedHour() override;

    // No range checks: callers keep offsets within 12 hours and times within a day.
    void set(unsigned int hours, unsigned int minutes);
    void setAfterSunrise(unsigned int hours, unsigned int minutes);
    void setBeforeSunrise(unsigned int hours, unsigned int minutes);
    void setAfterSunset(unsigned int hours, unsigned int minutes);
    void setBeforeSunset(unsigned int hours, unsigned int minutes);
    void setOffsetSunrise(int minutes);
    void setOffsetSunset(int minutes);

    // Replaces the sun bits and keeps the value bits.
    void setSunHourMode(SunHourMode mode);
    SunHourMode getSunHourMode() const;
    bool isSunRelatedHour() const { return (_code & SunBits) != 0; }
    // Before sunrise or sunset, hours and minutes both come out negative.
    void extractCodedHour(SunHourMode& mode, int& hours, int& minutes) const;

    unsigned short operator&(unsigned short mask) const { return _code & mask; }
    // Keeps "hour & 0x07FF" unambiguous against the built-in & on the conversion.
    unsigned short operator&(int mask) const { return static_cast<unsigned short>(_code & mask); }
    operator unsigned short() const { return _code; }
    Qor_CodedHour& operator+=(unsigned short value);
    Qor_CodedHour& operator-=(unsigned short value);

    std::string toString() const;

    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    static const XmlNodeSpec& getNodeSpec();

private:
    void pSetAfter(unsigned int hours, unsigned int minutes, unsigned short sunBit);
    void pSetBefore(unsigned int hours, unsigned int minutes, unsigned short sunBit);
    void pSetOffset(int minutes, unsigned short sunBit);

    unsigned short _code = 0;
};
