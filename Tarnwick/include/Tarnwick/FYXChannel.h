#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Tarnwick/FYXChannelType.h"
#include "Tarnwick/FYXPreset.h"
#include "Tarnwick/FYXValue.h"

namespace Tarnwick {

// One channel of a fixture-library mode, read from its "FYXCHANNEL" element.
class FYXChannel {
public:
    FYXChannel(const pugi::xml_node& element, int64_t address);

    // Any attribute of the channel element; the empty text when missing.
    std::string getAttribute(const std::string& name) const;
    int64_t getAddress() const { return address; }
    void setAddress(int64_t value) { address = value; }
    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    const FYXChannelType::Ref& getType() const { return channelType; }
    void setType(FYXChannelType::Ref value) { channelType = std::move(value); }
    const std::vector<FYXPresetRef>& getPresets() const { return listPresets; }
    const std::vector<FYXPresetRef>& getPresetsWithValidColors() const {
        return listPresetsValidValue;
    }
    const std::vector<int64_t>& getListBeam() const { return listBeams; }
    // The first preset, in file order, whose range holds the value.
    FYXPresetRef getFYXPresetForValue(int64_t value) const;

    const std::string& getColorMax() const { return colorMax; }
    bool getIsLSB() const { return isLSB; }
    bool getIsMSB() const { return isMSB; }
    bool getAllowChannel() const { return allowChannel; }

private:
    int64_t address;
    std::string name;
    FYXChannelType::Ref channelType;
    AttributeMap attributes;
    std::vector<int64_t> listBeams;
    std::vector<FYXPresetRef> listPresets;
    std::vector<FYXPresetRef> listPresetsValidValue;
    std::string colorMax;
    bool isLSB = false;
    bool isMSB = false;
    bool allowChannel = true;
};

using FYXChannelRef = std::shared_ptr<FYXChannel>;

}  // namespace Tarnwick
