/*
 * Checks how the text attributes of channels and presets become typed values. The text forms are
 * tried first on their own through FYXValue; channels are then built from short XML snippets and
 * presets directly from an AttributeMap. Colour conversion is compared with Python's colorsys, so
 * that the expected numbers do not come from the code under test. The last test fixes the rule
 * that preset wrappers are equal by identity.
 */
#include "Tarnwick/FYXChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "Tarnwick/PresetEquatable.h"
#include "TarnwickTestSupport.h"

using namespace Tarnwick;

namespace {

// Builds a channel with address 3 from the root element of the snippet. The document is local and
// is destroyed on return, so the channel must have copied what it needs by then: a node handle
// kept inside it would dangle.
FYXChannel channelOf(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str()));
    return FYXChannel(document.document_element(), 3);
}

}  // namespace

TEST(FYXValue, Forms) {
    struct IntegerCase {
        const char* text;
        std::optional<int64_t> value;
    } integers[] = {{"42", 42},
                    {"+7", 7},
                    {"-12", -12},
                    {" 5", std::nullopt},
                    {"5 ", std::nullopt},
                    {"", std::nullopt},
                    {"+", std::nullopt},
                    {"+-1", std::nullopt},
                    {"1.0", std::nullopt},
                    {"9223372036854775807", INT64_MAX},
                    {"9223372036854775808", std::nullopt}};
    // An optional single sign followed by digits is accepted. A space on either side, a fraction
    // or a sign alone gives nullopt, and so does one past INT64_MAX, which is neither wrapped nor
    // clamped.
    for (const auto& c : integers) EXPECT_EQ(FYXValue::integer(c.text), c.value) << c.text;

    EXPECT_TRUE(FYXValue::flag("1"));
    for (const char* no : {"true", "01", " 1", "2", ""}) EXPECT_FALSE(FYXValue::flag(no)) << no;

    // This form is looser than flag. Leading spaces, a sign and leading zeros do not settle the
    // answer; what follows them does. "  +007" comes down to 7 and is true, while "  000" and "-0"
    // have nothing left and are false.
    for (const char* yes : {"true", "Yes", "2", "  +007", "-1", "t"}) {
        EXPECT_TRUE(FYXValue::booleanText(yes)) << yes;
    }
    for (const char* no : {"0", "false", "", "  000", "no", "-0"}) {
        EXPECT_FALSE(FYXValue::booleanText(no)) << no;
    }

    EXPECT_EQ(FYXValue::real("1.5"), 1.5);
    EXPECT_EQ(FYXValue::real("-2e1"), -20.0);
    // The whole text has to be a number: "1.5cm" is refused instead of being cut to 1.5.
    for (const char* bad : {" 1.5", "1.5cm", "", "abc"}) EXPECT_FALSE(FYXValue::real(bad)) << bad;
}

TEST(FYXChannel, TypeNameAndAttributes) {
    struct Case {
        const char* attribute;
        FYXChannelType::Ref expected;
    } cases[] = {
        {"", FYXChannelType::FYX_CH_UNDEF()},
        {"FYXCHANNELTYPE=\"25\"", FYXChannelType::FYX_CH_RED()},
        {"FYXCHANNELTYPE=\"99\"", FYXChannelType::FYX_CH_DIMMER()},
        {"FYXCHANNELTYPE=\"38\"", FYXChannelType::FYX_CH_DIMMER()},
        {"FYXCHANNELTYPE=\"red\"", FYXChannelType::FYX_CH_UNDEF()},
    };
    // Text that is no number leaves the type undefined, as a missing attribute does. A number
    // without a type of its own, such as 38 or 99, becomes a dimmer instead.
    for (const auto& c : cases) {
        auto channel = channelOf(std::string("<FYXCHANNEL ") + c.attribute + "/>");
        EXPECT_EQ(channel.getType(), c.expected) << c.attribute;
    }
    auto channel = channelOf(
        "<FYXCHANNEL FYXCHANNELNAME=\"Pan\" FYXCHANNELTYPEINDEX=\"4\" FYXCHANNELCOLORMIN=\"0\" "
        "FYXCHANNELMSB=\"1\" FYXCHANNELLSB=\"true\"><FYXBEAMS><B FYXBEAMINDEX=\"2\"/><B/>"
        "<B FYXBEAMINDEX=\"x\"/></FYXBEAMS></FYXCHANNEL>");
    EXPECT_EQ(channel.getName(), "Pan");
    EXPECT_EQ(channel.getAddress(), 3);
    EXPECT_EQ(channel.getAttribute("FYXCHANNELTYPEINDEX"), "4");
    EXPECT_EQ(channel.getAttribute("FYXCHANNELCOLORMIN"), "0");
    EXPECT_EQ(channel.getAttribute("MISSING"), "");
    // MSB is written as "1" and LSB as "true", and just the first counts: these two attributes
    // follow the strict flag form, not booleanText.
    EXPECT_TRUE(channel.getIsMSB());
    EXPECT_FALSE(channel.getIsLSB());
    // Three beam elements give two entries. The one without an index and the one with "x" leave a
    // single 0 between them.
    EXPECT_EQ(channel.getListBeam(), (std::vector<int64_t>{2, 0}));
}

