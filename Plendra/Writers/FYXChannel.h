#pragma once

#include <map>
#include <memory>
#include <string>

#include "Store/ProjectManager.h"

namespace Plendra {

// Attribute name to text; every listed attribute is present, also when empty.
using FYXAttributeSet = std::map<std::string, std::string>;

// The preset texts of the channel kinds that carry one; the others' stay empty.
struct FYXChannelPreset {
    const char* type = "";
    const char* icon = "";
    const char* name = "";
    const char* dmxStart = "";
    const char* dmxEnd = "";
    const char* dmxDefault = "";
    const char* showDimmer = "";
    const char* defaultPreset = "";
    const char* color = "";
    const char* paramMin = "";
    const char* paramMax = "";
    const char* count = "0";
};

// The fixed texts one channel of a custom fixture carries in its
// fixture-library file. The kinds below fill them in; this base leaves them
// empty. (The fixture framework has an unrelated class of this name.)
class FYXChannel {
public:
    FYXChannel() = default;
    virtual ~FYXChannel() = default;

    std::string fyxName;
    std::string fyxChannelName;
    std::string fyxChannelType;
    std::string fyxChannelTypeIndex;
    std::string fyxPresetType;
    std::string fyxChannelColorMax;
    std::string fyxChannelIcon;
    std::string fyxChannelColorMin;
    std::string fyxPresetIcon;
    std::string fyxPresetName;
    std::string fyxChannelMSB;
    std::string fyxChannelLSB;
    std::string fyxChannel2Presets;
    std::string fyxPresetDMXStart;
    std::string fyxPresetDMXEnd;
    std::string fyxPresetDMXDefault;
    std::string fyxPresetShowDimmer;
    std::string fyxPresetID;
    std::string fyxPresetDefaultPreset;
    std::string fyxPresetColor;
    std::string fyxPresetParamMin;
    std::string fyxPresetParamMax;
    std::string numberOfPresets = "0";

    virtual FYXAttributeSet channelAttributes() const;
    virtual FYXAttributeSet presetAttributes() const;

    // The kind that describes the type; RGB and MC, which none describes,
    // get a red channel.
    static std::unique_ptr<FYXChannel> make(CHANNEL_TYPE type);
    // The kind named by a letter code; none for another text.
    static std::unique_ptr<FYXChannel> fromCode(const std::string& code);

protected:
    FYXChannel(const char* name, const char* type, const char* colorMax = "",
               const char* colorMin = "", const FYXChannelPreset& preset = {});
    // The attributes both preset kinds carry.
    FYXAttributeSet commonPresetAttributes() const;
};

// An unsigned 32-bit decimal field; empty or not a number counts as 0.
uint32_t fyxNumber(const std::string& field);

}  // namespace Plendra
