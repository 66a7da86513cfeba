#include "support/Esp82xx/ScriptedEsp8266.h"

#include <algorithm>

namespace {

bool startsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// The quoted fields of a command, backslash escapes undone.
std::vector<std::string> quoted(const std::string& line) {
    std::vector<std::string> fields;
    bool inside = false, escape = false;
    std::string field;
    for (const char c : line) {
        if (inside && escape) {
            field += c;
            escape = false;
        } else if (inside && c == '\\') {
            escape = true;
        } else if (c == '"') {
            if (inside) fields.push_back(field);
            field.clear();
            inside = !inside;
        } else if (inside) {
            field += c;
        }
    }
    return fields;
}

std::string afterEquals(const std::string& line) {
    const size_t at = line.find('=');
    return at == std::string::npos ? std::string() : line.substr(at + 1);
}

uint32_t word(const std::vector<uint8_t>& bytes, size_t at) {
    if (at + 4 > bytes.size()) return 0;
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

std::vector<uint8_t> loaderReply(uint8_t command, uint32_t value) {
    std::vector<uint8_t> reply = {0x01, command, 2, 0};
    for (int i = 0; i < 4; ++i) reply.push_back(uint8_t(value >> (8 * i)));
    reply.push_back(0);  // status: success
    reply.push_back(0);
    return reply;
}

}  // namespace

std::string ScriptedEsp8266::body(const std::string& line) {
    const std::string ok = "\r\nOK\r\n";
    const bool def = line.find("_DEF") != std::string::npos;
    if (line == "AT" || line == "AT+RST" || line == "AT+RESTORE" || startsWith(line, "AT+UART_"))
        return ok;
    if (line == "AT+GMR") return gmr + ok;
    if (startsWith(line, "AT+CWMODE_") && line.back() == '?')
        return "+CWMODE_" + std::string(def ? "DEF:" : "CUR:") +
               std::to_string(def ? modeStored : modeCurrent) + "\r\n" + ok;
    if (startsWith(line, "AT+CWMODE_")) {
        const int mode = std::atoi(afterEquals(line).c_str());
        if (mode < 1 || mode > 3) return "\r\nERROR\r\n";
        (def ? modeStored : modeCurrent) = mode;
        if (def) modeCurrent = mode;
        return ok;
    }
    if (startsWith(line, "AT+CWJAP_") && line.back() == '?') {
        if (joined.empty()) return "No AP\r\n" + ok;
        for (const AccessPoint& ap : visible)
            if (ap.ssid == joined)
                return "+CWJAP_" + std::string(def ? "DEF:" : "CUR:") + "\"" + ap.ssid + "\",\"" +
                       ap.mac + "\"," + std::to_string(ap.channel) + "," + std::to_string(ap.rssi) +
                       "\r\n" + ok;
        return "No AP\r\n" + ok;
    }
    if (startsWith(line, "AT+CWJAP_")) {
        const std::vector<std::string> fields = quoted(line);
        if (fields.size() != 2) return "\r\nERROR\r\n";
        for (const AccessPoint& ap : visible) {
            if (ap.ssid != fields[0]) continue;
            if (ap.password != fields[1]) return "WIFI DISCONNECT\r\n+CWJAP:2\r\n\r\nFAIL\r\n";
            joined = ap.ssid;
            return "WIFI DISCONNECT\r\nWIFI CONNECTED\r\nWIFI GOT IP\r\n" + ok;
        }
        return "+CWJAP:3\r\n\r\nFAIL\r\n";
    }
    if (line == "AT+CWQAP") {
        joined.clear();
        return ok + "WIFI DISCONNECT\r\n";
    }
    if (startsWith(line, "AT+CWLAPOPT=")) return ok;
    if (line == "AT+CWLAP") {
        std::string list;
        for (const AccessPoint& ap : visible)
            list += "+CWLAP:(" + std::to_string(ap.encryption) + ",\"" + ap.ssid + "\"," +
                    std::to_string(ap.rssi) + ",\"" + ap.mac + "\"," + std::to_string(ap.channel) +
                    ",-12,0)\r\n";
        return list + ok;
    }
    if (line == "AT+VORN_APL") return "+VORN_APL:" + std::to_string(visible.size()) + "\r\n" + ok;
    if (startsWith(line, "AT+VORN_APG=")) {
        const size_t index = size_t(std::atoi(afterEquals(line).c_str()));
        if (index >= visible.size()) return "\r\nERROR\r\n";
        const AccessPoint& ap = visible[index];
        return "+VORN_APG:(" + std::to_string(ap.encryption) + ",\"" + ap.ssid + "\"," +
               std::to_string(ap.rssi) + ",\"" + ap.mac + "\"," + std::to_string(ap.channel) +
               ")\r\n" + ok;
    }
    if (line == "AT+VORN_APF") return ok;
    if (startsWith(line, "AT+CWSAP_") && line.back() == '?')
        return "+CWSAP_" + std::string(def ? "DEF:" : "CUR:") + "\"" + apSsid + "\",\"" +
               apPassword + "\"," + std::to_string(apChannel) + "," + std::to_string(apEncryption) +
               "," + std::to_string(apMax) + "," + std::to_string(apHidden) + "\r\n" + ok;
    if (startsWith(line, "AT+CWSAP_")) {
        const std::vector<std::string> fields = quoted(line);
        if (fields.size() != 2) return "\r\nERROR\r\n";
        apSsid = fields[0];
        apPassword = fields[1];
        return ok;
    }
    if (line == "AT+CWLIF") {
        std::string list;
        for (const std::string& station : stations) list += station + "\r\n";
        return list + ok;
    }
    if (startsWith(line, "AT+CWDHCP_") && line.back() == '?')
        return "+CWDHCP_" + std::string(def ? "DEF:" : "CUR:") +
               std::to_string(def ? dhcpStored : dhcpCurrent) + "\r\n" + ok;
    if (startsWith(line, "AT+CWDHCP_")) {
        const std::string args = afterEquals(line);
        const int side = args.empty() ? -1 : args[0] - '0';
        const bool on = args.size() >= 3 && args[2] == '1';
        if (side < 0 || side > 2) return "\r\nERROR\r\n";
        int& state = def ? dhcpStored : dhcpCurrent;
        const int bits = side == 0 ? 1 : side == 1 ? 2 : 3;
        state = on ? (state | bits) : (state & ~bits);
        return ok;
    }
    if (startsWith(line, "AT+CIPSTA_") && line.back() == '?') {
        const std::string tag = def ? "+CIPSTA_DEF:" : "+CIPSTA_CUR:";
        return tag + "ip:\"" + (def ? staIpStored : staIp) + "\"\r\n" + tag + "gateway:\"" +
               (def ? staGatewayStored : staGateway) + "\"\r\n" + tag + "netmask:\"" +
               (def ? staMaskStored : staMask) + "\"\r\n" + ok;
    }
    if (startsWith(line, "AT+CIPSTA_")) {
        const std::vector<std::string> fields = quoted(line);
        if (fields.size() != 3) return "\r\nERROR\r\n";
        (def ? staIpStored : staIp) = fields[0];
        (def ? staGatewayStored : staGateway) = fields[1];
        (def ? staMaskStored : staMask) = fields[2];
        return ok;
    }
    if (startsWith(line, "AT+CIPAPMAC_") && line.back() == '?')
        return "+CIPAPMAC_" + std::string(def ? "DEF:" : "CUR:") + "\"" + apMac + "\"\r\n" + ok;
    if (startsWith(line, "AT+CIPAPMAC_") || startsWith(line, "AT+CIPSTAMAC_") ||
        startsWith(line, "AT+CIPAP_") || startsWith(line, "AT+CWDHCPS_"))
        return ok;
    if (line == "AT+CIFSR")
        return "+CIFSR:APIP,\"" + apIp + "\"\r\n+CIFSR:APMAC,\"" + apMac + "\"\r\n+CIFSR:STAIP,\"" +
               staIp + "\"\r\n+CIFSR:STAMAC,\"" + staMac + "\"\r\n" + ok;
    if (line == "AT+CIPMUX?") return "+CIPMUX:0\r\n" + ok;
    if (line == "AT+CIPMODE?") return "+CIPMODE:0\r\n" + ok;
    if (startsWith(line, "AT+CIPMUX=") || startsWith(line, "AT+CIPMODE=")) return ok;
    if (line == "AT+CIPSTATUS") {
        std::string list = "STATUS:" + std::string(links.empty() ? "5" : "3") + "\r\n";
        for (const std::string& link : links) list += "+CIPSTATUS:" + link + "\r\n";
        return list + ok;
    }
    if (startsWith(line, "AT+CIPSTART=")) return "CONNECT\r\n" + ok;
    if (startsWith(line, "AT+CIPSEND=")) return ok + "> ";
    if (startsWith(line, "AT+CIPCLOSE")) return "CLOSED\r\n" + ok;
    if (line == "AT+VORN_DHCPR" || line == "AT+VORN_APD") return ok;
    if (line == "AT+VORN_NAT?") return "+VORN_NAT:1,2,3,4,5,6,10.0.0.2,7,8\r\n" + ok;
    if (line == "AT+WPS=1") return "wps started\r\n" + ok;
    if (line == "AT+WPS=0") return "wps stoped\r\n" + ok;
    return "\r\nERROR\r\n";
}

std::vector<std::vector<uint8_t>> ScriptedEsp8266::answer(const std::vector<uint8_t>& command) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string line(command.begin(), command.end());
    commands.push_back(line);
    if (silent) return {};
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
        line.resize(line.size() - 2);
    std::string text;
    const auto replaced = replies.find(line);
    if (replaced != replies.end()) {
        text = replaced->second;
    } else {
        std::string said = script ? script(line) : std::string();
        // Data after a send prompt has no echo of its own.
        text = !said.empty() ? said
               : command.size() && command.back() != '\n'
                   ? "\r\nRecv " + std::to_string(command.size()) +
                         " bytes\r\n\r\nSEND OK\r\n\r\nOK\r\n"
                   : line + "\r\n" + body(line);
    }
    text = noise + text;
    std::vector<std::vector<uint8_t>> chunks;
    const size_t step = chunkSize ? chunkSize : std::max<size_t>(text.size(), 1);
    for (size_t at = 0; at < text.size(); at += step)
        chunks.emplace_back(text.begin() + long(at),
                            text.begin() + long(std::min(text.size(), at + step)));
    return chunks;
}

