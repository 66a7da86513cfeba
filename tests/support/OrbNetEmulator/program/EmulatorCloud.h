#pragma once

#include <map>
#include <string>
#include <vector>

#include "Wire.h"
#include "support/Esp82xx/ScriptedEsp8266.h"

// The device's cloud, Wi-Fi module and bootloader state (EmulatorCloud.cpp): the find-me
// stamp, the cloud signing key the test made, and a scripted AT module.
namespace emu {

class CloudSigner {
public:
    CloudSigner() = default;
    ~CloudSigner();
    CloudSigner(const CloudSigner&) = delete;
    CloudSigner& operator=(const CloudSigner&) = delete;

    // A P-256 private key in PEM (as openssl ecparam -genkey writes it).
    bool load(const std::string& path, std::string& error);
    bool ready() const { return _key != nullptr; }
    // ECDSA over SHA-256 of the message: r then s, 32 big-endian bytes each.
    bool sign(const Bytes& message, Bytes& signature) const;

private:
    void* _key = nullptr;
};

struct WifiModule {
    struct AccessPoint {
        int encryption = 3;
        std::string ssid;
        int rssi = -50;
        std::string mac = "00:11:22:33:44:55";
        int channel = 1;
    };
    bool forwarding = false;
    std::vector<AccessPoint> accessPoints;
    // Answers for exact command texts, in place of the built-in ones.
    std::map<std::string, Bytes> answers;
    long muteAnswers = 0;  // commands acknowledged but left unanswered
    // When on, the scripted ESP8266 answers every command the exact answers leave (echo
    // included, as the module writes it), in place of the built-in answers.
    bool useScripted = false;
    ScriptedEsp8266 scripted;
    // The module's answer to a command (without the packet around it).
    Bytes answer(const std::string& command);
    Bytes scriptedAnswer(const std::string& command);
    // The "wifi-scripted…" control commands (EmulatorWifiModule.cpp).
    bool scriptedCommand(const std::string& verb, const std::string& rest, std::string& answer);
};

struct CloudState {
    uint64_t lastFindMe = 0;
    long flipByte = -1;  // one signature byte flipped, for the next association only
    uint16_t bootloaderVersion = 0x0102;
    CloudSigner signer;
    WifiModule wifi;
};

}  // namespace emu
