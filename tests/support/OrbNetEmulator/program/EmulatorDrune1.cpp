#include "Config.h"

namespace emu {

// The Drune 1 wall interfaces (family 2, "Drune_U1") speak the older dialect: the host sends
// every request in a 1460-byte block, the device acknowledges neither the mode nor the show
// erase, answers polls with the 51-byte record and is reached only by connecting back to the
// host, with no login. Their files (28-31) come in the older layout, which the storage tells
// apart by itself.
bool finishDrune1(Config& config, std::string& error) {
    if (config.family != 2) {
        error = "dialect drune1 is the Drune_U1 family's";
        return false;
    }
    if (config.tcpPort) {
        error = "a Drune 1 has no direct-connection listener (tcp-port)";
        return false;
    }
    config.sendBuffer = 1460;
    config.modeAck = false;
    config.eraseAck = 0;
    config.recordVersion = 2;
    config.pollReplySize = 51;
    return true;
}

}  // namespace emu
