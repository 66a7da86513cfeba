#include <sstream>

#include "EmulatorCloud.h"

// The scripted ESP8266 behind the device's AT forwarding, and its control commands.
namespace emu {

Bytes WifiModule::scriptedAnswer(const std::string& command) {
    const std::vector<uint8_t> line(command.begin(), command.end());
    Bytes whole;
    for (const auto& chunk : scripted.answer(line))
        whole.insert(whole.end(), chunk.begin(), chunk.end());
    return whole;
}

bool WifiModule::scriptedCommand(const std::string& verb, const std::string& rest,
                                 std::string& answer) {
    std::istringstream words(rest);
    if (verb == "wifi-scripted") {
        // wifi-scripted on|off
        std::string mode;
        words >> mode;
        if (mode != "on" && mode != "off") {
            answer = "error wifi-scripted on|off";
            return true;
        }
        useScripted = mode == "on";
        answer = "ok";
        return true;
    }
    if (verb == "wifi-scripted-ap") {
        // wifi-scripted-ap ENCRYPTION RSSI MAC CHANNEL PASSWORD SSID (the rest of the line)
        ScriptedEsp8266::AccessPoint ap;
        if (!(words >> ap.encryption >> ap.rssi >> ap.mac >> ap.channel >> ap.password)) {
            answer = "error wifi-scripted-ap ENCRYPTION RSSI MAC CHANNEL PASSWORD SSID";
            return true;
        }
        std::getline(words, ap.ssid);
        if (!ap.ssid.empty() && ap.ssid[0] == ' ') ap.ssid.erase(0, 1);
        scripted.visible.push_back(ap);
        answer = "ok " + std::to_string(scripted.visible.size());
        return true;
    }
    if (verb == "wifi-scripted-state") {
        answer = "ok mode=" + std::to_string(scripted.modeCurrent) + "/" +
                 std::to_string(scripted.modeStored) +
                 " dhcp=" + std::to_string(scripted.dhcpCurrent) + "/" +
                 std::to_string(scripted.dhcpStored) + " sta-stored=" + scripted.staIpStored +
                 " joined=" + scripted.joined;
        return true;
    }
    return false;
}

}  // namespace emu
