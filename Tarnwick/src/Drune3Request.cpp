#include "Tarnwick/Drune3Request.h"

#include "OlderDeviceBytes.h"
#include "Tarnwick/Drune3Protocol.h"

namespace Tarnwick {

using namespace OlderDeviceBytes;

std::string stringFromUIntArray(const std::vector<std::uint8_t>& data) {
    std::string text;
    for (std::uint8_t byte : data) {
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

void Drune3Request::dataToRequest(const std::vector<std::uint8_t>& data) {
    const std::size_t n = data.size();
    const std::uint8_t* d = data.data();
    if (!hasIdentifier(d, n, Drune3Protocol::deviceId)) {
        valid = false;
        return;
    }
    const bool wide = Drune3Protocol::firmwareVersionStatic() >= 2.0f;
    if (n < (wide ? 10u : 9u)) {
        valid = false;
        return;
    }
    shiftBit = wide ? 1 : 0;
    opCode = static_cast<std::uint16_t>(readLe(d, 8, wide ? 2 : 1));
    switch (opCode) {
        case Drune3Protocol::opCodeSystemStatus:
            parseStatus(data);
            break;
        case Drune3Protocol::opCodeStatusVersion:
            if (n < 14) {
                valid = false;
                return;
            }
            statusVersion = static_cast<std::uint32_t>(readLe(d, 10, 4));
            break;
        case Drune3Protocol::opCodeGetSaltMessage:
            if (n < 54) {
                valid = false;
                return;
            }
            timeStampReply = readLe(d, 10, 8);
            authStatus = static_cast<std::uint32_t>(readLe(d, 18, 4));
            saltMessage.assign(d + 22, d + 54);
            break;
        case Drune3Protocol::opCodeAuthentification:
            if (n < 22) {
                valid = false;
                return;
            }
            timeStampReply = readLe(d, 10, 8);
            authStatus = static_cast<std::uint32_t>(readLe(d, 18, 4));
            if (authStatus == 0) isAuthentificated = true;
            break;
        default:
            break;
    }
}

void Drune3Request::parseStatus(const std::vector<std::uint8_t>& data) {
    const std::size_t n = data.size();
    const std::uint8_t* d = data.data();
    const std::size_t s = static_cast<std::size_t>(shiftBit);
    if (n < 10 + s) {
        valid = false;
        return;
    }
    versionNr = d[9 + s];
    std::size_t shift = 0;
    if (versionNr == 0) {
        if (n < 11) {
            valid = false;
            return;
        }
        versionNr = d[10];
        shift = 1;
    }
    const std::size_t p = 10 + s + shift;
    if (n < p + 45) {
        valid = false;
        return;
    }
    auto name = [&](std::size_t at) {
        std::vector<std::uint8_t> field(d + at, d + at + 12);
        field.push_back(0);
        return stringFromUIntArray(field);
    };
    sceneNr = static_cast<std::uint16_t>(readLe(d, p, 2));
    sceneName = name(p + 2);
    zoneNumber = d[p + 14];
    zoneName = name(p + 15);
    dimmerValue = static_cast<std::uint16_t>(readLe(d, p + 27, 2));
    redColor = d[p + 29];
    greenColor = d[p + 30];
    blueColor = d[p + 31];
    speedValue = static_cast<std::uint16_t>(readLe(d, p + 32, 2));
    speedIconVisible = d[p + 34] != 0;
    colorIconVisible = d[p + 35] != 0;
    dimmerIconVisible = d[p + 36] != 0;
    clientCount = d[p + 37];
    isLiveMode = d[p + 38] != 0;
    currentScreen = d[p + 39];
    statusLed = d[p + 40];
    zoneCount = d[p + 41];
    sceneState = d[p + 42];
    imageDisplay = d[p + 43] == 1;
    imageFullScreen = d[p + 44] == 1;
    if (n <= p + 45) return;
    std::size_t next = 0;
    if (versionNr < 4) {
        next = p + 51;
        if (n < next) return;  // cut inside the extra colours: they stay 0
        extraColorId1 = static_cast<std::uint16_t>(readLe(d, p + 45, 2));
        extraColorId2 = static_cast<std::uint16_t>(readLe(d, p + 47, 2));
        extraColorId3 = static_cast<std::uint16_t>(readLe(d, p + 49, 2));
    } else {
        next = p + 54;
        if (n < next) return;
        extraColorId1 = static_cast<std::uint16_t>(readLe(d, p + 45, 2));
        extraColor1 = d[p + 47];
        extraColorId2 = static_cast<std::uint16_t>(readLe(d, p + 48, 2));
        extraColor2 = d[p + 50];
        extraColorId3 = static_cast<std::uint16_t>(readLe(d, p + 51, 2));
        extraColor3 = d[p + 53];
    }
    if (versionNr == 3 && n > next) isAuthentificated = d[next] != 0;
}

}  // namespace Tarnwick
