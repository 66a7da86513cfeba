#include "Tarnwick/EnumerationRequest.h"

#include "OlderDeviceBytes.h"

namespace Tarnwick {

using namespace OlderDeviceBytes;

void EnumerationRequest::dataToRequest(const std::vector<std::uint8_t>& data) {
    idDevice.clear();
    name.clear();
    password.clear();
    opCode = 0;
    serial32 = 0;
    firmwareVersion = 0;
    const std::size_t n = data.size();
    const std::uint8_t* d = data.data();
    if (n < 8) return;
    idDevice.assign(d, d + 8);
    if (n >= 10) opCode = static_cast<std::uint16_t>(readLe(d, 8, 2));
    if (n >= 20) name = utf8OrEmpty(readText(d, 10, 10));
    const std::string id = identifier();
    if (id == "Drune_U1") {
        if (n < 30) return;
        password = utf8OrEmpty(readText(d, 20, 10));
        if (n < 34) return;
        serial32 = static_cast<std::uint32_t>(readLe(d, 32, 2));
    } else if (id == "Drune_3A") {
        if (n < 32) return;
        firmwareVersion = static_cast<std::uint16_t>(readLe(d, 30, 2));
        if (n < 40) return;
        serial32 = static_cast<std::uint32_t>(readLe(d, 36, 4));
        if (n >= 58 && firmwareVersion >= 200) port = static_cast<std::uint16_t>(readLe(d, 56, 2));
    } else if (id == "Parvo_7B") {
        if (n < 30) return;
        password = utf8OrEmpty(readText(d, 20, 10));
        if (n < 32) return;
        firmwareVersion = static_cast<std::uint16_t>(readLe(d, 30, 2));
        if (n < 40) return;
        serial32 = static_cast<std::uint32_t>(readLe(d, 36, 4));
        if (n < 42) return;
        alarmDuree = static_cast<std::uint16_t>(readLe(d, 40, 2));
        if (n < 44) return;
        sizeMemory = static_cast<std::uint16_t>(readLe(d, 42, 2));
    }
}

}  // namespace Tarnwick
