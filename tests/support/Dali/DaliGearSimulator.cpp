#include "DaliGearSimulator.h"

#include <algorithm>

namespace dalisim {

namespace {
constexpr uint8_t Yes = 0xFF;
constexpr uint8_t Mask = 0xFF;

uint8_t bit(bool value) { return value ? 1 : 0; }
}  // namespace

bool Line::pAddressed(uint8_t addressByte, const Gear& gear) {
    if (addressByte >= 0xFE) return true;
    if (addressByte >= 0xFC) return gear.shortAddress == Gear::NoShortAddress;
    if (addressByte < 0x80) return gear.shortAddress == ((addressByte >> 1) & 0x3F);
    if (addressByte < 0xA0) return (gear.groups >> ((addressByte >> 1) & 0x0F)) & 1;
    return false;
}

void Line::pArc(Gear& gear, uint8_t level) {
    if (level == Mask) return;
    if (level == 0) {
        gear.actualLevel = 0;
        return;
    }
    gear.actualLevel = std::clamp(level, gear.minLevel, gear.maxLevel);
    gear.lastActiveLevel = gear.actualLevel;
    gear.resetState = false;
}

Reply Line::handle(uint8_t deviceType, uint16_t frame) {
    const auto high = static_cast<uint8_t>(frame >> 8);
    const auto low = static_cast<uint8_t>(frame & 0xFF);
    const bool special = high >= 0xA0 && high < 0xFC;
    std::vector<uint8_t> answers;
    for (Gear& one : gear) {
        std::optional<uint8_t> answer;
        if (special) {
            answer = pSpecial(high, low, one);
        } else if (pAddressed(high, one)) {
            if (high & 1)
                answer = pCommand(deviceType, low, one);
            else
                pArc(one, low);
        }
        if (answer && !one.silent) answers.push_back(*answer);
    }
    if (answers.empty()) return {};
    // Equal backward frames overlap into one; different ones collide into a bad frame.
    for (uint8_t answer : answers)
        if (answer != answers.front()) return {145, 0xFF};
    return {0, answers.front()};
}

std::optional<uint8_t> Line::pSpecial(uint8_t code, uint8_t data, Gear& g) {
    const bool selected = g.initialised && g.randomAddress == g.searchAddress;
    switch (code) {
        case 0xA1:  // TERMINATE
            g.initialised = false;
            g.withdrawn = false;
            return std::nullopt;
        case 0xA3:
            g.dtr0 = data;
            return std::nullopt;
        case 0xC3:
            g.dtr1 = data;
            return std::nullopt;
        case 0xC5:
            g.dtr2 = data;
            return std::nullopt;
        case 0xA5:  // INITIALISE
            if (data == 0x00 || (data == 0xFF && g.shortAddress == Gear::NoShortAddress) ||
                ((data & 0x81) == 0x01 && g.shortAddress == ((data >> 1) & 0x3F))) {
                g.initialised = true;
                g.withdrawn = false;
            }
            return std::nullopt;
        case 0xA7:  // RANDOMISE
            if (g.initialised) g.randomAddress = g.plannedRandomAddress & 0xFFFFFF;
            return std::nullopt;
        case 0xA9:  // COMPARE
            if (g.initialised && !g.withdrawn && g.randomAddress <= g.searchAddress) return Yes;
            return std::nullopt;
        case 0xAB:  // WITHDRAW
            if (selected) g.withdrawn = true;
            return std::nullopt;
        case 0xB1:
            g.searchAddress = (g.searchAddress & 0x00FFFF) | (data << 16);
            break;
        case 0xB3:
            g.searchAddress = (g.searchAddress & 0xFF00FF) | (data << 8);
            break;
        case 0xB5:
            g.searchAddress = (g.searchAddress & 0xFFFF00) | data;
            break;
        case 0xB7:  // PROGRAM SHORT ADDRESS
            if (selected) {
                if (data == 0xFF)
                    g.shortAddress = Gear::NoShortAddress;
                else if ((data & 0x81) == 0x01)
                    g.shortAddress = (data >> 1) & 0x3F;
            }
            return std::nullopt;
        case 0xB9:  // VERIFY SHORT ADDRESS
            if (g.initialised && (data & 0x81) == 0x01 && g.shortAddress == ((data >> 1) & 0x3F))
                return Yes;
            return std::nullopt;
        case 0xBB:  // QUERY SHORT ADDRESS
            if (selected)
                return g.shortAddress == Gear::NoShortAddress
                           ? Mask
                           : static_cast<uint8_t>(g.shortAddress * 2 + 1);
            return std::nullopt;
        default:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<uint8_t> Line::pCommand(uint8_t deviceType, uint8_t command, Gear& g) {
    if (command >= 224) {
        if (std::find(g.deviceTypes.begin(), g.deviceTypes.end(), deviceType) ==
            g.deviceTypes.end())
            return std::nullopt;
        if (deviceType == 6) return pLed(command, g);
        if (deviceType == 8) return pColour(command, g);
        return std::nullopt;
    }
    if (command >= 144) return pQuery(command, g);
    switch (command) {
        case 0:
            g.actualLevel = 0;
            break;
        case 1:
        case 3:
            if (g.actualLevel) g.actualLevel = std::min<uint8_t>(g.actualLevel + 1, g.maxLevel);
            break;
        case 2:
        case 4:
            if (g.actualLevel) g.actualLevel = std::max<uint8_t>(g.actualLevel - 1, g.minLevel);
            break;
        case 5:
            pArc(g, g.maxLevel);
            break;
        case 6:
            pArc(g, g.minLevel);
            break;
        case 7:
            g.actualLevel = g.actualLevel <= g.minLevel ? 0 : g.actualLevel - 1;
            break;
        case 8:
            pArc(g, g.actualLevel ? g.actualLevel + 1 : g.minLevel);
            break;
        case 10:
            pArc(g, g.lastActiveLevel);
            break;
        case 32: {
            Gear fresh;
            fresh.shortAddress = g.shortAddress;
            fresh.randomAddress = 0xFFFFFF;
            fresh.plannedRandomAddress = g.plannedRandomAddress;
            fresh.deviceTypes = g.deviceTypes;
            fresh.version = g.version;
            fresh.silent = g.silent;
            fresh.colourTypeFeatures = g.colourTypeFeatures;
            fresh.colourStatus = g.colourStatus;
            fresh.initialised = g.initialised;
            fresh.withdrawn = g.withdrawn;
            fresh.searchAddress = g.searchAddress;
            g = fresh;
            break;
        }
        case 33:
            g.dtr0 = g.actualLevel;
            break;
        case 35:
            g.operatingMode = g.dtr0;
            break;
        case 37:
            g.identifying = true;
            break;
        case 42:
            g.maxLevel = std::max(g.dtr0 == Mask ? uint8_t{254} : g.dtr0, g.minLevel);
            break;
        case 43:
            g.minLevel = std::clamp(g.dtr0, g.physicalMinLevel, g.maxLevel);
            break;
        case 44:
            g.systemFailureLevel = g.dtr0;
            break;
        case 45:
            g.powerOnLevel = g.dtr0;
            break;
        case 46:
            g.fadeTime = std::min<uint8_t>(g.dtr0, 15);
            break;
        case 47:
            g.fadeRate = std::clamp<uint8_t>(g.dtr0, 1, 15);
            break;
        case 48:
            g.extendedFadeTime = std::min<uint8_t>(g.dtr0, 0x4F);
            break;
        case 128:
            if (g.dtr0 == Mask)
                g.shortAddress = Gear::NoShortAddress;
            else if ((g.dtr0 & 0x81) == 0x01)
                g.shortAddress = (g.dtr0 >> 1) & 0x3F;
            break;
        case 129:
            g.writeMemoryEnabled = true;
            break;
        default:
            if (command >= 16 && command < 32) {
                if (g.scenes[command - 16] != Mask) pArc(g, g.scenes[command - 16]);
            } else if (command >= 64 && command < 80) {
                g.scenes[command - 64] = g.dtr0;
            } else if (command >= 80 && command < 96) {
                g.scenes[command - 80] = Mask;
            } else if (command >= 96 && command < 112) {
                g.groups = static_cast<uint16_t>(g.groups | (1u << (command - 96)));
            } else if (command >= 112 && command < 128) {
                g.groups = static_cast<uint16_t>(g.groups & ~(1u << (command - 112)));
            }
            break;
    }
    return std::nullopt;
}

std::optional<uint8_t> Line::pQuery(uint8_t command, Gear& g) {
    const bool noShort = g.shortAddress == Gear::NoShortAddress;
    switch (command) {
        case 144:
            return static_cast<uint8_t>(bit(g.actualLevel > 0) << 2 | bit(g.resetState) << 5 |
                                        bit(noShort) << 6);
        case 145:
            return Yes;
        case 146:
            return std::nullopt;
        case 147:
            return g.actualLevel ? std::optional<uint8_t>(Yes) : std::nullopt;
        case 148:
            return std::nullopt;
        case 149:
            return g.resetState ? std::optional<uint8_t>(Yes) : std::nullopt;
        case 150:
            return noShort ? std::optional<uint8_t>(Yes) : std::nullopt;
        case 151:
            return g.version;
        case 152:
            return g.dtr0;
        case 153:
            g.nextDeviceTypeIndex = 0;
            return g.deviceTypes.size() == 1 ? g.deviceTypes.front() : Mask;
        case 154:
            return g.physicalMinLevel;
        case 155:
            return std::nullopt;
        case 156:
            return g.dtr1;
        case 157:
            return g.dtr2;
        case 158:
            return g.operatingMode;
        case 159:
            return g.deviceTypes.front() == 6 ? uint8_t{6} : uint8_t{254};
        case 160:
            return g.actualLevel;
        case 161:
            return g.maxLevel;
        case 162:
            return g.minLevel;
        case 163:
            return g.powerOnLevel;
        case 164:
            return g.systemFailureLevel;
        case 165:
            return static_cast<uint8_t>(g.fadeTime << 4 | g.fadeRate);
        case 166:
            return std::nullopt;
        case 167:
            if (g.deviceTypes.size() < 2) return std::nullopt;
            if (g.nextDeviceTypeIndex >= g.deviceTypes.size()) return uint8_t{254};
            return g.deviceTypes[g.nextDeviceTypeIndex++];
        case 168:
            return g.extendedFadeTime;
        case 170:
            return std::nullopt;
        case 192:
            return static_cast<uint8_t>(g.groups & 0xFF);
        case 193:
            return static_cast<uint8_t>(g.groups >> 8);
        case 194:
            return static_cast<uint8_t>(g.randomAddress >> 16);
        case 195:
            return static_cast<uint8_t>(g.randomAddress >> 8);
        case 196:
            return static_cast<uint8_t>(g.randomAddress);
        case 197:
            return std::nullopt;
        default:
            if (command >= 176 && command < 192) return g.scenes[command - 176];
            return std::nullopt;
    }
}

std::optional<uint8_t> Line::pLed(uint8_t command, Gear& g) {
    switch (command) {
        case 224:
            g.referenceRunning = true;
            return std::nullopt;
        case 225:
            g.currentProtectorEnabled = true;
            return std::nullopt;
        case 226:
            g.currentProtectorEnabled = false;
            return std::nullopt;
        case 227:
            if (g.dtr0 < 2) g.dimmingCurve = g.dtr0;
            return std::nullopt;
        case 228:
            g.fastFadeTime = std::min<uint8_t>(g.dtr0, 27);
            return std::nullopt;
        case 237:
            return uint8_t{0x01};
        case 238:
            return g.dimmingCurve;
        case 239:
            return uint8_t{0x01};
        case 240:
            return uint8_t{0x00};
        case 241:
            return uint8_t{0x00};
        case 246:
            return g.currentProtectorEnabled ? std::optional<uint8_t>(Yes) : std::nullopt;
        case 249:
            return g.referenceRunning ? std::optional<uint8_t>(Yes) : std::nullopt;
        case 251:
            return g.currentProtectorEnabled ? std::optional<uint8_t>(Yes) : std::nullopt;
        case 252:
            return g.operatingMode;
        case 253:
            return g.fastFadeTime;
        case 254:
            return uint8_t{1};
        default:
            return std::nullopt;
    }
}

std::optional<uint8_t> Line::pColour(uint8_t command, Gear& g) {
    const auto dtr16 = static_cast<uint16_t>(g.dtr1 << 8 | g.dtr0);
    switch (command) {
        case 224:
            g.temporaryX = dtr16;
            return std::nullopt;
        case 225:
            g.temporaryY = dtr16;
            return std::nullopt;
        case 226:  // ACTIVATE
            if (g.temporaryX != 0xFFFF) g.x = g.temporaryX;
            if (g.temporaryY != 0xFFFF) g.y = g.temporaryY;
            if (g.temporaryTc != 0xFFFF) g.tc = g.temporaryTc;
            g.temporaryX = g.temporaryY = g.temporaryTc = 0xFFFF;
            return std::nullopt;
        case 231:
            g.temporaryTc = dtr16;
            return std::nullopt;
        case 232:
            g.tc = static_cast<uint16_t>(g.tc ? g.tc - 1 : 0);
            return std::nullopt;
        case 233:
            g.tc = static_cast<uint16_t>(g.tc + 1);
            return std::nullopt;
        case 234:
            if (g.dtr2 < 6) g.temporaryPrimary[g.dtr2] = dtr16;
            return std::nullopt;
        case 235:
            g.temporaryRgbwaf[0] = g.dtr0;
            g.temporaryRgbwaf[1] = g.dtr1;
            g.temporaryRgbwaf[2] = g.dtr2;
            return std::nullopt;
        case 236:
            g.temporaryRgbwaf[3] = g.dtr0;
            g.temporaryRgbwaf[4] = g.dtr1;
            g.temporaryRgbwaf[5] = g.dtr2;
            return std::nullopt;
        case 237:
            g.rgbwafControl = g.dtr0;
            return std::nullopt;
        case 240:
            g.storedColourValues[static_cast<uint8_t>(3 + g.dtr2)] = dtr16;
            return {};
        case 242:
            g.storedColourValues[static_cast<uint8_t>(128 + g.dtr2)] = dtr16;
            return {};
        case 243:
            g.gearFeatures = g.dtr0;
            return std::nullopt;
        case 245:
            g.assignedColour = g.dtr0;
            return std::nullopt;
        case 247:
            return g.gearFeatures;
        case 248:
            return g.colourStatus;
        case 249:
            return g.colourTypeFeatures;
        case 250: {  // QUERY COLOUR VALUE: high byte answered, low byte into DTR0
            uint16_t value = 0xFFFF;
            if (g.dtr0 == 0)
                value = g.x;
            else if (g.dtr0 == 1)
                value = g.y;
            else if (g.dtr0 == 2)
                value = g.tc;
            else if (auto it = g.storedColourValues.find(g.dtr0); it != g.storedColourValues.end())
                value = it->second;
            g.dtr0 = static_cast<uint8_t>(value & 0xFF);
            return static_cast<uint8_t>(value >> 8);
        }
        case 251:
            return g.rgbwafControl;
        case 252:
            return g.assignedColour;
        case 255:
            return g.extendedVersion;
        default:
            return std::nullopt;
    }
}

}  // namespace dalisim
