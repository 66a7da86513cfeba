#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Wire.h"

namespace emu {

// What the emulated device is and how it behaves. Every field has a key of
// the same name in the config file ("key = value") and on the command line
// ("--key value"); the command line wins. README.md lists them.
struct Config {
    // Network.
    in_addr_t address = 0;  // network order; required
    uint16_t udpPort = 2430;
    uint16_t tcpPort = 0;               // direct-connection listener, 0 = none
    std::vector<in_addr_t> broadcasts;  // extra receive addresses for discovery polls
    std::vector<std::pair<in_addr_t, in_addr_t>> peerNets;  // (network, mask) for connect-back

    // Identity and the discovery record.
    int family = 8;
    uint32_t serial = 1000001;
    std::string name = "Emulator";
    std::string devicePassword;
    uint16_t firmware = 100;
    uint32_t productCode = 0x80000005u;
    uint32_t memoryKiB = 64;
    uint32_t protocolVersion = 18;
    uint8_t adapterId = 0;
    uint8_t busy = 0;
    int recordVersion = 4;  // 1: opcode 1, 42 bytes; 2: 51; 3: 56; 4: 58
    bool recordAddressNone = false;
    in_addr_t recordAddress = 0;  // 0: the bound address
    uint16_t recordPort = 0;      // 0: tcpPort, else 2431

    // Login of direct connections.
    std::string login = "admin";
    std::string password;
    bool requireLogin = true;
    std::string secrets;  // secrets file: "name = hex" lines
    std::string loginPrefixSecret = "login_key_prefix";

    // Link cipher.
    enum class Cipher { None, EccAes256, EccAes128, SimpleAes } cipher = Cipher::None;
    int cryptoState = 1;
    // What a new command connection starts from: the link is agreed per connection.
    int cryptoStateAtConnect = 1;
    std::string eccPrivateSecret = "orbnet_emulator.ecc_private";
    std::string linkIvSecret = "orbnet_emulator.link_iv";
    std::string aesKeySecret = "orbnet_emulator.aes_key";

    // Behaviour.
    size_t sendBuffer = 0;     // 0: by family (600, 1460 or 1022)
    size_t pollReplySize = 0;  // 0: by record version
    bool modeAck = true;
    int eraseAck = 16;  // 16, 8 (one-byte opcode echo) or 0 (none)
    // After a command connection with an agreed key closes, the device answers the crypto
    // state 0 (not ready) for this long while it drops its key.
    unsigned keyDropMs = 0;
    unsigned eraseDelayMs = 0;
    size_t showMemory = 0;  // 0: memoryKiB * 1024
    Bytes showData;         // copied to show address 0 at start
    size_t configSize = 1024;
    Bytes configData;
    std::string usbName;  // empty: name
    uint64_t firmwareDate = 0;
    uint32_t moduleVersion = 0x00010203;
    Bytes hwUid = Bytes(16, 0);
    Bytes dmxInfo = Bytes(22, 0);
    unsigned restartMs = 2000;
    bool drune1Dialect = false;  // "dialect drune1": EmulatorDrune1.cpp

    // Run.
    unsigned timeLimit = 60;
    std::string recordPath;
    int recordDmx = 2;  // 2: channel values too, 1: the frame's fields only, 0: no DMX lines
    std::string controlPath;
    std::vector<std::string> faults;
    std::vector<std::pair<std::string, std::string>> storage;  // EmulatorDisk.h

    // Applies one key; false with a reason when the key or value is bad.
    bool set(const std::string& key, const std::string& value, std::string& error);
    bool readFile(const std::string& path, std::string& error);
    // Fills the defaults that depend on other fields; false when the config is unusable.
    bool finish(std::string& error);
};

// The Drune 1's older dialect over the other settings; false when they contradict it.
bool finishDrune1(Config& config, std::string& error);
bool parseAddress(const std::string& text, in_addr_t& out);
std::string addressText(in_addr_t address);

}  // namespace emu
