/*
 * Supplies the fixed texts of a custom fixture's channels and hands them out as attribute sets. A
 * letter code goes through fromCode to make, which creates the matching kind; the kind's
 * constructor passes its texts to the base, and channelAttributes and presetAttributes copy them
 * into maps. Other and Dimmer override presetAttributes to give a full preset, while the remaining
 * kinds keep the base's single entry. fyxNumber turns such a text field back into a number.
 */
#include "Writers/FYXChannel.h"

#include <charconv>

#include "Writers/FYXChannelKinds.h"
#include "Writers/FixtureTypeString.h"

namespace Plendra {

// The one name fills both fyxName and fyxChannelName. The type index, MSB, LSB and
// fyxChannel2Presets start as "0", while fyxChannelIcon and fyxPresetID stay empty here. A kind
// that passes no preset gets empty preset texts and a preset count of "0".
FYXChannel::FYXChannel(const char* name, const char* type, const char* colorMax,
                       const char* colorMin, const FYXChannelPreset& preset)
    : fyxName(name),
      fyxChannelName(name),
      fyxChannelType(type),
      fyxChannelTypeIndex("0"),
      fyxPresetType(preset.type),
      fyxChannelColorMax(colorMax),
      fyxChannelColorMin(colorMin),
      fyxPresetIcon(preset.icon),
      fyxPresetName(preset.name),
      fyxChannelMSB("0"),
      fyxChannelLSB("0"),
      fyxChannel2Presets("0"),
      fyxPresetDMXStart(preset.dmxStart),
      fyxPresetDMXEnd(preset.dmxEnd),
      fyxPresetDMXDefault(preset.dmxDefault),
      fyxPresetShowDimmer(preset.showDimmer),
      fyxPresetDefaultPreset(preset.defaultPreset),
      fyxPresetColor(preset.color),
      fyxPresetParamMin(preset.paramMin),
      fyxPresetParamMax(preset.paramMax),
      numberOfPresets(preset.count) {}

// The set is a std::map, so whoever walks it meets the attributes sorted by name, not in the order
// listed here.
FYXAttributeSet FYXChannel::channelAttributes() const {
    return {{"FYXCHANNELTYPE", fyxChannelType},
            {"FYXCHANNELNAME", fyxChannelName},
            {"FYXCHANNELTYPEINDEX", fyxChannelTypeIndex},
            {"FYXCHANNELICON", fyxChannelIcon},
            {"FYXCHANNELMSB", fyxChannelMSB},
            {"FYXCHANNELLSB", fyxChannelLSB},
            {"FYXCHANNEL2PRESETS", fyxChannel2Presets},
            {"FYXCHANNELCOLORMAX", fyxChannelColorMax},
            {"FYXCHANNELCOLORMIN", fyxChannelColorMin}};
}

// A kind without a preset still carries the type attribute, with empty text.
FYXAttributeSet FYXChannel::presetAttributes() const { return {{"FYXPRESETTYPE", fyxPresetType}}; }

FYXAttributeSet FYXChannel::commonPresetAttributes() const {
    return {{"FYXPRESETTYPE", fyxPresetType},
            {"FYXPRESETNAME", fyxPresetName},
            {"FYXPRESETDMXSTART", fyxPresetDMXStart},
            {"FYXPRESETDMXEND", fyxPresetDMXEnd},
            {"FYXPRESETDMXDEFAULT", fyxPresetDMXDefault},
            {"FYXPRESETSHOWDIMMER", fyxPresetShowDimmer},
            {"FYXPRESETID", fyxPresetID},
            {"FYXPRESETDEFAULTPRESET", fyxPresetDefaultPreset}};
}

OtherFYXChannel::OtherFYXChannel()
    : FYXChannel("Other", "0", "", "",
                 {.type = "0",
                  .icon = "Fixarium/icon/Presets/Undef/Undef",
                  .name = "Other",
                  .dmxStart = "0",
                  .dmxEnd = "255",
                  .dmxDefault = "0",
                  .showDimmer = "0",
                  .defaultPreset = "1",
                  .count = "1"}) {}

FYXAttributeSet OtherFYXChannel::presetAttributes() const { return commonPresetAttributes(); }

DimmerFYXChannel::DimmerFYXChannel()
    : FYXChannel("Dimmer", "7", "", "",
                 {.type = "4",
                  .icon = "Fixarium/icon/Presets/Dimmer/Dimmer",
                  .name = "Dimmer",
                  .dmxStart = "0",
                  .dmxEnd = "255",
                  .dmxDefault = "255",
                  .showDimmer = "1",
                  .color = "16777215",
                  .paramMin = "0",
                  .paramMax = "100",
                  .count = "1"}) {}

FYXAttributeSet DimmerFYXChannel::presetAttributes() const {
    auto set = commonPresetAttributes();
    // The colour and the parameter range come on top of the eight common attributes, so a dimmer's
    // preset has eleven.
    set["FYXPRESETCOLOR"] = fyxPresetColor;
    set["FYXPRESETPARAMMIN"] = fyxPresetParamMin;
    set["FYXPRESETPARAMMAX"] = fyxPresetParamMax;
    return set;
}

std::unique_ptr<FYXChannel> FYXChannel::make(CHANNEL_TYPE type) {
    switch (type) {
        case CHANNEL_TYPE::GREEN:
            return std::make_unique<GreenFYXChannel>();
        case CHANNEL_TYPE::BLUE:
            return std::make_unique<BlueFYXChannel>();
        case CHANNEL_TYPE::DIMMER:
            return std::make_unique<DimmerFYXChannel>();
        case CHANNEL_TYPE::OTHER:
            return std::make_unique<OtherFYXChannel>();
        case CHANNEL_TYPE::COLD_WHITE:
            return std::make_unique<ColdWhiteFYXChannel>();
        case CHANNEL_TYPE::WARM_WHITE:
            return std::make_unique<WarmWhiteFYXChannel>();
        case CHANNEL_TYPE::WHITE:
            return std::make_unique<WhiteFYXChannel>();
        case CHANNEL_TYPE::AMBER:
            return std::make_unique<AmberFYXChannel>();
        case CHANNEL_TYPE::COLOR_TEMPERATURE:
            return std::make_unique<ColorTemperatureFYXChannel>();
        case CHANNEL_TYPE::RED:
        case CHANNEL_TYPE::RGB:
        case CHANNEL_TYPE::MULTI_CHANNEL:
            break;
    }
    // RED, RGB and MULTI_CHANNEL break out of the switch to here, so a caller gets an object and
    // no null.
    return std::make_unique<RedFYXChannel>();
}

std::unique_ptr<FYXChannel> FYXChannel::fromCode(const std::string& code) {
    auto type = channelTypeFromCode(code);
    // The codes of these two types are valid, but make would answer them with a red channel, so
    // they are turned away first: "W" gives a white channel, "RGB" gives null.
    if (!type || *type == CHANNEL_TYPE::RGB || *type == CHANNEL_TYPE::MULTI_CHANNEL) return nullptr;
    return make(*type);
}

uint32_t fyxNumber(const std::string& field) {
    uint32_t value = 0;
    // The whole field must be consumed: "255" gives 255, while "12a" stops at the letter and
    // "4294967296" does not fit 32 bits, so both give 0. A caller cannot tell such a field from a
    // real "0".
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size() ? value : 0;
}

}  // namespace Plendra
