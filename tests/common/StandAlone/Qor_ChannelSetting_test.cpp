/*
 * Checks the settings of one channel against their packed integer, two-byte, old bit field and XML
 * forms. The packed forms are compared with fixed bytes or read from them, while the XML form goes
 * out and back and must give an equal object.
 */
#include "StandAlone/Qor_ChannelSetting.h"

#include <gtest/gtest.h>

#include "common/StandAlone/ShowTestHelpers.h"

namespace {

Qor_ChannelSetting packedExample(uint16_t fixture) {
    Qor_ChannelSetting setting;
    setting.setFadeFlag(true).setDimmerFlag(true).setFineFlag(true);
    setting.setChannelType(fyxChannelType_DIMMER).setExtraChannelID(0x0102).setFixtureId(fixture);
    setting.setAffectedBeam(uint16_t(0x0003));
    return setting;
}

// Splits the 64-bit value by shifting, lowest byte first, so the hex text is the same on hosts of
// either byte order.
std::vector<unsigned char> ssaBytes(const Qor_ChannelSetting& setting) {
    const uint64_t value = setting.toSsaV2Data();
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return bytes;
}

TEST(ChannelSetting, PackedForms) {
    struct Case {
        uint16_t fixture;
        const char* ssa;
        uint8_t v3First;
    } cases[] = {
        {0x0304, "e007020104030300", 0xD2},
        {0x0305, "e007020105030300", 0xF2},  // odd fixture id sets bit 5
    };
    for (const Case& c : cases) {
        // The bytes can be followed in the text: "0201" is the extra id 0x0102, "0403" the fixture
        // id 0x0304 and "0300" the beams 0x0003, each low byte first.
        const Qor_ChannelSetting setting = packedExample(c.fixture);
        EXPECT_EQ(showTestHex(ssaBytes(setting)), c.ssa);
        const auto v3 = setting.toCsaV3Data();
        EXPECT_EQ(v3.bytes[0], c.v3First);
        EXPECT_EQ(v3.bytes[1], 0x07);
        EXPECT_EQ(setting.toOldBitField(), 0xC0);
    }
}

TEST(ChannelSetting, DefaultsAndColours) {
    Qor_ChannelSetting setting;
    EXPECT_EQ(setting.getChannelType(), fyxChannelType_UNDEF);
    EXPECT_EQ(setting.getAffectedBeams_16(), 1);
    // These two colours are not stored as given: the setters exchange them for 0xB2D8FF and
    // 0xFFD8B2.
    setting.setColorMin(0xB2FFFE).setColorMax(0xFEFFB2);
    EXPECT_EQ(setting.getColorMin(), 0xB2D8FFu);
    EXPECT_EQ(setting.getColorMax(), 0xFFD8B2u);
    // A type number outside the known ones gives an empty name, below zero as well as above.
    EXPECT_TRUE(Qor_ChannelSetting::getNameOfFyxChannelType(43).empty());
    EXPECT_TRUE(Qor_ChannelSetting::getNameOfFyxChannelType(-1).empty());
    EXPECT_EQ(Qor_ChannelSetting::getNameOfFyxChannelType(31), L"WHITE/EXTRA_COLOR");
}

// The two-byte form holds only whether the fixture id is odd. The full id comes from a counter
// that moves on when this bit changes, so bits 0, 0, 1, 1, 0 give ids 0, 0, 1, 1, 2. Channels must
// therefore be read in order with one shared counter.
TEST(ChannelSetting, CsaV3FixtureCounterAndOldBitField) {
    const uint8_t fixtureBits[] = {0, 0, 1, 1, 0};
    const uint16_t expected[] = {0, 0, 1, 1, 2};
    uint16_t counter = 0;
    for (size_t i = 0; i < 5; ++i) {
        Qor_ChannelSetting::CsaV3ChannelField field;
        field.bytes[0] = static_cast<uint8_t>(fixtureBits[i] << 5);
        field.bytes[1] = 26;
        Qor_ChannelSetting setting;
        setting.fromCsaV3Data(field, counter);
        EXPECT_EQ(setting.getFixtureId(), expected[i]) << i;
    }
    Qor_ChannelSetting old;
    old.fromOldBitField(0x3C);
    EXPECT_EQ(old.getChannelType(), fyxChannelType_RED);
    EXPECT_TRUE(old.hasTemperatureFlag());
}

TEST(ChannelSetting, XmlKeepsColourRangeAndNonAsciiName) {
    Qor_ChannelSetting setting(fyxChannelType_WHITE_EXTRA_COLOR, true, false, false, true, 9,
                               0x0005, 0, false, 0x102030, 0x405060,
                               Qor_WString(L"Blanc \u00e9\u2603"));
    ShowTestDoc doc(showTestXmlText(setting.toXmlNode()));
    Qor_ChannelSetting back;
    ASSERT_TRUE(back.fromXmlNode(doc.root()));
    EXPECT_EQ(back, setting);

    // A channel without a type reads as UNDEF instead of failing.
    ShowTestDoc untyped("<channel><fixtureId>abc</fixtureId></channel>");
    Qor_ChannelSetting plain;
    // Set first, so that UNDEF below must come from the read. The fixture id "abc" has no digits
    // and reads as 0.
    plain.setChannelType(fyxChannelType_PAN);
    EXPECT_TRUE(plain.fromXmlNode(untyped.root()));
    EXPECT_EQ(plain.getChannelType(), fyxChannelType_UNDEF);
    EXPECT_EQ(plain.getFixtureId(), 0);
}

}  // namespace