TEST(FYXChannel, ColourMaximumDecidesWhetherTheChannelIsAllowed) {
    struct Case {
        const char* attribute;
        bool allowed;
    } cases[] = {
        {"", true},
        {"FYXCHANNELCOLORMAX=\"\"", true},
        {"FYXCHANNELCOLORMAX=\"16777215\"", true},
        {"FYXCHANNELCOLORMAX=\"15132390\"", true},  // 230, 230, 230
        {"FYXCHANNELCOLORMAX=\"15132389\"", false},
        {"FYXCHANNELCOLORMAX=\"12910591\"", false},  // one component 196
        {"FYXCHANNELCOLORMAX=\"16766607\"", false},
        {"FYXCHANNELCOLORMAX=\"white\"", false},
    };
    // Each of the three colour parts must reach 230. 15132390 is 230 in all three; one less makes
    // the low part 229 and the channel is refused. An empty maximum sets no restriction, but a
    // text that does not read, such as "white", refuses the channel.
    for (const auto& c : cases) {
        EXPECT_EQ(channelOf(std::string("<FYXCHANNEL ") + c.attribute + "/>").getAllowChannel(),
                  c.allowed)
            << c.attribute;
    }
}

TEST(FYXChannel, PresetsResolveValuesInFileOrder) {
    auto channel = channelOf(
        "<FYXCHANNEL><FYXPRESETS>"
        "<P FYXPRESETDMXSTART=\"0\" FYXPRESETDMXEND=\"127\" FYXPRESETNAME=\"low\"/>"
        "<P FYXPRESETDMXSTART=\"100\" FYXPRESETDMXEND=\"255\" FYXPRESETCOLOR=\"255\"/>"
        "</FYXPRESETS></FYXCHANNEL>");
    ASSERT_EQ(channel.getPresets().size(), 2u);
    // 110 lies in both ranges, 0-127 and 100-255, and the preset that comes first in the file
    // wins. The end value belongs to the range, so 127 still gives the first preset; 300 is in
    // neither and gives null.
    EXPECT_EQ(channel.getFYXPresetForValue(110), channel.getPresets()[0]);
    EXPECT_EQ(channel.getFYXPresetForValue(127), channel.getPresets()[0]);
    EXPECT_EQ(channel.getFYXPresetForValue(200), channel.getPresets()[1]);
    EXPECT_EQ(channel.getFYXPresetForValue(300), nullptr);
    ASSERT_EQ(channel.getPresetsWithValidColors().size(), 1u);
    EXPECT_EQ(channel.getPresetsWithValidColors()[0], channel.getPresets()[1]);
}

