#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarnwick {

// Constants and requests of the Drune3 controller's TCP protocol.
class Drune3Protocol {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::uint16_t PORT = 2431;
    static constexpr char deviceId[9] = "Drune_3A";
    static constexpr std::uint32_t STATUS_VERSION = 13;
    static constexpr std::uint16_t opCodeEnumerate = 0;
    static constexpr std::uint16_t opCodePollReply = 201;
    static constexpr std::uint16_t opCodePollReply2 = 513;
    static constexpr std::uint16_t opCodeStatusVersion = 9;
    static constexpr std::uint16_t opCodeFileRead = 31;
    static constexpr std::uint16_t opCodeFileReply = 32;
    static constexpr std::uint16_t opCodeSystemStatus = 35;
    static constexpr std::uint16_t opCodeQuit = 60;
    static constexpr std::uint16_t opCodeGetSaltMessage = 71;
    static constexpr std::uint16_t opCodeAuthentification = 72;
    static constexpr std::uint16_t opCodeSimulation = 101;
    static constexpr std::uint16_t opCodeTriggering = 109;
    static constexpr std::size_t authentificationSize = 114;
    static constexpr std::size_t signedSize = 82;

    // Selects the opcode width of replies (two bytes from 2.0); 0 at start.
    static float firmwareVersionStatic();
    static void setFirmwareVersionStatic(float version);

    static Bytes enumerate();
    static Bytes version();
    static Bytes salt(std::uint64_t millisecondsSince1970);
    static Bytes quit();
    // Button simulation: 12 bytes below firmware 2.0, 14 (two-byte opcode and
    // a trailing zero) from 2.0.
    static Bytes simulation(std::uint8_t button, std::uint8_t event, std::uint8_t value, bool wide);
    // File request: 559 bytes below firmware 2.0, 560 (two-byte opcode) from 2.0;
    // the path is cut or zero-padded to its 32-byte field.
    static Bytes fileRequest(const Bytes& path, std::uint8_t numRead, bool wide);
    static Bytes trigger(std::uint16_t scene, std::uint8_t zone, std::uint8_t command,
                         std::uint16_t dimmer, std::uint16_t speed, std::uint32_t color);
    // The authentication request: the login field reads `loginValue` over
    // `login`, the digest is HMAC-SHA256 keyed by prefix + password over
    // bytes 0-81. Empty when the prefix is empty (no login is made then).
    static Bytes authentification(std::uint64_t timestamp, const Bytes& login,
                                  const Bytes& loginValue, const Bytes& salt,
                                  const std::string& keyPrefix, const std::string& password);

private:
    static Bytes header(std::uint16_t opCode);
};

}  // namespace Tarnwick
