#include "Tarnwick/FYXChannel.h"

#include <cstring>

namespace Tarnwick {
namespace {

AttributeMap attributesOf(const pugi::xml_node& node) {
    AttributeMap map;
    for (pugi::xml_attribute a : node.attributes()) map[a.name()] = a.value();
    return map;
}

}  // namespace

FYXChannel::FYXChannel(const pugi::xml_node& element, int64_t address_)
    : address(address_), channelType(FYXChannelType::FYX_CH_UNDEF()) {
    attributes = attributesOf(element);
    if (auto* text = FYXValue::find(attributes, "FYXCHANNELTYPE")) {
        auto found = FYXChannelType::getFYXChannelTypeFromInt(FYXValue::integer(*text).value_or(0));
        channelType = found ? found : FYXChannelType::FYX_CH_DIMMER();
    }
    if (auto* text = FYXValue::find(attributes, "FYXCHANNELNAME")) name = *text;
    if (auto* text = FYXValue::find(attributes, "FYXCHANNELCOLORMAX")) colorMax = *text;
    if (!colorMax.empty()) {
        // Only channels whose brightest colour is near white take part in
        // colour mixing.
        int64_t n = FYXValue::integer(colorMax).value_or(0);
        for (int shift : {16, 8, 0}) {
            if (((n >> shift) & 255) < 230) allowChannel = false;
        }
    }
    isMSB = FYXValue::flag(attributes, "FYXCHANNELMSB");
    isLSB = FYXValue::flag(attributes, "FYXCHANNELLSB");

    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "FYXBEAMS") == 0) {
            for (pugi::xml_node beam : child.children()) {
                if (beam.type() != pugi::node_element) continue;
                if (pugi::xml_attribute index = beam.attribute("FYXBEAMINDEX")) {
                    listBeams.push_back(FYXValue::integer(index.value()).value_or(0));
                }
            }
        } else if (std::strcmp(child.name(), "FYXPRESETS") == 0) {
            for (pugi::xml_node element_ : child.children()) {
                if (element_.type() != pugi::node_element) continue;
                auto preset = std::make_shared<FYXPreset>(attributesOf(element_));
                if (preset->isColorPreset()) listPresetsValidValue.push_back(preset);
                listPresets.push_back(preset);
            }
        }
    }
}

std::string FYXChannel::getAttribute(const std::string& key) const {
    auto* text = FYXValue::find(attributes, key);
    return text ? *text : std::string();
}

FYXPresetRef FYXChannel::getFYXPresetForValue(int64_t value) const {
    for (const auto& preset : listPresets) {
        if (preset->getDMXStart() <= value && value <= preset->getDMXEnd()) return preset;
    }
    return nullptr;
}

}  // namespace Tarnwick
