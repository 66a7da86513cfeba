#pragma once

#include <cstdint>

// Request and reply sizes per opcode on a device's command connection. The
// header and stamped waiters read exactly the reply size; 0 means the opcode
// has no entry (versioned replies announce their own length).
class Qor_OrbNetPacketSizes {
public:
    static uint32_t getPacketSizeStatic(uint16_t opCode, bool reply);
};