TEST(FYXPreset, AttributesRead) {
    FYXPreset empty(AttributeMap{});
    EXPECT_EQ(empty.getType(), FYXPresetType::FYX_PR_UNDEF());
    EXPECT_EQ(empty.getDMXStart(), 0);
    EXPECT_EQ(empty.getDMXRange(), 0);
    EXPECT_EQ(empty.getDmxDefaultValue(), 0);
    EXPECT_FALSE(empty.isColorPreset());

    FYXPreset preset(AttributeMap{{"FYXPRESETTYPE", "31"},
                                  {"FYXPRESETDMXSTART", "10"},
                                  {"FYXPRESETDMXEND", "40"},
                                  {"FYXPRESETDMXDEFAULT", "12"},
                                  {"FYXPRESETSELFROTARY", "yes"},
                                  {"FYXPRESETEFFECTTYPE", "1"},
                                  {"FYXPRESETPARAMMIN", "x"},
                                  {"FYXPRESETPARAMMAX", "20"},
                                  {"FYXPRESETRANDOM", "1"},
                                  {"FYXPRESETICON", "dots"},
                                  {"FYXPRESETCOLOR", "blue"}});
    EXPECT_EQ(preset.getType(), FYXPresetType::FYX_PR_PRISM());
    // The range is end minus start, 40 - 10 = 30, not the 31 levels it covers.
    EXPECT_EQ(preset.getDMXRange(), 30);
    EXPECT_EQ(preset.getDmxDefaultValue(), 12);
    // "yes" does not pass here, although booleanText would take it; the "1" given for the effect
    // type and for random does.
    EXPECT_FALSE(preset.getSelfRotary());
    EXPECT_TRUE(preset.getEffectType());
    EXPECT_EQ(preset.getParamMin(), 0);
    EXPECT_EQ(preset.getParamMax(), 20);
    EXPECT_TRUE(preset.getRandom());
    EXPECT_EQ(preset.getIconName(), "dots");
    EXPECT_TRUE(preset.isColorPreset());  // a colour that does not read stays transparent
    EXPECT_EQ(preset.getDefaultPresetColor(), Color{});

    struct Prism {
        const char* raw;
        FYXPrismType expected;
    } prisms[] = {{"13", FYXPrismType::PRISM_8F},
                  {"2", FYXPrismType::PRISM_3F},
                  {"14", FYXPrismType::NO_PRISM},
                  {"-1", FYXPrismType::NO_PRISM},
                  {"x", FYXPrismType::NO_PRISM}};
    // Numbers that match no prism kind, here 14 and -1, end as NO_PRISM just like unreadable text,
    // so a bad attribute cannot produce an enum value outside the known ones.
    for (const auto& p : prisms) {
        EXPECT_EQ(FYXPreset(AttributeMap{{"FYXPRESETPRISMTYPE", p.raw}}).getPrismType(), p.expected)
            << p.raw;
    }

    // Red sits in the lowest byte: 255 is pure red and 16711680, 255 shifted up by 16 bits, is
    // pure blue. Alpha is 1 for a colour that reads.
    FYXPreset red(AttributeMap{{"FYXPRESETCOLOR", "255"}});
    EXPECT_EQ(red.getDefaultPresetColor(), (Color{1, 0, 0, 1}));
    FYXPreset blue(AttributeMap{{"FYXPRESETCOLOR", "16711680"}});
    EXPECT_EQ(blue.getDefaultPresetColor(), (Color{0, 0, 1, 1}));
}

TEST(FYXPreset, ColourHsvAgreesWithPythonColorsys) {
    if (!TarnwickTest::haveTool("python3")) GTEST_SKIP() << "python3 not installed";
    // White, black and 8421504 (128 in each part) have three equal parts, where hue is undefined.
    // colorsys returns 0 for hue and saturation there, and the preset has to agree.
    const int64_t colours[] = {255,     16711680, 65280,    16777215, 0,
                               8421504, 3381759,  10066380, 1193046};
    std::ostringstream script;
    // The script stands in single quotes so that the shell passes its line breaks and double
    // quotes on to Python. The comma after the last number is legal in a Python list.
    script << "python3 -c 'import colorsys\nfor n in [";
    for (int64_t n : colours) script << n << ",";
    script << "]:\n r,g,b=(n&255)/255,((n>>8)&255)/255,((n>>16)&255)/255\n"
              " print(\"%.12f %.12f %.12f\" % colorsys.rgb_to_hsv(r,g,b))'";
    std::string output;
    ASSERT_EQ(TarnwickTest::run(script.str(), &output), 0);
    std::istringstream lines(output);
    for (int64_t n : colours) {
        double h, s, v;
        ASSERT_TRUE(lines >> h >> s >> v);
        auto hsv = FYXPreset(AttributeMap{{"FYXPRESETCOLOR", std::to_string(n)}})
                       .getDefaultPresetColorHSV();
        // Python prints twelve decimals, so its rounding stays far below the tolerance of 1e-9.
        EXPECT_NEAR(hsv[0], h, 1e-9) << n;
        EXPECT_NEAR(hsv[1], s, 1e-9) << n;
        EXPECT_NEAR(hsv[2], v, 1e-9) << n;
        EXPECT_EQ(hsv[3], 1.0);
    }
}

TEST(PresetEquatable, EqualOnlyToItself) {
    auto preset = std::make_shared<FYXPreset>(AttributeMap{});
    PresetEquatable a(preset, nullptr, 0), b(preset, nullptr, 0);
    // Both wrappers hold the same preset and the same arguments and still differ. To ask whether
    // two wrappers mean the same preset, compare what getFyxPreset returns.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == a);
    EXPECT_EQ(a.getFyxPreset(), b.getFyxPreset());
}
