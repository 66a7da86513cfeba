#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Control gear on one DALI line, as IEC 62386-102 describes it, with the extended commands
// of device types 6 (LED modules) and 8 (colour control). It takes forward frames with the
// device-type byte the carrying device sent along, and gives the backward frame with the
// request status the carrying device reports. The carrying device repeats configuration
// commands as the standard asks, so each one counts here when received once.
namespace dalisim {

struct Gear {
    static constexpr uint8_t NoShortAddress = 0xFF;

    uint8_t shortAddress = NoShortAddress;
    uint32_t randomAddress = 0xFFFFFF;
    // The value RANDOMISE draws, so tests know the order of the search.
    uint32_t plannedRandomAddress = 0;
    uint16_t groups = 0;
    // One entry: QUERY DEVICE TYPE answers it. Several: it answers 255 and QUERY NEXT
    // DEVICE TYPE gives them in order, then 254.
    std::vector<uint8_t> deviceTypes{6};
    uint8_t version = 8;
    bool silent = false;

    uint8_t actualLevel = 254;
    uint8_t lastActiveLevel = 254;
    uint8_t maxLevel = 254;
    uint8_t minLevel = 1;
    uint8_t physicalMinLevel = 1;
    uint8_t powerOnLevel = 254;
    uint8_t systemFailureLevel = 254;
    uint8_t fadeTime = 0;
    uint8_t fadeRate = 7;
    uint8_t extendedFadeTime = 0;
    uint8_t operatingMode = 0;
    std::array<uint8_t, 16> scenes = filledScenes();
    uint8_t dtr0 = 0, dtr1 = 0, dtr2 = 0;
    bool resetState = true;
    bool writeMemoryEnabled = false;
    bool identifying = false;

    // Device type 6.
    uint8_t dimmingCurve = 0;
    uint8_t fastFadeTime = 0;
    bool currentProtectorEnabled = false;
    bool referenceRunning = false;

    // Device type 8.
    uint8_t colourStatus = 0;
    uint8_t colourTypeFeatures = 0;
    uint8_t gearFeatures = 0;
    uint8_t rgbwafControl = 0;
    uint8_t assignedColour = 0;
    uint8_t extendedVersion = 2;
    uint16_t temporaryX = 0xFFFF, temporaryY = 0xFFFF, temporaryTc = 0xFFFF;
    uint16_t x = 0, y = 0, tc = 0;
    std::array<uint8_t, 6> temporaryRgbwaf{};
    std::array<uint16_t, 6> temporaryPrimary{};
    std::map<uint8_t, uint16_t> storedColourValues;

    // Addressing state.
    bool initialised = false;
    bool withdrawn = false;
    uint32_t searchAddress = 0xFFFFFF;
    size_t nextDeviceTypeIndex = 0;

    static std::array<uint8_t, 16> filledScenes() {
        std::array<uint8_t, 16> scenes{};
        scenes.fill(255);
        return scenes;
    }
};

struct Reply {
    uint32_t status = 143;  // no backward frame
    uint8_t answer = 0;
};

class Line {
public:
    std::vector<Gear> gear;

    Reply handle(uint8_t deviceType, uint16_t frame);

private:
    std::optional<uint8_t> pSpecial(uint8_t code, uint8_t data, Gear& gear);
    std::optional<uint8_t> pCommand(uint8_t deviceType, uint8_t command, Gear& gear);
    std::optional<uint8_t> pQuery(uint8_t command, Gear& gear);
    std::optional<uint8_t> pLed(uint8_t command, Gear& gear);
    std::optional<uint8_t> pColour(uint8_t command, Gear& gear);
    static bool pAddressed(uint8_t addressByte, const Gear& gear);
    static void pArc(Gear& gear, uint8_t level);
};

}  // namespace dalisim
