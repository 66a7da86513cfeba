#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "Interfaces/Qor_AtInterface.h"
#include "Interfaces/Qor_EthernetInterface.h"
#include "Interfaces/Qor_InternetInterface.h"
#include "Network/Qor_HostAddress.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Wifi/Qor_WifiInterface.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_Object.h"

class Qor_Device;
class Qor_OrbDevice;
class Qor_OrbSettingsInterface;
class Qor_SettingItemChanger;
class Qor_Variant;

// True when the bytes end with the suffix (an empty suffix ends every vector).
bool endWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& suffix);
class Qor_FirmwareManagementInterface;

// The ESP8266 AT-command driver: the reply channel over the AT interface's listeners (one
// outstanding command, Wi-Fi events raised from the byte stream), the module's commands and
// their reply parsers, the network view, the settings items and the module's firmware
// update over its ROM bootloader. A line over 1 KiB or a reply over 32 KiB ends the wait
// with error 34 before any parser sees it, so a module that never ends cannot grow memory.
class Qor_WifiEsp82xx : public virtual Qor_Object,
                        public virtual Qor_WifiInterface,
                        public virtual Qor_OrbInternetInterface,
                        public Qor_AtInterface::ReplyListener {
public:
    static constexpr size_t MaxReplyLine = 1024;
    static constexpr size_t MaxReplyTotal = 32768;
    static constexpr uint32_t SendTimeOutMs = 5000;
    static constexpr uint32_t CacheLifeMs = 5000;
    static constexpr uint32_t CurrentAtFirmwareVersion = 0x01030000;
    static constexpr uint32_t CurrentSdkVersion = 0x00020000;
    static constexpr uint32_t CurrentUserCodeVersion = 0x00000103;
    static constexpr uint32_t DhcpReleaseUserCodeVersion = 0x00000100;
    static constexpr uint32_t ForgetAccessPointUserCodeVersion = 0x00000100;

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
    static constexpr const char* VORN_APL_Reply_Regex = "\\+VORN_APL:([0-9]*)\\r\\n";
    static constexpr const char* VORN_APG_Reply_Regex =
        "\\+VORN_APG:\\(([0-9]),\"(.*)\",(-[0-9]*),(\"[a-fA-F0-9:]{17}\"),([0-9]*)\\)\\r\\n";
    static constexpr const char* VORN_APL_Exec_Pattern = "AT+VORN_APL\r\n";
    static constexpr const char* VORN_APL_Reply_Pattern = "+VORN_APL:";
    static constexpr const char* VORN_APG_Setup_Pattern = "AT+VORN_APG=%u\r\n";
    static constexpr const char* VORN_APG_Reply_Pattern = "+VORN_APG:(";
    static constexpr const char* VORN_APF_Exec_Pattern = "AT+VORN_APF\r\n";
    static constexpr const char* VORN_NAT_Query_Pattern = "AT+VORN_NAT?\r\n";
    static constexpr const char* VORN_NAT_Reply_Pattern = "AT+VORN_NAT";
    static constexpr const char* VORN_DHCPR_Exe_Pattern = "AT+VORN_DHCPR\r\n";
    static constexpr const char* VORN_DHCPR_Reply_Pattern = "AT+VORN_DHCPR";
    static constexpr const char* VORN_APD_Exe_Pattern = "AT+VORN_APD\r\n";
    static constexpr const char* VORN_APD_Reply_Pattern = "AT+VORN_APD";
    static constexpr const char* AT_Exec_Pattern = "AT\r\n";
    static constexpr const char* AT_Reply_Pattern = "AT\r";
    static constexpr const char* RST_Exec_Pattern = "AT+RST\r\n";
    static constexpr const char* GMR_Exec_Pattern = "AT+GMR\r\n";
    static constexpr const char* RESTORE_Exec_Pattern = "AT+RESTORE\r\n";
    static constexpr const char* UART_Exec_Pattern = "AT+UART_CUR=";
    static constexpr const char* UART_DEF_Exec_Pattern = "AT+UART_DEF=";
    static constexpr const char* CWMODE_Query_Pattern = "AT+CWMODE_CUR?\r\n";
    static constexpr const char* CWMODE_Exec_Pattern = "AT+CWMODE_CUR=";
    static constexpr const char* CWMODE_DEF_Query_Pattern = "AT+CWMODE_DEF?\r\n";
    static constexpr const char* CWMODE_DEF_Exec_Pattern = "AT+CWMODE_DEF=";
    static constexpr const char* CWJAP_Exec_Pattern = "AT+CWJAP_CUR=";
    static constexpr const char* CWJAP_Query_Pattern = "AT+CWJAP_CUR?\r\n";
    static constexpr const char* CWJAP_DEF_Exec_Pattern = "AT+CWJAP_DEF=";
    static constexpr const char* CWJAP_DEF_Query_Pattern = "AT+CWJAP_DEF?\r\n";
    static constexpr const char* CWLAPOPT_Reply_Pattern = "AT+CWLAPOPT";
    static constexpr const char* CWLAPOPT_Exec_Pattern = "AT+CWLAPOPT=1,127\r\n";
    static constexpr const char* CWLAPOPT_Exec_Pattern2 = "AT+CWLAPOPT=0,127\r\n";
    static constexpr const char* CWLAP_Exec_Pattern = "AT+CWLAP\r\n";
    static constexpr const char* CWQAP_Exec_Pattern = "AT+CWQAP\r\n";
    static constexpr const char* WPS_START_Exec_Pattern = "AT+WPS=1\r\n";
    static constexpr const char* WPS_STOP_Exec_Pattern = "AT+WPS=0\r\n";
    static constexpr const char* WPS_START_Success_Pattern = "wps started";
    static constexpr const char* WPS_Reply_Success_Pattern = "wps success,connecting ap ...";
    static constexpr const char* WPS_Reply_Fail_Pattern = "wps fail";
    static constexpr const char* WPS_STOP_Reply_Pattern = "wps stoped";
    static constexpr const char* CWSAP_Exec_Pattern = "AT+CWSAP_CUR=";
    static constexpr const char* CWSAP_DEF_Exec_Pattern = "AT+CWSAP_DEF=";
    static constexpr const char* CWSAP_DEF_Query_Pattern = "AT+CWSAP_DEF?\r\n";
    static constexpr const char* CWSAP_CUR_Query_Pattern = "AT+CWSAP_CUR?\r\n";
    static constexpr const char* CWLIF_Exec_Pattern = "AT+CWLIF\r\n";
    static constexpr const char* CWDHCP_Exec_Pattern = "AT+CWDHCP_CUR=";
    static constexpr const char* CWDHCP_Query_Pattern = "AT+CWDHCP_CUR?\r\n";
    static constexpr const char* CWDHCP_DEF_Exec_Pattern = "AT+CWDHCP_DEF=";
    static constexpr const char* CWDHCP_DEF_Query_Pattern = "AT+CWDHCP_DEF?\r\n";
    static constexpr const char* CWDHCPS_Exec_Pattern = "AT+CWDHCPS_CUR=";
    static constexpr const char* CWDHCPS_DEF_Exec_Pattern = "AT+CWDHCPS_DEF=";
    static constexpr const char* CIPSTAMAC_Exec_Pattern = "AT+CIPSTAMAC_CUR=";
    static constexpr const char* CIPSTAMAC_DEF_Exec_Pattern = "AT+CIPSTAMAC_DEF=";
    static constexpr const char* CIPAPMAC_Exec_Pattern = "AT+CIPAPMAC_CUR=";
    static constexpr const char* CIPAPMAC_Query_Pattern = "AT+CIPAPMAC_CUR?\r\n";
    static constexpr const char* CIPAPMAC_Query_Reply_Pattern = "AT+CIPAPMAC_CUR?";
    static constexpr const char* CIPAPMAC_DEF_Exec_Pattern = "AT+CIPAPMAC_DEF=";
    static constexpr const char* CIPAPMAC_DEF_Query_Pattern = "AT+CIPAPMAC_DEF?\r\n";
    static constexpr const char* CIPAPMAC_DEF_Query_Reply_Pattern = "AT+CIPAPMAC_DEF?";
    static constexpr const char* CIPSTA_Exec_Pattern = "AT+CIPSTA_CUR=";
    static constexpr const char* CIPSTA_Query_Pattern = "AT+CIPSTA_CUR?\r\n";
    static constexpr const char* CIPSTA_DEF_Exec_Pattern = "AT+CIPSTA_DEF=";
    static constexpr const char* CIPSTA_DEF_Query_Pattern = "AT+CIPSTA_DEF?\r\n";
    static constexpr const char* CIPAP_Exec_Pattern = "AT+CIPAP_CUR=";
    static constexpr const char* CIPAP_DEF_Exec_Pattern = "AT+CIPAP_DEF=";
    static constexpr const char* CIFSR_Exec_Pattern = "AT+CIFSR\r\n";
    static constexpr const char* CIPSTATUS_Exec_Pattern = "AT+CIPSTATUS\r\n";
    static constexpr const char* CIPSTART_Exec_Pattern = "AT+CIPSTART=";
    static constexpr const char* CIPSEND_Exec_Pattern = "AT+CIPSEND=";
    static constexpr const char* CIPCLOSE_Exec_Pattern = "AT+CIPCLOSE";
    static constexpr const char* CIPMUX_Exec_Pattern = "AT+CIPMUX=";
    static constexpr const char* CIPMUX_Query_Pattern = "AT+CIPMUX?\r\n";
    static constexpr const char* CIPMODE_Query_Pattern = "AT+CIPMODE?\r\n";
    static constexpr const char* CIPMODE_Exec_Pattern = "AT+CIPMODE=";
    static const char* const UartDataBits[4];
    static const char* const UartStopBits[3];
    static const char* const UartParity[3];
    static const char* const UartFlowControl[4];
    static const uint8_t sync_frame[36];

    struct FlashImage {
        const char* fileName;
        uint32_t address;
        uint32_t room;  // bytes up to the next image
        bool initData;
    };
    static const FlashImage FlashImages[3];
    static constexpr uint64_t MaxImageSize = 0x100000;
    enum ESPCommand : uint8_t {
        FLASH_BEGIN = 0x02,
        FLASH_DATA = 0x03,
        FLASH_END = 0x04,
        SYNC = 0x08
    };
    struct Esp82xxFlashReply {
        uint32_t value = 0;
        std::vector<uint8_t> data;
    };
    struct FirmwareInfo {
        bool valid = false;
        ExtendedFirmwareVersion atVersion;
        FirmwareVersion sdkVersion;
        FirmwareVersion userCodeVersion;
        uint64_t compileTime = 0;
    };
    struct StaCache {
        Qor_HighResolutionTimer timer;
        bool valid = false;
        Qor_HostAddress ip, gateway, netmask;
    };
    struct CifsrCache {
        Qor_HighResolutionTimer timer;
        bool valid = false;
        Qor_HostAddress apIp, staIp;
        std::vector<uint8_t> apMac, staMac;
    };

    Qor_WifiEsp82xx(Qor_Device* device, Qor_AtInterface* at,
                    Qor_FirmwareManagementInterface* firmware);
    ~Qor_WifiEsp82xx() override;

    // Listening to the AT interface's replies, from and up to when the AT interface lives
    // (a model may build this virtual base before its AT interface).
    void attachReplies();
    void detachReplies();

    // The reply channel. A wait is armed with the pattern the reply must hold (empty: any
    // complete reply); a reply ends on its final line or a WPS outcome.
    bool initWaitReply(const std::string& pattern = std::string());
    void abortWaitReply();
    // True once the armed reply came; 54 when the AT link is not started, 17 on time-out.
    bool waitAtReply(uint32_t timeOutMs);
    // The completed reply's own status: 0 after "OK"/"no change", 1, 29, else 34 (also for
    // a line or reply over the bounds).
    Qor_ErrorCode getAtError() const;
    // Makes that status the last error (for callers that read it after a wait).
    void catchAtError();
    // After a failed wait: a time-out tests the module once more; silent again, it is
    // marked defective (153).
    void catchAtError(Qor_ErrorCode error);
    std::string getReply() const;
    // Applied after every byte; raises the events of the lines it sees end.
    bool endWithEndReplyPattern(const std::string& collected);
    enum class LineEnd { None, Final, Event, FinalEvent };
    // What the collected bytes end with: a final line, an event line, or a WPS outcome
    // (both); the event is set for the last two.
    static LineEnd classifyLineEnd(const std::string& collected, WifiEvent& event);
    void emitWifiEvent(Qor_Device* device, WifiEvent event);
    void addWifiEventListener(WifiEventListener* listener) override;
    void removeWifiEventListener(WifiEventListener* listener) override;
    // Adapter status, AT link started and not marked defective (19 or 153 otherwise).
    virtual bool checkEsp82xx();
    bool pTestAt();
    bool pWaitESP82xxReady(uint32_t timeOutMs);
    // Address queries kept 5 s.
    bool cacheQueryStaIpCurrent();
    bool cacheQueryStaIpFlash();
    bool cacheQueryCifsr();
    // Forgets the cached addresses and whatever reply is pending.
    virtual void clearAllCache();

    // Start-up and maintenance. The adapter status is read while it is 0 up to this limit.
    virtual uint32_t getInitWifiLimitMs() const { return 40000; }
    bool initWifi() override;
    bool deinitWifi() override;
    bool waitReady(uint32_t timeOutMs) override;
    bool testAT() override;
    bool resetAT() override;
    bool restoreAT() override;
    bool setUart(const std::string& baud, uint32_t dataBits, uint32_t stopBits, uint32_t parity,
                 uint32_t flowControl, bool flash) override;
    bool getWifiMode(WifiMode& mode, bool flash) override;
    bool setWifiMode(WifiMode mode, bool flash) override;
    bool pGetWifiMode(WifiMode& mode, bool flash);
    bool pSetWifiMode(WifiMode mode, bool flash);
    bool pGetFirmwareVersion(ExtendedFirmwareVersion& atVersion, FirmwareVersion& sdkVersion,
                             uint64_t& compileTime, FirmwareVersion& userCodeVersion) override;
    bool updateFirmwareInfoCache(bool force);
    bool getEspFirmwareInfos(FirmwareInfo& info);
    FirmwareInfo getCachedFirmwareInfo() const;

    // Station.
    bool STA_joinAP(const std::string& ssid, const std::string& password, bool flash,
                    bool noWait) override;
    bool STA_quitAP() override;
    bool STA_getCurrentAccessPoint(WifiAP& accessPoint, bool flash) override;
    bool STA_getListAccessPoint(std::vector<WifiAP>& accessPoints) override;
    bool STA_sortListAP(bool sorted) override;
    bool STA_startWps() override;
    bool STA_stopWps() override;
    bool isForgetAccessPointSupported() const override;
    bool forgetAccessPoint() override;

    // Access point.
    bool AP_setApConfiguration(const std::string& ssid, const std::string& password,
                               uint8_t channel, WifiEcn encryption, int32_t maxConnections,
                               bool sendMaxConnections, bool hidden, bool sendHidden,
                               bool flash) override;
    bool AP_getApConfiguration(std::string& ssid, std::string& password, uint8_t& channel,
                               WifiEcn& encryption, int32_t& maxConnections, bool& hidden,
                               bool flash) override;
    bool configureAutoConnectAp(int32_t channel) override;
    bool STA_getListConnectedStations(std::vector<StationConnected>& stations) override;
    // The default access point's name prefix (QOR_WIFI_AP_PREFIX).
    static std::string getAccessPointPrefix();

    // DHCP, addresses and MACs.
    using Qor_WifiInterface::getDhcpState;
    using Qor_WifiInterface::setDhcpState;
    bool getDhcpState(bool& station, bool& accessPoint, bool flash) override;
    bool getStationDhcpState(bool& enabled, bool flash) override;
    bool getAccessPointDhcpState(bool& enabled, bool flash) override;
    bool setDhcpState(bool station, bool accessPoint, bool flash) override;
    bool setStationDhcpState(bool enable, bool flash) override;
    bool setAccessPointDhcpState(bool enable, bool flash) override;
    bool pSetDhcpState(uint8_t side, bool enable, bool flash);
    bool pGetDhcpState(uint8_t& state, bool flash);
    bool AP_setDhcp(bool enable, const std::string& leaseTime, const std::string& startIp,
                    const std::string& endIp, bool flash) override;
    bool AP_setIp(const std::string& address, bool flash) override;
    bool AP_setMac(const std::string& mac, bool flash) override;
    bool AP_getMac(std::string& mac, bool flash) override;
    bool STA_setIp(const Qor_HostAddress& address, const Qor_HostAddress& gateway,
                   const Qor_HostAddress& mask, bool flash) override;
    // Whether the station can take this static configuration; false with error 28 and the
    // reason when it cannot.
    static bool checkStationIp(const Qor_HostAddress& address, const Qor_HostAddress& gateway,
                               const Qor_HostAddress& mask);
    bool pSTA_getIp(Qor_HostAddress& address, Qor_HostAddress& gateway, Qor_HostAddress& mask,
                    bool flash) override;
    bool STA_setMac(const std::string& mac, bool flash) override;
    bool getIpAddress(Qor_HostAddress& apAddress, Qor_HostAddress& staAddress,
                      std::vector<uint8_t>& apMac, std::vector<uint8_t>& staMac) override;
    bool isDhcpReleaseSupported() override;
    bool releaseDhcp() override;

    // Connections through the module.
    bool startConnection(uint8_t link, std::string type, std::string remoteAddress,
                         std::string remotePort, std::string keepAlive, std::string udpLocalPort,
                         std::string udpMode) override;
    bool enableMultipleConnections(bool on) override;
    bool getMultipleConnections(bool& multiple) override;
    bool setTransferMode(uint8_t mode) override;
    bool getTransferMode(uint8_t& mode) override;
    bool getListConnectionStatus(uint8_t& status,
                                 std::vector<NetworkConnectionStatus>& links) override;
    bool sendData(bool multiple, int32_t link, int32_t length, uint8_t kind, std::string data,
                  std::string extra) override;
    bool closeConnection(bool withLink, int32_t link) override;

    // The module as a network device: adapter 0 the station, 1 the access point. A model
    // whose other bases answer the same Ethernet or internet calls chooses between them.
    uint32_t getNetworkAdaptersCount() override { return 2; }
    int32_t getNetworkAdapterId() override { return 0; }
    std::string getNetworkAdapterName(uint32_t index) override;
    Qor_HostAddress getLocalNetworkAddress() override;
    Qor_HostAddress getNetworkMask() override;
    bool getMac(std::vector<uint8_t>& mac) override;
    bool getMac(uint32_t index, std::vector<uint8_t>& mac) override;
    // Whether the network bus finds the device by its serial; the reply time written when
    // a pointer is given.
    bool checkNetworkConnection(uint64_t* replyTime);
    bool checkNetworkConnection(uint64_t& replyTimeUs) override {
        return checkNetworkConnection(&replyTimeUs);
    }
    bool canModifyIpConf(uint32_t index) override { return index == 0; }
    bool canModifyMac(uint32_t) override { return false; }
    bool setMac(uint32_t index, const std::vector<uint8_t>& mac) override;
    bool getIpConfUsedField(uint32_t index, bool& enableUsed, bool& dhcpUsed, bool& gatewayUsed,
                            uint32_t& dnsCount) override;
    bool getCurrentIpConf(uint32_t index, bool& enabled, bool& dhcp, Qor_HostAddress& ip,
                          Qor_HostAddress& mask, Qor_HostAddress& gateway,
                          std::vector<uint8_t>& mac, std::list<Qor_HostAddress>& dns) override;
    bool getIpConf(uint32_t index, bool& enabled, bool& dhcp, Qor_HostAddress& ip,
                   Qor_HostAddress& mask, Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                   std::list<Qor_HostAddress>& dns) override;
    bool setIpConf(uint32_t index, bool enabled, bool dhcp, const Qor_HostAddress& ip,
                   const Qor_HostAddress& mask, const Qor_HostAddress& gateway,
                   const std::vector<uint8_t>& mac, const std::list<Qor_HostAddress>& dns) override;
    bool isDnsSupported() override { return false; }
    bool isInternetControl() override { return false; }
    Qor_HostAddress getInternetAddress() override;
    uint16_t getInternetPort() override;
    bool getUpnpInformations(Qor_InternetInterface::UpnpInformations* informations);
    bool getUpnpInformations(Qor_InternetInterface::UpnpInformations& informations) override {
        return getUpnpInformations(&informations);
    }
    // The driver keeps no record of its own; a carrier with one names its fields.
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return nullptr;
    }

    // Settings items 11 to 16 (group "Ethernet"); item 11 is the record byte the model
    // names, the others live in the module.
    void addSettings(Qor_OrbSettingsInterface* settings, Qor_SettingItemChanger* changer);
    void getWifiESP82xxSettingValue(uint8_t enableByte, uint32_t uid, Qor_Variant& value);
    void setWifiESP82xxSettingValue(uint8_t& enableByte, uint32_t uid, const Qor_Variant& value);
    template <typename Conf>
    void getWifiESP82xxSettingValue(const Conf& record, uint32_t uid, Qor_Variant& value) {
        getWifiESP82xxSettingValue(record.wifiEnableByte(), uid, value);
    }
    template <typename Conf>
    void setWifiESP82xxSettingValue(Conf& record, uint32_t uid, const Qor_Variant& value) {
        setWifiESP82xxSettingValue(record.wifiEnableByte(), uid, value);
    }

    // The module's firmware through its ROM bootloader (the AT interface's SLIP mode).
    bool updateEsp82xxFirmware(bool writeInitData);
    // The pause before each synchronisation attempt (the flash-mode pauses are five of it).
    virtual uint32_t getFlashSyncPauseMs() const { return 100; }
    // The loader's reply time-outs as used (a test carrier shortens them).
    virtual uint32_t flashTimeOutMs(uint32_t specifiedMs) const { return specifiedMs; }
    bool needUpdateEsp82xxFirmware();
    bool getEspUserCodeVersion(uint32_t& packed);
    bool getEspUserCodeVersion(uint32_t& major, uint32_t& minor, uint32_t& patch);
    bool espcomm_send_command(uint8_t command, const uint8_t* data, uint32_t length,
                              uint32_t checksum, uint32_t timeOutMs, Esp82xxFlashReply& reply);
    bool espcomm_send_command(uint8_t command, const uint8_t* data, uint32_t length,
                              uint32_t timeOutMs, Esp82xxFlashReply& reply);
    static uint32_t espcomm_calc_checksum(const uint8_t* data, uint16_t length);
    bool espcomm_cleanReceivedBuffer(uint32_t durationMs);
    bool espcomm_enter_boot();
    bool espcomm_sync();
    bool espcomm_start_flash(uint32_t size, uint32_t address);
    bool espcomm_upload_mem(uint64_t address, const uint8_t* image, uint32_t size,
                            const std::string& fileName, uint32_t progressStart,
                            uint32_t progressEnd, uint32_t progressTotal);
    bool espcomm_upload_file(uint64_t address, const std::string& fileName, uint32_t progressStart,
                             uint32_t progressEnd, uint32_t progressTotal);
    bool espcomm_flashDownloadDone();
    // Appends the text between double quotes with '"', ',' and '\\' escaped; control bytes
    // (below 0x20, 0x7F) and texts over the limit are refused with 28.
    static bool appendQuoted(std::string& command, const std::string& text, size_t maxLength);
    // Overwrites a text that held a secret before it is freed.
    static void wipe(std::string& text);
    // The erase size a flash begin announces for an image (the ROM's erase rounding).
    static uint32_t flashEraseSize(uint32_t size, uint32_t address);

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

    // Whether the module was found not to work; the transports report it as status 500.
    bool isEspDefective() const { return _espDefective; }
    void setEspDefective(bool defective) { _espDefective = defective; }

