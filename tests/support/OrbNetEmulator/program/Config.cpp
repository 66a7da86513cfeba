/*
 * Turns key and value texts into a checked Config. readFile splits each line and hands the pair to
 * set, which picks the field by key, converts the value with the small parsers and reports a
 * refusal through error. finish comes last, once the keys are in, because it replaces zeros that
 * mean "take it from other fields" with real values and checks sizes against each other. A plain
 * key overwrites its earlier value, so a later source wins, while broadcast, peer-net, fault and
 * storage keys append.
 */
#include "Config.h"

#include <arpa/inet.h>

#include <fstream>

#include "EmulatorDisk.h"

namespace emu {

namespace {
// Text made only of blanks gives an empty string; without the early return, substr would be asked
// to start at npos and throw.
std::string trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Base 0 lets the prefix choose the base: "0x10" is 16, "010" is 8 and "10" is ten. out may be
// written even when the result is false.
bool parseNumber(const std::string& text, uint64_t max, uint64_t& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stoull(text, &used, 0);
    } catch (...) {
        return false;
    }
    // The used count refuses trailing text such as "12ms". The sign test is needed because stoull
    // accepts "-1" and wraps it to the largest value.
    return used == text.size() && out <= max && text[0] != '-';
}

// Parses into a local first, so a refused text leaves the field as it was.
template <typename T>
bool number(const std::string& text, T& out, uint64_t max = ~T(0)) {
    uint64_t value = 0;
    if (!parseNumber(text, max, value)) return false;
    out = T(value);
    return true;
}

// The returns parse as (out = true), true: they store the value, then report success. Other
// spellings, such as "yes" or "ON", are refused and leave out alone.
bool flag(const std::string& text, bool& out) {
    if (text == "1" || text == "on" || text == "true") return out = true, true;
    if (text == "0" || text == "off" || text == "false") return out = false, true;
    return false;
}

// A size of 0 accepts any length; otherwise the byte count must match, so hw-uid must come to
// exactly 16 bytes.
bool hexOfSize(const std::string& text, size_t size, Bytes& out) {
    Bytes bytes;
    if (!fromHex(text, bytes) || (size && bytes.size() != size)) return false;
    out = bytes;
    return true;
}
}  // namespace

// Takes dotted IPv4 text only, no host names. out is untouched on failure.
bool parseAddress(const std::string& text, in_addr_t& out) {
    in_addr value{};
    if (inet_pton(AF_INET, text.c_str(), &value) != 1) return false;
    out = value.s_addr;
    return true;
}

std::string addressText(in_addr_t address) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr value{};
    value.s_addr = address;
    inet_ntop(AF_INET, &value, text, sizeof text);
    return text;
}

