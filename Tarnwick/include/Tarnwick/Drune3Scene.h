#pragma once

#include <cstdint>
#include <string>

namespace Tarnwick {

// A scene of a Drune3 show map.
class Drune3Scene {
public:
    explicit Drune3Scene(std::string nameScene = "Scene name") : name(std::move(nameScene)) {}
    std::string name;
    std::int64_t affectedPage = 0;
    bool hasPicture = true;
    std::int64_t index = 0;
    std::uint8_t dimmerValue = 100;
    std::uint16_t speedValue = 100;
    std::uint8_t redColor = 255, greenColor = 0, blueColor = 0;
    bool pause = false;

    static constexpr std::uint8_t dimmerNormalValue = 100;
    static constexpr std::uint16_t speedNormalValue = 100;
    static constexpr std::uint8_t redNormalColor = 255, greenNormalColor = 0, blueNormalColor = 0;
};

}  // namespace Tarnwick
