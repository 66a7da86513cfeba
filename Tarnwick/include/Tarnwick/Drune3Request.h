#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnwick {

// Every byte as the character of that code point; zeros stay in the text.
std::string stringFromUIntArray(const std::vector<std::uint8_t>& data);

// One reply of a Drune3 controller. A reply shorter than the fields of its
// opcode is not valid: nothing is read past its bytes.
class Drune3Request {
public:
    explicit Drune3Request(float firmwareVersion) : m_druneFirmwareVersion(firmwareVersion) {}

    bool valid = true;
    std::uint16_t opCode = 0;
    std::int64_t shiftBit = 0;
    std::uint8_t versionNr = 0;
    std::uint16_t sceneNr = 0;
    std::string sceneName;
    std::uint8_t zoneNumber = 0;
    std::string zoneName;
    std::uint16_t dimmerValue = 0;
    std::uint8_t redColor = 0, greenColor = 0, blueColor = 0;
    std::uint16_t speedValue = 0;
    bool speedIconVisible = false, colorIconVisible = false, dimmerIconVisible = false;
    std::uint8_t clientCount = 0;
    bool isLiveMode = false;
    std::uint8_t currentScreen = 0;
    std::uint8_t statusLed = 0;
    std::uint8_t zoneCount = 0;
    std::uint8_t sceneState = 0;
    bool imageDisplay = false, imageFullScreen = false;
    std::uint16_t extraColorId1 = 0, extraColorId2 = 0, extraColorId3 = 0;
    std::uint8_t extraColor1 = 0, extraColor2 = 0, extraColor3 = 0;
    bool isAuthentificated = false;
    std::uint32_t statusVersion = 2;
    std::uint64_t timeStampReply = 0;
    std::uint32_t authStatus = 10;
    std::vector<std::uint8_t> saltMessage = std::vector<std::uint8_t>(32, 0);

    float druneFirmwareVersion() const { return m_druneFirmwareVersion; }

    // Opcode width from the class-wide firmware version (two bytes from 2.0).
    void dataToRequest(const std::vector<std::uint8_t>& data);

private:
    void parseStatus(const std::vector<std::uint8_t>& data);
    float m_druneFirmwareVersion;
};

}  // namespace Tarnwick