// A field can already hold the new value when this returns false, as with udp-port 0, so a false
// result leaves the Config fit only for reporting the error.
bool Config::set(const std::string& key, const std::string& value, std::string& error) {
    bool ok = true;
    in_addr_t addressValue = 0;
    if (key == "address") {
        ok = parseAddress(value, address);
    } else if (key == "udp-port") {
        ok = number(value, udpPort) && udpPort;
    } else if (key == "tcp-port") {
        ok = number(value, tcpPort);
    } else if (key == "broadcast") {
        ok = parseAddress(value, addressValue);
        if (ok) broadcasts.push_back(addressValue);
    } else if (key == "peer-net") {
        // Without a slash, substr takes the whole text and the prefix stays 32, which means a
        // single host.
        const size_t slash = value.find('/');
        unsigned prefix = 32;
        ok = parseAddress(value.substr(0, slash), addressValue) &&
             (slash == std::string::npos || number(value.substr(slash + 1), prefix, 32));
        // Prefix 24 gives ~0u << 8 = 0xFFFFFF00, turned to network order to match the address.
        // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined. The
        // network is stored masked, so host bits in the setting have no effect.
        const in_addr_t mask = prefix ? htonl(~0u << (32 - prefix)) : 0;
        if (ok) peerNets.emplace_back(addressValue & mask, mask);
    } else if (key == "dialect") {
        ok = value == "drune1" || value == "standard";
        drune1Dialect = value == "drune1";
    } else if (key == "family") {
        family = familyFromText(value);
        ok = family > 0;
    } else if (key == "serial") {
        ok = number(value, serial);
    } else if (key == "name") {
        name = value;
    } else if (key == "device-password") {
        devicePassword = value;
    } else if (key == "firmware") {
        ok = number(value, firmware);
    } else if (key == "product-code") {
        ok = number(value, productCode);
    } else if (key == "memory-kib") {
        ok = number(value, memoryKiB);
    } else if (key == "protocol-version") {
        ok = number(value, protocolVersion);
    } else if (key == "adapter-id") {
        ok = number(value, adapterId);
    } else if (key == "busy") {
        ok = number(value, busy, 255);
    } else if (key == "record-version") {
        // finish uses this as an index into a five-entry table, so a value outside 1 to 4 must be
        // refused here.
        ok = number(value, recordVersion, 4) && recordVersion >= 1;
    } else if (key == "record-address") {
        recordAddressNone = value == "none";
        ok = recordAddressNone || parseAddress(value, recordAddress);
    } else if (key == "record-port") {
        ok = number(value, recordPort);
    } else if (key == "login") {
        login = value;
    } else if (key == "password") {
        password = value;
    } else if (key == "require-login") {
        ok = flag(value, requireLogin);
    } else if (key == "secrets") {
        secrets = value;
    } else if (key == "login-prefix-secret") {
        loginPrefixSecret = value;
    } else if (key == "cipher") {
        if (value == "none")
            cipher = Cipher::None;
        else if (value == "ecc-aes256")
            cipher = Cipher::EccAes256;
        else if (value == "ecc-aes128")
            cipher = Cipher::EccAes128;
        else if (value == "simple-aes")
            cipher = Cipher::SimpleAes;
        else
            ok = false;
    } else if (key == "crypto-state") {
        ok = number(value, cryptoState, 255);
        // The starting state of a connection follows the configured one, but a refused value
        // leaves it alone.
        if (ok) cryptoStateAtConnect = cryptoState;
    } else if (key == "ecc-private-secret") {
        eccPrivateSecret = value;
    } else if (key == "link-iv-secret") {
        linkIvSecret = value;
    } else if (key == "aes-key-secret") {
        aesKeySecret = value;
    } else if (key == "send-buffer") {
        ok = number(value, sendBuffer, 65536);
    } else if (key == "poll-reply-size") {
        ok = number(value, pollReplySize, 1024);
    } else if (key == "mode-ack") {
        ok = flag(value, modeAck);
    } else if (key == "erase-ack") {
        ok = (value == "16" || value == "8" || value == "0" || value == "none");
        eraseAck = value == "none" ? 0 : std::atoi(value.c_str());
    } else if (key == "erase-delay-ms") {
        ok = number(value, eraseDelayMs, 3600000);
    } else if (key == "key-drop-ms") {
        ok = number(value, keyDropMs, 60000);
    } else if (key == "show-memory") {
        ok = number(value, showMemory, 64u << 20);
    } else if (key == "show-data") {
        ok = hexOfSize(value, 0, showData);
    } else if (key == "config-size") {
        ok = number(value, configSize, 1u << 20);
    } else if (key == "config-data") {
        ok = hexOfSize(value, 0, configData);
    } else if (key == "usb-name") {
        usbName = value;
    } else if (key == "firmware-date") {
        ok = number(value, firmwareDate);
    } else if (key == "module-version") {
        ok = number(value, moduleVersion);
    } else if (key == "hw-uid") {
        ok = hexOfSize(value, 16, hwUid);
    } else if (key == "dmx-info") {
        ok = hexOfSize(value, 22, dmxInfo);
    } else if (key == "restart-ms") {
        ok = number(value, restartMs, 600000);
    } else if (key == "time-limit") {
        ok = number(value, timeLimit, 3600) && timeLimit;
    } else if (key == "record") {
        recordPath = value;
    } else if (key == "record-dmx") {
        ok = value == "full" || value == "fields" || value == "off";
        recordDmx = value == "full" ? 2 : value == "fields" ? 1 : 0;
    } else if (key == "control") {
        controlPath = value;
    } else if (key == "fault") {
        // Kept as text: Emulator::run parses the rules, so a malformed one passes here and stops
        // the program there.
        faults.push_back(value);
    } else if (isStorageKey(key)) {
        // Returns at once so that the checker's own message is not replaced by the general one
        // below.
        if (!checkStorageSetting(key, value, error)) return false;
        storage.emplace_back(key, value);
    } else {
        error = "unknown key " + key;
        return false;
    }
    if (!ok) error = "bad value for " + key + ": " + value;
    return ok;
}

// Stops at the first bad line; the lines before it have already been applied.
bool Config::readFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    // The loop header raises the count, so blank and comment lines count too and the reported
    // number is the line's place in the file.
    for (unsigned number = 1; std::getline(in, line); ++number) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Only the first equals sign splits, so "name = a=b" gives the value "a=b".
        const size_t equal = line.find('=');
        if (equal == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected key = value";
            return false;
        }
        if (!set(trim(line.substr(0, equal)), trim(line.substr(equal + 1)), error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

bool Config::finish(std::string& error) {
    // Zero stands for unset, so the all-zero address is refused as well.
    if (!address) {
        error = "an address is required (--address)";
        return false;
    }
    // Runs before the defaults, so a field the dialect leaves at zero is still filled below.
    if (drune1Dialect && !finishDrune1(*this, error)) return false;
    if (!sendBuffer) sendBuffer = family == 1 ? 1022 : (family == 2 || family == 4) ? 1460 : 600;
    if (!pollReplySize) {
        // Indexed by record version: version 2 gives 51. The first entry only fills the place of
        // version 0, which set refuses.
        static const size_t sizes[] = {0, 42, 51, 56, 58};
        pollReplySize = sizes[recordVersion];
    }
    if (!recordPort) recordPort = tcpPort ? tcpPort : 2431;
    // The cast widens before the multiplication where size_t has 64 bits: 4194304 KiB times 1024
    // would wrap to 0 in 32 bits.
    if (!showMemory) showMemory = size_t(memoryKiB) * 1024;
    // Needs showMemory settled above. The Emulator constructor copies both blocks into buffers of
    // these sizes without a check of its own, so a larger block would write past the end.
    if (showData.size() > showMemory || configData.size() > configSize) {
        error = "show-data or config-data is larger than its memory";
        return false;
    }
    if (usbName.empty()) usbName = name;
    return true;
}

}  // namespace emu
