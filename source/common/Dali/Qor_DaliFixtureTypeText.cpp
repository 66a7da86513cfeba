// The readable device types of a fixture.
#include "Qor_DaliFixture.h"

namespace {
constexpr uint8_t SeveralTypes = 255;
constexpr uint8_t NoMoreTypes = 254;

std::string colourText(const Qor_DaliTypeAndConstant::TypeOfDevice& type) {
    std::string text = "DT8 - ";
    const uint8_t status = type.colourStatus;
    if (status & 0x10) return text + "XY coordinate active";
    if (status & 0x20) return text + "Tc active";
    if (status & 0x40)
        return text + "Primary N active - Number of primaries : " +
               std::to_string((type.colourTypeFeatures >> 2) & 0x07);
    if (status & 0x80)
        return text + "RGBWAF active - Number of channels : " +
               std::to_string((type.colourTypeFeatures >> 5) & 0x07);
    return text;
}

std::string entryText(uint8_t entry, const Qor_DaliTypeAndConstant::TypeOfDevice& type) {
    switch (entry) {
        case 0:
            return "Low pressure fluorescent";
        case 2:
            return "HID";
        case 3:
            return "Low voltage halogen";
        case 4:
            return "Incandescent";
        case 6:
            return "LED";
        case 7:
            return "OLED";
        case 8:
            return colourText(type);
        case 252:
            return "Other than listed above";
        case 253:
            return "Unknown light source type";
        case 254:
            return "No light source";
        case 255:
            return "Multiple light source types :";
        default:
            return "Reserved";
    }
}
}  // namespace

// Gear with several types lists 255, its types and the closing 254: the types are joined
// by " AND " and the closing 254, which names no type, is left out.
std::string Qor_DaliFixture::getFixtureTypeToString() const {
    const std::vector<uint8_t>& list = _type.deviceTypes;
    if (list.empty()) return {};
    if (list.front() != SeveralTypes) {
        std::string text;
        for (uint8_t entry : list) text += entryText(entry, _type);
        return text;
    }
    std::string text = entryText(SeveralTypes, _type);
    size_t end = list.size();
    if (end > 1 && list.back() == NoMoreTypes) --end;
    for (size_t index = 1; index < end; ++index)
        text += (index == 1 ? " " : " AND ") + entryText(list[index], _type);
    return text;
}
