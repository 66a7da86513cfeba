#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnwick {

// A parsed discovery reply. Fields are read only when the datagram reaches
// their end; a short or foreign datagram leaves them at their reset values.
class EnumerationRequest {
public:
    bool valid = false;
    std::uint16_t opCode = 0;
    std::vector<std::uint8_t> idDevice = std::vector<std::uint8_t>(8, 0);
    std::string name;
    std::string password;
    std::uint32_t serial32 = 0;
    std::uint16_t firmwareVersion = 0;
    std::uint16_t alarmDuree = 0;
    std::uint16_t sizeMemory = 0;
    std::uint16_t port = 2431;

    void dataToRequest(const std::vector<std::uint8_t>& data);
    std::string identifier() const { return std::string(idDevice.begin(), idDevice.end()); }
};

}  // namespace Tarnwick
