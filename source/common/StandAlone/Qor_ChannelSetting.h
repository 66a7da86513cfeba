/*
 * Declares the value object for one show channel, with chainable setters, inline getters and a
 * pair of conversions for most stored forms. Setters store their argument without looking at
 * related members: changing the type or the white-channel flag does not update the extra channel
 * id until buildExtraChannelId() is called. The CSA reader also needs a fixture counter that the
 * caller carries from one channel to the next.
 */
#pragma once

#include <cstdint>
#include <set>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_WString.h"
#include "StandAlone/fyxChannelType.h"

// What one show channel is: its fixture-channel kind, flags, fixture, beams and colour range.
class Qor_ChannelSetting : public Qor_ApiObject, public Qor_XmlTools {
public:
    // The two-byte channel field of CSA layout 3, byte 0 first.
    struct CsaV3ChannelField {
        CsaV3ChannelField() : bytes{0, 0} {}
        uint8_t bytes[2];
    };

    // Names the XML element, its one attribute and its children by index, so that writer and
    // reader share the same spelling.
    class XmlNodeSpec : public Qor_XmlShowSpecification::XmlNode {
    public:
        const char* getXmlNodeName() const override { return "channel"; }
        const char* getXmlProp(int index) const override;
        const char* getXmlPropValue(int) const override { return nullptr; }
        const char* getXmlPropValue(int, int) const override { return nullptr; }
        const char* getXmlChildNodeName(int index) const override;
    };

    static const Qor_ChannelSetting ChannelSettingRed;
    static const Qor_ChannelSetting ChannelSettingGreen;
    static const Qor_ChannelSetting ChannelSettingBlue;

    Qor_ChannelSetting();
    Qor_ChannelSetting(fyxChannelType type, bool fade, bool dimmer, bool temperature,
                       bool deviceWithWhiteChannel, uint16_t fixtureId, uint16_t beamMask,
                       uint16_t extraChannelId, bool fine, uint32_t colorMin, uint32_t colorMax,
                       const Qor_WString& name);
    Qor_ChannelSetting(const Qor_ChannelSetting& other);
    Qor_ChannelSetting& operator=(const Qor_ChannelSetting& other);
    ~Qor_ChannelSetting() override;

    // Setters return the object itself, so calls can be chained.
    Qor_ChannelSetting& setChannelType(fyxChannelType type);
    fyxChannelType getChannelType() const { return _channelType; }
    Qor_ChannelSetting& setFadeFlag(bool value);
    bool hasFadeFlag() const { return _fadeFlag; }
    Qor_ChannelSetting& setDimmerFlag(bool value);
    bool hasDimmerFlag() const { return _dimmerFlag; }
    Qor_ChannelSetting& setTemperatureFlag(bool value);
    bool hasTemperatureFlag() const { return _temperatureFlag; }
    Qor_ChannelSetting& setDeviceWithWhiteChannel(bool value);
    bool isDeviceWithWhiteChannel() const { return _deviceWithWhiteChannel; }
    Qor_ChannelSetting& setFixtureId(uint16_t id);
    uint16_t getFixtureId() const { return _fixtureId; }
    Qor_ChannelSetting& setExtraChannelID(uint16_t id);
    uint16_t getExtraChannelID() const { return _extraChannelId; }
    Qor_ChannelSetting& setFineFlag(bool value);
    bool hasFineFlag() const { return _fineFlag; }
    Qor_ChannelSetting& setName(const Qor_WString& name);
    Qor_WString getName() const { return _name; }
    Qor_ChannelSetting& setColorMin(uint32_t color);
    uint32_t getColorMin() const { return _colorMin; }
    Qor_ChannelSetting& setColorMax(uint32_t color);
    uint32_t getColorMax() const { return _colorMax; }

    // Changes its argument in place; setColorMin() and setColorMax() run it on the stored member.
    static void checkFYXColor(uint32_t& color);

    // Takes a beam number and accepts numbers above 15; the overload below takes a bit mask
    // instead, so the argument count alone decides the meaning of the first value.
    Qor_ChannelSetting& setAffectedBeam(uint32_t beam, bool affected);
    Qor_ChannelSetting& setAffectedBeam(uint16_t mask);
    bool isAffectedBeam(uint32_t beam) const { return _beams.count(beam) != 0; }
    uint16_t getAffectedBeams_16() const;

    void buildExtraChannelId();

    bool operator==(const Qor_ChannelSetting& other) const;
    bool operator!=(const Qor_ChannelSetting& other) const { return !(*this == other); }

    static bool performStaticTest() { return true; }
    static Qor_WString getNameOfFyxChannelType(int type);

    uint64_t toSsaV2Data() const;
    CsaV3ChannelField toCsaV3Data() const;
    // Advances fixtureCounter by at most one per call; start it at the id of the first fixture, or
    // at 0.
    void fromCsaV3Data(const CsaV3ChannelField& field, uint16_t& fixtureCounter);
    uint8_t toOldBitField() const;
    void fromOldBitField(uint8_t bits);

    static const XmlNodeSpec& getNodeSpec();
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

private:
    fyxChannelType _channelType = fyxChannelType_UNDEF;
    bool _fadeFlag = false;
    bool _dimmerFlag = false;
    bool _temperatureFlag = false;
    bool _deviceWithWhiteChannel = false;
    uint16_t _fixtureId = 0;
    // For red, green and blue, buildExtraChannelId() overwrites this with 1 or 0.
    uint16_t _extraChannelId = 0;
    bool _fineFlag = false;
    // Saved to XML only for the white and extra colour type, as is _colorMax.
    uint32_t _colorMin = 0;
    uint32_t _colorMax = 0;
    Qor_WString _name;
    // A default-constructed channel affects beam 0. Being a set, it can also hold beams that the
    // 16-bit mask cannot express.
    std::set<uint32_t> _beams{0};
};