std::vector<std::vector<uint8_t>> ScriptedEsp8266::loaderFrame(const std::vector<uint8_t>& frame) {
    std::vector<std::vector<uint8_t>> replies = loaderNoise;
    for (auto& reply : loaderAnswer(frame)) replies.push_back(std::move(reply));
    return replies;
}

std::vector<std::vector<uint8_t>> ScriptedEsp8266::loaderAnswer(const std::vector<uint8_t>& frame) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (frame.size() < 8 || frame[0] != 0x00) return {};
    const uint8_t command = frame[1];
    const size_t length = size_t(frame[2]) | size_t(frame[3]) << 8;
    if (frame.size() != 8 + length) return {};
    const uint32_t checksum = word(frame, 4);
    switch (command) {
        case 0x08: {
            ++syncs;
            if (syncsIgnored > 0) {
                --syncsIgnored;
                return {};
            }
            // The ROM answers a synchronisation several times.
            return {loaderReply(0x08, 0x20120707), loaderReply(0x08, 0x20120707)};
        }
        case 0x02: {
            if (failFlashBegin || length != 16) return {loaderReply(0x02, 0)};
            Image image;
            image.eraseSize = word(frame, 8);
            image.blocks = word(frame, 12);
            image.blockSize = word(frame, 16);
            image.address = word(frame, 20);
            images.push_back(image);
            return {loaderReply(0x02, 1)};
        }
        case 0x03: {
            if (images.empty() || length < 16) return {loaderReply(0x03, 0)};
            Image& image = images.back();
            uint32_t sum = 0xEF;
            for (size_t i = 8 + 16; i < frame.size(); ++i) sum ^= frame[i];
            if (sum != checksum) ++image.badChecksums;
            image.bytes.insert(image.bytes.end(), frame.begin() + 8 + 16, frame.end());
            return {loaderReply(0x03, 1)};
        }
        case 0x04:
            flashEnded = true;
            return {loaderReply(0x04, 1)};
        default:
            return {};
    }
}
