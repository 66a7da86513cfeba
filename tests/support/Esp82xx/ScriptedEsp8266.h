#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A scripted ESP8266 written from the AT and ROM-loader exchanges the driver speaks: it
// echoes each command line, answers from its own state and ends with a final line; the
// test can make it silent, split its answers into chunks, put noise in front of them or
// replace any answer. In SLIP mode it is the ROM loader: it answers synchronisation, flash
// begin, data and end, and records each image it is sent.
class ScriptedEsp8266 {
public:
    struct AccessPoint {
        int encryption = 3;
        std::string ssid;
        int rssi = -60;
        std::string mac;
        int channel = 1;
        std::string password;
    };
    struct Image {
        uint32_t address = 0;
        uint32_t eraseSize = 0;
        uint32_t blocks = 0;
        uint32_t blockSize = 0;
        std::vector<uint8_t> bytes;  // every block's data, padding included
        uint32_t badChecksums = 0;
    };

    // The answer to one command line (without its "\r\n"), in the chunks it is delivered.
    std::vector<std::vector<uint8_t>> answer(const std::vector<uint8_t>& command);
    // ROM loader: the decoded request frames in, the reply frames (not yet SLIP-encoded) out.
    std::vector<std::vector<uint8_t>> loaderFrame(const std::vector<uint8_t>& frame);
    void bootloaderReset() { ++resets; }

    // Behaviour.
    bool silent = false;
    size_t chunkSize = 0;                                   // 0: whole answer in one chunk
    std::string noise;                                      // sent before the echo
    std::map<std::string, std::string> replies;             // command line -> whole answer
    std::function<std::string(const std::string&)> script;  // first say, "" to fall through

    // State.
    int modeCurrent = 3, modeStored = 3;
    int dhcpCurrent = 3, dhcpStored = 3;
    std::string staIp = "192.168.1.20", staGateway = "192.168.1.1", staMask = "255.255.255.0";
    std::string staIpStored = "192.168.1.20", staGatewayStored = "192.168.1.1",
                staMaskStored = "255.255.255.0";
    std::string apIp = "192.168.4.1", apMac = "1a:fe:34:00:00:01", staMac = "18:fe:34:00:00:01";
    std::vector<AccessPoint> visible;
    std::string joined;  // SSID, empty: No AP
    std::string apSsid = "AP", apPassword = "12345678";
    int apChannel = 1, apEncryption = 3, apMax = 4, apHidden = 0;
    std::string gmr =
        "AT version:1.3.0.0(Jul 14 2016 18:54:01)\r\nSDK version:2.0.0(656edbf)\r\n"
        "compile time:Aug  5 2018 10:20:30\r\nVORN user code version: 0.1.3\r\n";
    std::vector<std::string> stations;  // "ip,mac" lines
    std::vector<std::string> links;     // "+CIPSTATUS:..." bodies

    // What came in.
    std::vector<std::string> commands;
    int resets = 0;
    int syncs = 0;
    int syncsIgnored = 0;  // synchronisations left unanswered first
    bool failFlashBegin = false;
    std::vector<std::vector<uint8_t>> loaderNoise;  // frames sent before each real reply
    std::vector<Image> images;
    bool flashEnded = false;

private:
    std::string body(const std::string& line);
    std::vector<std::vector<uint8_t>> loaderAnswer(const std::vector<uint8_t>& frame);
    std::mutex _mutex;
};
