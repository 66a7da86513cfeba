#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Tarnwick/Color.h"
#include "Tarnwick/FYXPresetType.h"
#include "Tarnwick/FYXPrismType.h"
#include "Tarnwick/FYXValue.h"
#include "Tarnwick/Pair.h"

namespace Tarnwick {

class Image;  // a picture of the app side; presets only hold it

// A named DMX range of a channel with its meaning.
class FYXPreset {
public:
    explicit FYXPreset(const AttributeMap& listAttributes);

    FYXPresetType::Ref getType() const;  // FYX_PR_UNDEF when unset
    const std::string& getName() const { return name; }
    int64_t getDMXStart() const { return dmxStartEnd ? dmxStartEnd->getValue1() : 0; }
    int64_t getDMXEnd() const { return dmxStartEnd ? dmxStartEnd->getValue2() : 0; }
    int64_t getDMXRange() const { return getDMXEnd() - getDMXStart(); }
    void setDMXStartEnd(int64_t start, int64_t end);
    void setDMXStartEnd(PairRef<int64_t, int64_t> pair) { dmxStartEnd = std::move(pair); }
    int64_t getDmxDefaultValue() const { return dmxDefaultValue.value_or(0); }
    void setDmxDefaultValue(int64_t value) { dmxDefaultValue = value; }
    bool showDimmer() const { return setShowDimmer; }
    void showDimmer(bool value) { setShowDimmer = value; }
    bool isDefaultPreset() const { return defaultPreset; }
    void isDefaultPreset(bool value) { defaultPreset = value; }
    bool isColorPreset() const { return colorPreset; }
    const Color& getDefaultPresetColor() const { return defaultPresetColor; }
    void setDefaultPresetColor(const Color& color);
    const std::array<double, 4>& getDefaultPresetColorHSV() const { return defaultPresetColorHSV; }
    int64_t getParamMin() const { return paramMin; }
    void setParamMin(int64_t value) { paramMin = value; }
    int64_t getParamMax() const { return paramMax; }
    void setParamMax(int64_t value) { paramMax = value; }
    bool getEffectType() const { return effectType; }
    void setEffectType(bool value) { effectType = value; }
    bool getSelfRotary() const { return selfRotary; }
    void setSelfRotary(bool value) { selfRotary = value; }
    bool getRandom() const { return random; }
    void setRandom(bool value) { random = value; }
    FYXPrismType getPrismType() const { return fyxPrismType; }
    void setPrismType(FYXPrismType value) { fyxPrismType = value; }
    const std::shared_ptr<Image>& getIcon() const { return icon; }
    void setIcon(std::shared_ptr<Image> value) { icon = std::move(value); }
    const std::optional<std::string>& getIconName() const { return iconName; }
    void setIconName(const std::string& value) { iconName = value; }
    const std::optional<std::string>& getIconPath() const { return iconPath; }
    void setIconPath(const std::string& value) { iconPath = value; }

private:
    FYXPresetType::Ref type;
    std::string name;
    PairRef<int64_t, int64_t> dmxStartEnd;
    std::optional<int64_t> dmxDefaultValue;
    bool setShowDimmer = false;
    bool defaultPreset = false;
    bool colorPreset = false;
    std::array<double, 4> defaultPresetColorHSV{0, 0, 0, 0};
    Color defaultPresetColor;
    int64_t paramMin = 0;
    int64_t paramMax = 0;
    bool effectType = false;
    FYXPrismType fyxPrismType = FYXPrismType::NO_PRISM;
    bool selfRotary = false;
    bool random = false;
    std::shared_ptr<Image> icon;
    std::optional<std::string> iconName;
    std::optional<std::string> iconPath;
};

using FYXPresetRef = std::shared_ptr<FYXPreset>;

}  // namespace Tarnwick
