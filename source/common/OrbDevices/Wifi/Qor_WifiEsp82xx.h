#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "OrbDevices/Wifi/Qor_WifiInterface.h"
#include "Qor_AtInterface.h"
#include "Qor_ErrorCode.h"
#include "Qor_EthernetInterface.h"
#include "Qor_HostAddress.h"
#include "Qor_InternetInterface.h"
#include "Qor_Object.h"

class Qor_Device;

// True when the bytes end with the suffix (an empty suffix ends every vector).
bool endWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& suffix);
class Qor_FirmwareManagementInterface;

// The ESP8266 AT-command driver, as far as the network transport uses it: the reply wait
// over the AT interface's listeners, the final-line and access-point-store parsers and the
// maker's command texts. A reply larger than 512 bytes is refused and a whole reply is
// held to 4096 bytes, so a module that never ends its answer cannot grow memory.
class Qor_WifiEsp82xx : public virtual Qor_WifiInterface,
                        public virtual Qor_Object,
                        public Qor_AtInterface::ReplyListener {
public:
    static constexpr size_t MaxReplyChunk = 512;
    static constexpr size_t MaxReplyTotal = 4096;

    static constexpr const char* OK_Pattern = "OK\r\n";
    static constexpr const char* NO_CHANGE_Pattern = "no change\r\n";
    static constexpr const char* ERROR_Pattern = "ERROR\r\n";
    static constexpr const char* FAIL_Pattern = "FAIL\r\n";
    static constexpr const char* BUSY_Pattern = "busy p...\r\n";
    static constexpr const char* NO_AP_Pattern = "No AP\r\n";
    static constexpr const char* WIFI_CONNECTED_Pattern = "WIFI CONNECTED\r\n";
    static constexpr const char* WIFI_DISCONNECTED_Pattern = "WIFI DISCONNECT\r\n";
    static constexpr const char* WIFI_GOT_IP_Pattern = "WIFI GOT IP\r\n";
    static constexpr const char* CWJAP_Reply_Pattern = "AT+CWJAP_CUR?";
    static constexpr const char* CWJAP_Reply_Pattern2 = "+CWJAP_CUR:";
    static constexpr const char* CWJAP_Reply_ErrorPattern = "+CWJAP:";
    static constexpr const char* CWJAP_DEF_Reply_Pattern = "AT+CWJAP_DE";
    static constexpr const char* CWJAP_DEF_Reply_Pattern2 = "+CWJAP_DEF:";
    static constexpr const char* CWLAP_Reply_Pattern = "AT+CWLAP";
    static constexpr const char* CWLAP_Reply_Pattern2 = "+CWLAP:(";
    static constexpr const char* CWLIF_Reply_Pattern = "AT+CWLIF";
    static constexpr const char* CWSAP_DEF_Reply_Pattern2 = "+CWSAP_DEF:";
    static constexpr const char* CWSAP_CUR_Reply_Pattern2 = "+CWSAP_CUR:";
    static constexpr const char* CWMODE_Reply_Pattern = "AT+CWMODE_CUR?";
    static constexpr const char* CWMODE_Reply_Pattern2 = "+CWMODE_CUR:";
    static constexpr const char* CWMODE_DEF_Reply_Pattern = "AT+CWMODE_DEF?";
    static constexpr const char* CWMODE_DEF_Reply_Pattern2 = "+CWMODE_DEF:";
    static constexpr const char* CWDHCP_Reply_Pattern = "AT+CWDHCP_CUR?";
    static constexpr const char* CWDHCP_Reply_Pattern2 = "+CWDHCP_CUR:";
    static constexpr const char* CWDHCP_DEF_Reply_Pattern = "AT+CWDHCP_DEF?";
    static constexpr const char* CWDHCP_DEF_Reply_Pattern2 = "+CWDHCP_DEF:";
    static constexpr const char* CIPMUX_Reply_Pattern = "AT+CIPMUX?";
    static constexpr const char* CIPMUX_Reply_Pattern2 = "+CIPMUX:";
    static constexpr const char* CIPMODE_Reply_Pattern2 = "AT+CIPMODE?";
    static constexpr const char* CIPMODE_Reply_Pattern3 = "+CIPMODE:";
    static constexpr const char* CIPAPMAC_Reply_Regex =
        "^\\+CIPAPMAC_CUR:\"(([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):"
        "([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}))\"\r\n";
    static constexpr const char* CIPAPMAC_DEF_Reply_Regex =
        "^\\+CIPAPMAC_DEF:\"(([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):"
        "([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}))\"\r\n";
    static constexpr const char* CIPSTA_QueryReply_Pattern = "AT+CIPSTA_CUR?";
    static constexpr const char* CIPSTA_IP_Reply_Pattern = "+CIPSTA_CUR:ip:";
    static constexpr const char* CIPSTA_GATEWAY_Reply_Pattern = "+CIPSTA_CUR:gateway:";
    static constexpr const char* CIPSTA_NETMASK_Reply_Pattern = "+CIPSTA_CUR:netmask:";
    static constexpr const char* CIPSTA_DEF_QueryReply_Pattern = "AT+CIPSTA_DEF?";
    static constexpr const char* CIPSTA_DEF_IP_Reply_Pattern = "+CIPSTA_DEF:ip:";
    static constexpr const char* CIPSTA_DEF_GATEWAY_Reply_Pattern = "+CIPSTA_DEF:gateway:";
    static constexpr const char* CIPSTA_DEF_NETMASK_Reply_Pattern = "+CIPSTA_DEF:netmask:";
    static constexpr const char* CIFSR_Reply_Pattern = "AT+CIFSR";
    static constexpr const char* CIFSR_APIP_Reply_Pattern = "+CIFSR:APIP";
    static constexpr const char* CIFSR_APMAC_Reply_Pattern = "+CIFSR:APMAC";
    static constexpr const char* CIFSR_STAIP_Reply_Pattern = "+CIFSR:STAIP";
    static constexpr const char* CIFSR_STAMAC_Reply_Pattern = "+CIFSR:STAMAC";
    static constexpr const char* CIPSTATUS_Reply_Pattern = "AT+CIPSTATUS";
    static constexpr const char* CIPSTATUS_Reply_Pattern2 = "STATUS:";
    static constexpr const char* CIPSTATUS_Reply_Pattern3 = "+CIPSTATUS:";
    static constexpr const char* GMR_Reply_Pattern = "AT+GMR";
    static constexpr const char* GMR_Reply_AtVersionRegex =
        "AT version:([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)(.+)[\\r\\n]";
    static constexpr const char* GMR_Reply_SdkVersionRegex =
        "SDK version:([0-9]+)\\.([0-9]+)\\.([0-9]+)(.+)[\\r\\n]";
    static constexpr const char* GMR_Reply_CompileTimeRegex = "compile time:(.+)\\r\\n";
    static constexpr const char* GMR_Reply_UserCodeVersionRegex =
        "VORN user code version: ([0-9]+)\\.([0-9]+)\\.([0-9]+)[\\r\\n]";
    static constexpr const char* VORN_NAT_Reply_Regex =
        "\\+VORN_NAT:([0-1]),([0-8]),([0-9]*),([0-9]*),([0-9]*),([0-9]*),"
        "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
        "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?),"
        "([0-9]*),([0-9]*)";
    static constexpr const char* VORN_APL_Exec_Pattern = "AT+VORN_APL\r\n";
    static constexpr const char* VORN_APL_Reply_Pattern = "+VORN_APL:";
    static constexpr const char* VORN_APG_Setup_Pattern = "AT+VORN_APG=%u\r\n";
    static constexpr const char* VORN_APG_Reply_Pattern = "+VORN_APG:(";
    static constexpr const char* VORN_APF_Exec_Pattern = "AT+VORN_APF\r\n";

    Qor_WifiEsp82xx(Qor_Device* device, Qor_AtInterface* at,
                    Qor_FirmwareManagementInterface* firmware);
    ~Qor_WifiEsp82xx() override;

    // Listening to the AT interface's replies, from and up to when the AT interface lives
    // (a model may build this virtual base before its AT interface).
    void attachReplies();
    void detachReplies();
    // Whether commands can reach the module (19 when there is no usable AT link).
    virtual bool checkEsp82xx();
    // Arms the wait for a reply expected to hold the pattern.
    void initWaitReply(const std::string& pattern);
    // Waits for a complete reply (one ending in a final line): 24 when the AT link is
    // stopped, 17 when none came in time. The reply's own error is getAtError().
    bool waitAtReply(uint32_t timeOutMs);
    void abortWaitReply();
    // Makes the reply's AT error the last error and clears the pending wait.
    void catchAtError();
    Qor_ErrorCode getAtError() const;
    std::string getReply() const;

    // The final line from the cursor: "OK" or "no change", else the reply's error is raised.
    static bool parseOkResponse(size_t& cursor, const std::string& reply);
    // 1 for "ERROR", 29 for "busy p...", else 34 (what a reply without "OK" means).
    static Qor_ErrorCode errorOfReply(const std::string& reply, size_t cursor = 0);
    // Reply-reading primitives: each reads from the cursor, never at or past the reply's end,
    // and on success leaves the cursor just behind what it took.
    // The first occurrence of the pattern at or after the cursor; bytes before it are passed.
    static bool parsePattern(size_t& cursor, const std::string& reply, const std::string& pattern);
    static void removeNewLineChar(size_t& cursor, const std::string& reply);
    // Raises the reply's error (1, 29 or 34, as errorOfReply); always true.
    static bool parseError(const std::string& reply);
    static bool parseError(size_t& cursor, const std::string& reply);
    static bool parseError(size_t& cursor, const std::string& reply, Qor_ErrorCode& error);
    static bool parseNumString(std::string& group, size_t& cursor, const std::string& reply);
    static bool parseAlphaNumString(std::string& group, size_t& cursor, const std::string& reply);
    static bool parseStringUntilNewLine(std::string& group, size_t& cursor,
                                        const std::string& reply);
    // Decimal text to a byte: empty raises 34, above 255 fails quietly.
    static bool parseNumber(std::string text, uint8_t& value);
    static bool parseInteger(int32_t& value, size_t& cursor, const std::string& reply);
    static bool charToHex(char c, uint8_t& value);
    // The first two characters of the text as one hexadecimal byte.
    static bool parseMac(std::string text, uint8_t& value);
    // No escape character: the string ends at the next quote.
    static bool parseQuotedString(std::string& text, size_t& cursor, const std::string& reply);
    static bool parseComma(size_t& cursor, const std::string& reply);
    static bool parseHostAddressUntilNewLine(Qor_HostAddress& address, size_t& cursor,
                                             const std::string& reply);
    static bool parseHostAddress(Qor_HostAddress& address, size_t& cursor,
                                 const std::string& reply);
    // Six groups in quotes, each followed by one passed byte (colon, then the closing quote).
    static bool parseMacAddress(std::vector<uint8_t>& mac, size_t& cursor,
                                const std::string& reply);
    // 0..8 as one digit, 9..98 as two (9 is "09"); 99 and above fail.
    static bool parseString(uint8_t number, std::string& text);
    // Station and access-point records. A join succeeds on "OK" after "WIFI GOT IP", or, at
    // the reply's end, on the echo and a final line; "+CWJAP:" gives the module's reason.
    bool parse_CWJAP_Response(size_t cursor, const std::string& reply, const std::string& echo);
    static bool parseJAP(WifiAP& accessPoint, size_t& cursor, const std::string& reply, bool flash);
    static bool parseListAccessPoint(std::vector<WifiAP>& accessPoints, const std::string& reply);
    static bool parseAccessPoint(size_t& cursor, WifiAP& accessPoint, const std::string& reply);
    static bool parseListSTAConnected(std::vector<StationConnected>& stations,
                                      const std::string& reply);
    static bool parseSTAConnected(size_t& cursor, StationConnected& station,
                                  const std::string& reply);
    static bool parse_GET_CWSAP(std::string& ssid, std::string& password, uint8_t& channel,
                                WifiEcn& encryption, int32_t& maxConnections, bool& ssidHidden,
                                const std::string& reply, bool flash);
    // Mode, address and link records; the instance ones raise the reply status when the
    // digits they expect are missing.
    bool parseWifiMode(WifiMode& mode, size_t& cursor, const std::string& reply, bool flash);
    bool parseDhcp(uint8_t& state, size_t& cursor, const std::string& reply, bool flash);
    bool parse_CIPMUX(bool& multiple, size_t& cursor, const std::string& reply);
    static bool parse_CIPMODE(uint8_t& mode, size_t& cursor, const std::string& reply);
    // The MAC line must start at the cursor.
    static bool parse_CIPAPMAC(std::string& mac, size_t& cursor, bool flash,
                               const std::string& reply);
    static bool parse_CIPAPMAC(std::vector<uint8_t>& mac, size_t& cursor, bool flash,
                               const std::string& reply);
    static bool parseGetSTAIP(Qor_HostAddress& address, Qor_HostAddress& gateway,
                              Qor_HostAddress& mask, const std::string& reply);
    static bool parseGetSTAIP_Flash(Qor_HostAddress& address, Qor_HostAddress& gateway,
                                    Qor_HostAddress& mask, const std::string& reply);
    // Every line may be absent, but the reply must end in a final line.
    static bool parseIPAddress(Qor_HostAddress& apAddress, Qor_HostAddress& staAddress,
                               std::vector<uint8_t>& apMac, std::vector<uint8_t>& staMac,
                               const std::string& reply);
    bool parseConnectionStatusList(uint8_t& status, std::vector<NetworkConnectionStatus>& links,
                                   const std::string& reply);
    bool parseConnectionStatus(size_t& cursor, NetworkConnectionStatus& link,
                               const std::string& reply);
    // The version report: AT, SDK and maker's versions and the compile time (host local
    // time); the outputs change only when the whole report is accepted.
    static bool parseFirmwareVersion(ExtendedFirmwareVersion& atVersion,
                                     FirmwareVersion& sdkVersion, uint64_t& compileTime,
                                     FirmwareVersion& userCodeVersion, const std::string& reply);
    // The "+VORN_NAT:" line's twelve fields; an empty or too large number fails.
    static bool parseNatQueryReply(Qor_InternetInterface::UpnpInformations& informations,
                                   size_t& cursor, const std::string& reply);
    static bool parseVornAplReply(const std::string& reply, uint32_t& count, size_t& cursor);
    static bool parseVornApgReply(const std::string& reply, WifiAP& accessPoint, size_t& cursor);
    // "aa:bb:cc:dd:ee:ff", quotes around it allowed.
    static bool parseMacAddress(const std::string& text, std::vector<uint8_t>& mac);
    // Device text for a log line: printable ASCII kept, everything else as \xNN.
    static std::string escapeForLog(const std::string& text);

    void onAtReplyReceived(const std::vector<uint8_t>& reply) override;

    // Forgets what the module answered so far (the pending reply and its error).
    virtual void clearAllCache();
    // Whether the module was found not to work; the transports report it as status 500.
    bool isEspDefective() const { return _espDefective; }
    void setEspDefective(bool defective) { _espDefective = defective; }
    // The device's network status; the transports implement them (19 here).
    virtual bool getNetworkStatus(Qor_EthernetInterface::NetworkStatus& status);
    virtual bool getNetworkStatusPartiallyOpened(Qor_EthernetInterface::NetworkStatus& status);

protected:
    Qor_Device* _wifiDevice;
    Qor_AtInterface* _at;
    Qor_FirmwareManagementInterface* _firmware;

private:
    mutable std::mutex _replyMutex;
    std::condition_variable _replyArrived;
    std::string _reply;
    std::string _expected;
    bool _waiting = false;
    bool _complete = false;
    Qor_ErrorCode _atError = Qor_Error_NoError;
    std::atomic<bool> _espDefective{false};
    // Progress of the last join reply.
    bool _joinDisconnected = false;
    bool _joinConnected = false;
    bool _joinGotIp = false;
};
