/*
 * Drives the Wi-Fi driver's reply handling with one input and aborts as soon as a result breaks a
 * bound. wifiAtAnswerFuzzOne is the way in: it cuts the input, sends it through two fake links,
 * then hands the same string straight to the parsers and the log escaper. The fakes accept
 * whatever the driver sends, so the input alone decides what the driver reads back. Links and
 * drivers are function statics, built once and reused, so driver state can carry over from one
 * input to the next.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Interfaces/Qor_AtInterface.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

// Entry of the AT-answer fuzz target, shared with the test program that runs it over
// damaged answers: the bytes go into the reply channel in chunks, every parser reads them,
// and the ROM loader's reply reader takes them as frames. Inputs are cut at 4 KiB.
inline void wifiAtFuzzCheck(bool condition) {
    // Unlike assert, this still fires when NDEBUG is defined.
    if (!condition) std::abort();
}

// An AT link that carries nothing: the join parser needs a driver around it.
class WifiAtFuzzSilentAt : public Qor_AtInterface {
public:
    WifiAtFuzzSilentAt() : Qor_AtInterface(nullptr) {}
    bool startAt() override { return true; }
    void stopAt() override {}
    bool isAtStarted() override { return true; }
    bool enableAtForwarding(bool) override { return true; }
    bool canRunAt() override { return true; }
    bool pEnableAtForwarding(bool) override { return true; }
    // The command is dropped and reported as sent; replies reach the driver only where a caller
    // emits them.
    bool pSendAtCommand(const std::vector<uint8_t>&, uint32_t) override { return true; }
};

// Every primitive from every start position stays inside the reply.
inline void wifiAtPrimitivesFuzz(const std::string& reply) {
    // Each start makes the parsers scan again, so a 4096-byte reply gets 65 starts instead of
    // 4097. The loop includes the limit itself, so replies of up to 64 bytes are also parsed with
    // the cursor already at their end.
    const size_t limit = reply.size() < 64 ? reply.size() : 64;
    for (size_t start = 0; start <= limit; ++start) {
        std::string text;
        uint8_t byte = 0;
        int32_t integer = 0;
        std::vector<uint8_t> mac;
        Qor_HostAddress address;
        size_t c = start;
        Qor_WifiEsp82xx::removeNewLineChar(c, reply);
        wifiAtFuzzCheck(c <= reply.size());
        // The unary plus turns each captureless lambda into a plain function pointer; without it
        // the closures have different types and the braced list would not compile.
        for (auto step : {
                 +[](size_t&k, const std::string&r, std::string&t) {
                     return Qor_WifiEsp82xx::parseNumString(t, k, r);
                 },
                 +[](size_t&k, const std::string&r, std::string&t) {
                     return Qor_WifiEsp82xx::parseAlphaNumString(t, k, r);
                 },
                 +[](size_t&k, const std::string&r, std::string&t) {
                     return Qor_WifiEsp82xx::parseStringUntilNewLine(t, k, r);
                 },
                 +[](size_t&k, const std::string&r, std::string&t) {
                     return Qor_WifiEsp82xx::parseQuotedString(t, k, r);
                 },
                 +[](size_t&k, const std::string&r, std::string&) {
                     return Qor_WifiEsp82xx::parseComma(k, r);
                 },
             }) {
            c = start;
            step(c, reply, text);
            // The step's result is ignored on purpose: the cursor and text bounds must hold after
            // a failed parse too. The text is not cleared between steps, so it may still hold what
            // an earlier one stored.
            wifiAtFuzzCheck(c <= reply.size() && text.size() <= reply.size());
        }
        c = start;
        // These two read the text the steps above left behind, not the reply itself.
        Qor_WifiEsp82xx::parseNumber(text, byte);
        Qor_WifiEsp82xx::parseMac(text, byte);
        Qor_WifiEsp82xx::parseInteger(integer, c, reply);
        wifiAtFuzzCheck(c <= reply.size());
        c = start;
        Qor_WifiEsp82xx::parseHostAddressUntilNewLine(address, c, reply);
        wifiAtFuzzCheck(c <= reply.size());
        c = start;
        Qor_WifiEsp82xx::parseHostAddress(address, c, reply);
        wifiAtFuzzCheck(c <= reply.size());
        c = start;
        if (Qor_WifiEsp82xx::parseMacAddress(mac, c, reply)) wifiAtFuzzCheck(mac.size() == 6);
        // A failed parse may leave a partial address, but never more than six bytes.
        wifiAtFuzzCheck(c <= reply.size() && mac.size() <= 6);
        Qor_ErrorCode code = Qor_Error_NoError;
        c = start;
        Qor_WifiEsp82xx::parseError(c, reply, code);
        // The code starts as no error, so parseError has to replace it for any reply, even one
        // that names no error.
        wifiAtFuzzCheck(c <= reply.size() && code != Qor_Error_NoError);
    }
}

// The station and access-point record parsers: lists grow by at most one entry a line.
inline void wifiAtStationRepliesFuzz(const std::string& reply) {
    // The link is declared before the driver that receives its address, so at exit it is destroyed
    // after it.
    static WifiAtFuzzSilentAt at;
    static Qor_WifiEsp82xx driver(nullptr, &at, nullptr);
    driver.parse_CWJAP_Response(0, reply, "AT+CWJAP_CUR=");
    for (bool flash : {false, true}) {
        Qor_WifiInterface::WifiAP ap;
        size_t c = 0;
        // A successful parse may still give a record not marked valid; only a valid one must carry
        // a full address.
        if (Qor_WifiEsp82xx::parseJAP(ap, c, reply, flash) && ap.valid)
            wifiAtFuzzCheck(ap.mac.size() == 6 && c <= reply.size());
        std::string ssid, password;
        uint8_t channel = 0;
        Qor_WifiInterface::WifiEcn ecn = Qor_WifiInterface::OPEN;
        int32_t maxConnections = 0;
        bool hidden = false;
        if (Qor_WifiEsp82xx::parse_GET_CWSAP(ssid, password, channel, ecn, maxConnections, hidden,
                                             reply, flash))
            wifiAtFuzzCheck(ecn < 5);
    }
    Qor_WifiInterface::WifiMode mode = Qor_WifiInterface::NONE;
    uint8_t byte = 0;
    bool flag = false;
    size_t c = 0;
    driver.parseWifiMode(mode, c, reply, false);
    wifiAtFuzzCheck(c <= reply.size() && mode <= Qor_WifiInterface::DUAL);
    c = 0;
    driver.parseDhcp(byte, c, reply, true);
    c = 0;
    driver.parse_CIPMUX(flag, c, reply);
    c = 0;
    Qor_WifiEsp82xx::parse_CIPMODE(byte, c, reply);
    wifiAtFuzzCheck(c <= reply.size());
    std::string macText;
    c = 0;
    // Six pairs of hex digits and five separators make 17 characters.
    if (Qor_WifiEsp82xx::parse_CIPAPMAC(macText, c, false, reply))
        wifiAtFuzzCheck(macText.size() == 17 && c <= reply.size());
    Qor_HostAddress a1, a2, a3;
    Qor_WifiEsp82xx::parseGetSTAIP(a1, a2, a3, reply);
    Qor_WifiEsp82xx::parseGetSTAIP_Flash(a1, a2, a3, reply);
    std::vector<uint8_t> mac1, mac2;
    Qor_WifiEsp82xx::parseIPAddress(a1, a2, mac1, mac2, reply);
    // Either address may stay empty, so only the upper bound is checked.
    wifiAtFuzzCheck(mac1.size() <= 6 && mac2.size() <= 6);
    std::vector<Qor_WifiInterface::NetworkConnectionStatus> links;
    driver.parseConnectionStatusList(byte, links, reply);
    // Every entry has to be paid for with at least eight bytes of reply: 20 bytes allow two links,
    // 7 allow none.
    wifiAtFuzzCheck(links.size() <= reply.size() / 8);
    Qor_WifiInterface::ExtendedFirmwareVersion atVersion;
    Qor_WifiInterface::FirmwareVersion sdk, user;
    uint64_t compileTime = 0;
    Qor_WifiEsp82xx::parseFirmwareVersion(atVersion, sdk, compileTime, user, reply);
    Qor_InternetInterface::UpnpInformations upnp;
    c = 0;
    if (Qor_WifiEsp82xx::parseNatQueryReply(upnp, c, reply)) wifiAtFuzzCheck(c <= reply.size());
    std::vector<Qor_WifiInterface::WifiAP> list;
    Qor_WifiEsp82xx::parseListAccessPoint(list, reply);
    wifiAtFuzzCheck(list.size() <= reply.size() / 8);
    std::vector<Qor_WifiInterface::StationConnected> stations;
    Qor_WifiEsp82xx::parseListSTAConnected(stations, reply);
    wifiAtFuzzCheck(stations.size() <= reply.size() / 8);
    for (const auto& station : stations) wifiAtFuzzCheck(station.mac.size() == 6);
}

// A line in flash mode whose reply frames are the fuzz bytes, cut where the first byte says.
class WifiAtFuzzLoaderAt : public WifiAtFuzzSilentAt {
public:
    bool sendSlipC0() override { return true; }
    bool sendSlipPacket(const std::vector<uint8_t>&) override { return true; }
    bool flushSlip() override { return true; }
    bool initWaitSlipReply() override { return true; }
    // The timeout is ignored and the answer is immediate, so an empty queue costs no real waiting.
    bool waitSlipReply(uint32_t) override { return !frames.empty(); }
    bool getNextReply(std::vector<uint8_t>& frame) override {
        if (frames.empty()) return false;
        // Frames leave from the back, so the chunk queued last is delivered first.
        frame = frames.back();
        frames.pop_back();
        return true;
    }
    void clearWaitSlipReply() override { frames.clear(); }
    std::vector<std::vector<uint8_t>> frames;
};

// The chunks into the channel: a wait armed for any reply, then one armed for an echo.
inline void wifiAtChannelFuzz(const std::string& bytes, size_t step) {
    static WifiAtFuzzSilentAt at;
    static Qor_WifiEsp82xx driver(nullptr, &at, nullptr);
    static bool attached = false;
    // The driver outlives the call, so it is attached on the first input only.
    if (!attached) driver.attachReplies();
    attached = true;
    for (const char* expected : {"", "AT+CWMODE_CUR?"}) {
        driver.initWaitReply(expected);
        // The step must be at least 1 or the loop would not advance. Ten bytes with a step of 4
        // arrive as 4, 4 and 2.
        for (size_t at_ = 0; at_ < bytes.size(); at_ += step)
            at.emitAtReplyReceived(
                std::vector<uint8_t>(bytes.begin() + long(at_),
                                     bytes.begin() + long(std::min(bytes.size(), at_ + step))));
        const std::string reply = driver.getReply();
        wifiAtFuzzCheck(reply.size() <= bytes.size() + Qor_WifiEsp82xx::MaxReplyTotal);
        // Where char is signed, bytes from 0x80 up would compare as negative; the cast lets them
        // pass and rejects only control characters other than CR and LF.
        for (char c : reply)
            wifiAtFuzzCheck(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n');
        // Disarms the wait before the next one is armed, here or for the next input.
        driver.abortWaitReply();
    }
}

inline void wifiLoaderReplyFuzz(const std::string& bytes) {
    static WifiAtFuzzLoaderAt at;
    static Qor_WifiEsp82xx driver(nullptr, &at, nullptr);
    // Frame lengths run from 1 to 32. A first byte of 0x41 is 65, and 65 % 32 + 1 gives 2, so six
    // bytes become frames of 2, 2 and 1. The first byte is in none of them, and inputs shorter
    // than two bytes queue nothing.
    size_t cut = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 32;
    for (size_t from = 1; from < bytes.size(); from += cut)
        at.frames.emplace_back(bytes.begin() + long(from),
                               bytes.begin() + long(std::min(bytes.size(), from + cut)));
    Qor_WifiEsp82xx::Esp82xxFlashReply reply;
    if (driver.espcomm_send_command(0x08, Qor_WifiEsp82xx::sync_frame, 36, 0, 0, reply))
        wifiAtFuzzCheck(reply.data.size() < bytes.size());
}

inline void wifiAtAnswerFuzzOne(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size > 4096 ? 4096 : size);
    // The first byte sets a chunk size of 1 to 64 and, unlike in the loader run, is also sent as
    // data. A value of 200 gives chunks of 9.
    wifiAtChannelFuzz(reply, reply.empty() ? 1 : 1 + static_cast<unsigned char>(reply[0]) % 64);
    wifiLoaderReplyFuzz(reply);
    size_t cursor = 0;
    uint32_t count = 0;
    if (Qor_WifiEsp82xx::parseVornAplReply(reply, count, cursor))
        wifiAtFuzzCheck(cursor <= reply.size());
    // Continues from wherever the list parser stopped, even if it failed.
    size_t okCursor = cursor;
    if (Qor_WifiEsp82xx::parseOkResponse(okCursor, reply))
        wifiAtFuzzCheck(okCursor <= reply.size());
    cursor = 0;
    Qor_WifiInterface::WifiAP record;
    if (Qor_WifiEsp82xx::parseVornApgReply(reply, record, cursor)) {
        wifiAtFuzzCheck(record.valid && record.mac.size() == 6 && cursor <= reply.size());
        // The name must be shorter than the reply that carried it, and signal strength is zero or
        // negative.
        wifiAtFuzzCheck(record.ssid.size() < reply.size() && record.rssi <= 0);
    } else {
        // A refused reply must not leave a record that looks usable.
        wifiAtFuzzCheck(!record.valid);
    }
    wifiAtPrimitivesFuzz(reply);
    wifiAtStationRepliesFuzz(reply);
    const std::string escaped = Qor_WifiEsp82xx::escapeForLog(reply);
    // Only printable ASCII may remain. Bytes from 0x80 up fail whether char is signed or not: as
    // negatives on the first comparison, as large values on the second.
    for (char c : escaped) wifiAtFuzzCheck(c >= 0x20 && c < 0x7F);
}
