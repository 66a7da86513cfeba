/*
 * Checks the mapping between a list of channel types and the compact letter text that names a
 * fixture type, in both directions, and the attribute texts that channel kinds supply. One
 * function joins codes into a text, another walks a text back into a list or refuses it as a
 * whole, and single codes are looked up on their own. The tests share no state and need no order.
 * The mapping is not one to one, because the single type RGB and the three types red, green and
 * blue have the same text.
 */
#include <gtest/gtest.h>

#include "Writers/FYXChannelKinds.h"
#include "Writers/FixtureTypeString.h"

using namespace Plendra;
using T = CHANNEL_TYPE;

TEST(FixtureTypeString, ChannelListsAndTheirTexts) {
    struct Case {
        std::vector<T> channels;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{
             {{}, ""},
             {{T::RED, T::GREEN, T::BLUE, T::WHITE}, "RGBW"},
             {{T::RED, T::GREEN, T::BLUE, T::COLD_WHITE, T::WARM_WHITE}, "RGBCwWw"},
             {{T::RGB}, "RGB"},
             {{T::MULTI_CHANNEL}, "MC"},
         })
        EXPECT_EQ(fixtureTypeString(c.channels), c.text);
}

TEST(FixtureTypeString, TextsParseByCaseOrderWithTwoLettersFirst) {
    struct Case {
        const char* text;
        std::vector<T> channels;
    };
    // In "WwW" the code Ww is tried before W, so the first two letters give warm white and the
    // last gives white. Taking W first would leave a w, which is no code.
    for (const auto& c : std::vector<Case>{
             {"", {}},
             {"RGB", {T::RED, T::GREEN, T::BLUE}},
             {"RGBD", {T::RED, T::GREEN, T::BLUE, T::DIMMER}},
             {"WwW", {T::WARM_WHITE, T::WHITE}},
             {"CtA", {T::COLOR_TEMPERATURE, T::AMBER}},
             {"MC", {T::MULTI_CHANNEL}},
             {"O", {T::OTHER}},
             {"RGBCwWwACtDO",
              {T::RED, T::GREEN, T::BLUE, T::COLD_WHITE, T::WARM_WHITE, T::AMBER,
               T::COLOR_TEMPERATURE, T::DIMMER, T::OTHER}},
         }) {
        auto parsed = channelTypes(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.channels) << c.text;
    }
    // Every list without RGB comes back as it was written.
    std::vector<T> all;
    // RGB is left out because its text parses as three types, so a list that holds it cannot come
    // back equal.
    for (T t : allFYXChannelTypes())
        if (t != T::RGB) all.push_back(t);
    EXPECT_EQ(channelTypes(fixtureTypeString(all)), all);
}

// "C" and "M" are refused because they only begin two-letter codes, and "RGBx" shows that a valid
// start is not returned as a partial list.
TEST(FixtureTypeString, ATextWithACharacterNoCodeBeginsWithIsRefused) {
    // Each of these stops the walk for good: the parse ends and names nothing.
    for (const char* text : {"x", "RGBx", "r", "C", "RG B", "M", "RGB\n", "\xC3\xA9"})
        EXPECT_FALSE(channelTypes(text)) << text;
    // The length limit is 32767 characters; one more is refused although each letter is a valid
    // code.
    EXPECT_TRUE(channelTypes(std::string(32767, 'R')));
    EXPECT_FALSE(channelTypes(std::string(32768, 'R')));
}

TEST(FixtureTypeString, CodesAreExactAndCaseSensitive) {
    EXPECT_EQ(channelTypeFromCode("RGB"), T::RGB);
    EXPECT_EQ(channelTypeFromCode("Cw"), T::COLD_WHITE);
    for (const char* code : {"r", "rgb", "Rgb", "cw", "CW", "", "RG"})
        EXPECT_FALSE(channelTypeFromCode(code)) << code;
}

TEST(FYXChannelKinds, ChannelAndPresetTexts) {
    WhiteFYXChannel white;
    auto whiteSet = white.channelAttributes();
    EXPECT_EQ(whiteSet.size(), 9u);
    EXPECT_EQ(whiteSet.at("FYXCHANNELCOLORMIN"), "0");
    // Attribute values are decimal texts: 16777215 is 0xFFFFFF.
    EXPECT_EQ(whiteSet.at("FYXCHANNELCOLORMAX"), "16777215");

    ColdWhiteFYXChannel cold;
    auto coldSet = cold.channelAttributes();
    // The keys are asserted first because at() throws on a missing key, which would end the test
    // without naming the attribute.
    ASSERT_TRUE(coldSet.count("FYXCHANNELCOLORMIN") && coldSet.count("FYXCHANNELICON"));
    EXPECT_EQ(coldSet.at("FYXCHANNELCOLORMIN"), "");
    EXPECT_EQ(coldSet.at("FYXCHANNELICON"), "");
    EXPECT_EQ(fyxNumber(cold.fyxChannelColorMax), 0xC4FFFFu);
    EXPECT_EQ(fyxNumber(cold.fyxChannelColorMin), 0u);

    RedFYXChannel red;
    EXPECT_EQ(red.presetAttributes(), (FYXAttributeSet{{"FYXPRESETTYPE", ""}}));
    EXPECT_EQ(red.numberOfPresets, "0");

    OtherFYXChannel other;
    EXPECT_EQ(other.presetAttributes().size(), 8u);
    EXPECT_EQ(other.presetAttributes().at("FYXPRESETDEFAULTPRESET"), "1");
    DimmerFYXChannel dimmer;
    auto preset = dimmer.presetAttributes();
    EXPECT_EQ(preset.size(), 11u);
    EXPECT_EQ(preset.at("FYXPRESETDMXDEFAULT"), "255");
    EXPECT_EQ(preset.at("FYXPRESETSHOWDIMMER"), "1");
    EXPECT_EQ(preset.at("FYXPRESETPARAMMAX"), "100");
    EXPECT_EQ(preset.at("FYXPRESETID"), "");

    // The show writer picks kinds by letter code and reads their numbers.
    struct Case {
        const char* code;
        uint32_t type, max, min;
    };
    for (const auto& c : std::vector<Case>{{"Ct", 31, 0xFFF8D0, 0x51D1FF},
                                           {"A", 31, 0x00BEFF, 0},
                                           {"Ww", 31, 0xFFD68F, 0},
                                           {"D", 7, 0, 0},
                                           {"B", 27, 0, 0}}) {
        auto kind = FYXChannel::fromCode(c.code);
        ASSERT_TRUE(kind) << c.code;
        EXPECT_EQ(fyxNumber(kind->fyxChannelType), c.type) << c.code;
        EXPECT_EQ(fyxNumber(kind->fyxChannelColorMax), c.max) << c.code;
        EXPECT_EQ(fyxNumber(kind->fyxChannelColorMin), c.min) << c.code;
    }
    // RGB is a code for a channel type but has no channel kind, so a caller of fromCode has to
    // handle an empty result even for a valid type code.
    EXPECT_FALSE(FYXChannel::fromCode("RGB"));
    EXPECT_FALSE(FYXChannel::fromCode("w"));
}