protected:
    // The carrier as an Orb device (checkAll, serial, configuration), null otherwise.
    Qor_OrbDevice* orbDevice() const;
    // The device's precheck: checkAll(false, false), or the open state for other devices.
    bool deviceCheck() const;
    bool openCheck() const;
    // The device lock held exactly once by this thread, else 63.
    bool lockedOnce();
    enum class Precheck { Device, Open, None };
    struct Exchange {
        Precheck precheck = Precheck::Device;
        bool moduleCheck = false;
        std::string expected;
        std::string command;
        uint32_t waitMs = 2000;
        bool keepForwarding = false;
    };
    // One command and its reply, the caller holding the device lock: precheck, module
    // check, forwarding on, armed wait, send, wait, forwarding off.
    bool pExchange(const Exchange& exchange);
    // The OK check behind the echo: false without an error when the echo is missing.
    bool echoThenOk(const std::string& echo, bool echoRequired = true);

    Qor_Device* _wifiDevice;
    Qor_AtInterface* _at;
    Qor_FirmwareManagementInterface* _firmware;

private:
    // Send, then wait; on a failure forwarding goes off and a time-out is handled.
    bool pSendAndWait(const std::string& command, uint32_t waitMs);
    bool pWpsExchange(const char* expected, bool listening, const char* command, uint32_t waitMs,
                      const char* marker);
    bool pQueryStaIp(StaCache& cache, bool flash);
    bool pReadImage(const std::string& fileName, std::vector<uint8_t>& image);
    // Every image to write is read, fits below the next one and matches its SHA-256 in the
    // signed item "Esp82xx.sha256" of "firmware.xrc" (sha256sum lines); else nothing is done.
    bool pCheckImages(bool writeInitData, std::vector<std::vector<uint8_t>>& images);
    void pReport(uint32_t value, uint32_t total, const std::string& text);

    mutable std::mutex _replyMutex;
    std::condition_variable _replyArrived;
    std::mutex _receiveMutex;  // guards the two below
    std::string _receiveBuffer;
    size_t _lineLength = 0;  // bytes since the last line feed
    std::string _reply;
    std::string _expected;
    bool _waiting = false;
    bool _complete = false;
    bool _wpsListening = false;
    Qor_ErrorCode _atError = Qor_Error_NoError;
    std::atomic<bool> _espDefective{false};
    Qor_ListenerManager<WifiEventListener> _listeners;
    mutable std::mutex _cacheMutex;
    StaCache _staCacheCurrent, _staCacheFlash;
    CifsrCache _cifsrCache;
    FirmwareInfo _firmwareInfo;
    bool _wpsActive = false;
    WifiMode _modeBeforeWps = NONE;
    // Writes of the stored station address are one at a time, cache read to cache update.
    std::mutex _staWriteMutex;
    // Progress of the last join reply.
    bool _joinDisconnected = false;
    bool _joinConnected = false;
    bool _joinGotIp = false;
};
