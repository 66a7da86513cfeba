#include "Writers/FYXChannel.h"

#include <charconv>

#include "Writers/FYXChannelKinds.h"
#include "Writers/FixtureTypeString.h"

namespace Plendra {

FYXChannel::FYXChannel(const char* name, const char* type, const char* colorMax,
                       const char* colorMin)
    : fyxName(name),
      fyxChannelName(name),
      fyxChannelType(type),
      fyxChannelTypeIndex("0"),
      fyxChannelColorMax(colorMax),
      fyxChannelColorMin(colorMin),
      fyxChannelMSB("0"),
      fyxChannelLSB("0"),
      fyxChannel2Presets("0") {}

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

OtherFYXChannel::OtherFYXChannel() : FYXChannel("Other", "0") {
    fyxPresetType = "0";
    fyxPresetName = "Other";
    fyxPresetIcon = "Fixarium/icon/Presets/Undef/Undef";
    fyxPresetDMXStart = "0";
    fyxPresetDMXEnd = "255";
    fyxPresetDMXDefault = "0";
    fyxPresetShowDimmer = "0";
    fyxPresetDefaultPreset = "1";
    numberOfPresets = "1";
}

FYXAttributeSet OtherFYXChannel::presetAttributes() const { return commonPresetAttributes(); }

DimmerFYXChannel::DimmerFYXChannel() : FYXChannel("Dimmer", "7") {
    fyxPresetType = "4";
    fyxPresetName = "Dimmer";
    fyxPresetIcon = "Fixarium/icon/Presets/Dimmer/Dimmer";
    fyxPresetDMXStart = "0";
    fyxPresetDMXEnd = "255";
    fyxPresetDMXDefault = "255";
    fyxPresetShowDimmer = "1";
    fyxPresetColor = "16777215";
    fyxPresetParamMin = "0";
    fyxPresetParamMax = "100";
    numberOfPresets = "1";
}

FYXAttributeSet DimmerFYXChannel::presetAttributes() const {
    auto set = commonPresetAttributes();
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
    return std::make_unique<RedFYXChannel>();
}

std::unique_ptr<FYXChannel> FYXChannel::fromCode(const std::string& code) {
    auto type = channelTypeFromCode(code);
    if (!type || *type == CHANNEL_TYPE::RGB || *type == CHANNEL_TYPE::MULTI_CHANNEL) return nullptr;
    return make(*type);
}

uint32_t fyxNumber(const std::string& field) {
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size() ? value : 0;
}

}  // namespace Plendra
