#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Qor_OrbNetDevice;
class Qor_RemoteControlInterface;

// What the wall controllers' remote controls share: the 14-byte remote event request
// (family id, opcode 101, event id, event type, value) and the form in which a caller's
// control name may go into the log.
struct Qor_OrbNetRemoteEvent {
    static constexpr uint16_t OpRemoteEvent = 101;
    static constexpr size_t RequestSize = 14;

    static std::vector<uint8_t> request(const char* kemId, uint8_t id, uint8_t type,
                                        unsigned short value);
    // Bytes outside printable ASCII, and the backslash, as \xHH.
    static std::string escaped(const std::string& text);
    // The named event (names in event-id order) as its request, under the device mutex:
    // refused (24) before the start and for a name not in the list, which is logged
    // escaped under the model's method, followed by the model's words for it.
    static bool sendNamed(Qor_RemoteControlInterface& remote, Qor_OrbNetDevice* device,
                          const char* const* names, size_t count, const std::string& control,
                          uint8_t type, unsigned short value, const char* method,
                          const char* notSupported,
                          const std::function<bool(const std::vector<uint8_t>&)>& send);
};
