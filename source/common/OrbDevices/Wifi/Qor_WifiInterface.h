#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Interfaces/Qor_EthernetInterface.h"
#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_InterfaceType.h"
#include "OrbDevices/Wifi/Qor_WifiInterfaceRoot.h"
#include "Runtime/Qor_Listener.h"

class Qor_Device;

// The Wi-Fi face of a device with a Wi-Fi module (interface 22). The module driver
// implements the operations; here they answer "not supported" (19), except the few built
// on the others (restoring the defaults, the released-version check, the locking wrappers).
// The module is also a network device: the Ethernet face is a virtual base, shared with the
// carrying device, whose model chooses which of its operations the driver answers.
class Qor_WifiInterface : public Qor_WifiInterfaceRoot, public virtual Qor_EthernetInterface {
public:
    enum WifiEcn : uint8_t {
        OPEN = 0,
        WEP = 1,
        WPA_PSK = 2,
        WPA2_PSK = 3,
        WPA_WPA2_PSK = 4,
        UNKNOWN = 255
    };

    // Three-part version packed as major << 16 | minor << 8 | patch.
    class FirmwareVersion {
    public:
        FirmwareVersion() = default;
        explicit FirmwareVersion(uint32_t packed) : version(packed) {}
        FirmwareVersion(uint8_t major, uint8_t minor, uint8_t patch)
            : version(uint32_t(major) << 16 | uint32_t(minor) << 8 | patch) {}
        virtual ~FirmwareVersion() = default;
        FirmwareVersion(const FirmwareVersion&) = default;
        FirmwareVersion& operator=(const FirmwareVersion&) = default;
        virtual uint8_t getMajor() const { return uint8_t(version >> 16); }
        virtual uint8_t getMinor() const { return uint8_t(version >> 8); }
        virtual uint8_t getPatch() const { return uint8_t(version); }
        virtual std::string toString() const {
            return std::to_string(getMajor()) + "." + std::to_string(getMinor()) + "." +
                   std::to_string(getPatch());
        }
        uint32_t getVersion() const { return version; }

    protected:
        uint32_t version = 0;
    };

    // Four-part version of the module's AT firmware: major << 24 | minor << 16 | revision << 8
    // | patch.
    class ExtendedFirmwareVersion : public FirmwareVersion {
    public:
        ExtendedFirmwareVersion() = default;
        explicit ExtendedFirmwareVersion(uint32_t packed) : FirmwareVersion(packed) {}
        ExtendedFirmwareVersion(uint8_t major, uint8_t minor, uint8_t revision, uint8_t patch)
            : FirmwareVersion(uint32_t(major) << 24 | uint32_t(minor) << 16 |
                              uint32_t(revision) << 8 | patch) {}
        uint8_t getMajor() const override { return uint8_t(version >> 24); }
        uint8_t getMinor() const override { return uint8_t(version >> 16); }
        uint8_t getRevision() const { return uint8_t(version >> 8); }
        uint8_t getPatch() const override { return uint8_t(version); }
        std::string toString() const override {
            return FirmwareVersion(getMajor(), getMinor(), getRevision()).toString() + "." +
                   std::to_string(getPatch());
        }
    };

    // One access point as a scan sees it.
    struct WifiAP {
        WifiEcn encryption = OPEN;
        std::string ssid;
        float rssi = 0;  // dBm as the module reports it
        std::vector<uint8_t> mac;
        uint8_t channel = 0;
        int32_t frequencyOffset = 0;
        int32_t frequencyCalibration = 0;
        bool valid = false;
    };

    // One station joined to the module's own access point.
    struct StationConnected {
        std::vector<uint8_t> mac;
        Qor_HostAddress ip;
    };

    enum WifiMode : uint8_t { NONE = 0, STATION = 1, ACCESSPOINT = 2, DUAL = 3 };
    enum WifiEvent : uint8_t {
        WIFI_CONNECTED = 0,
        WIFI_DISCONNECTED = 1,
        WIFI_GOT_IP = 2,
        WPS_SUCCESS = 3,
        WPS_FAIL = 4
    };

    // Called on the thread that delivered the module's bytes: it must not wait there for
    // another Wi-Fi operation of the same device.
    class WifiEventListener : public Qor_Listener {
    public:
        ~WifiEventListener() override = default;
        virtual void onWifiEvent(Qor_Device* device, WifiEvent event) = 0;
    };

    // One TCP or UDP link of the module, its texts as the module wrote them.
    struct NetworkConnectionStatus {
        uint8_t linkId = 0;
        std::string type;
        std::string remoteIp;
        std::string remotePort;
        std::string localPort;
        bool isServer = false;
    };

    Qor_WifiInterface() = default;
    using Qor_WifiInterfaceRoot::getInterfaceName;
    using Qor_WifiInterfaceRoot::getInterfaceType;
    // The Wi-Fi face as a plain interface (the Ethernet root is the other one).
    Qor_Interface* asInterface() { return static_cast<Qor_WifiInterfaceRoot*>(this); }

    virtual uint32_t getWifiAdapterType();
    virtual bool initWifi() { return true; }
    virtual bool deinitWifi() { return true; }
    // Brings the module back to its working state after a restore: initWifi.
    virtual bool reInitWifi();
    virtual bool waitReady(uint32_t timeOutMs);
    virtual bool setWifiMode(WifiMode mode, bool flash);
    virtual bool getWifiMode(WifiMode& mode, bool flash);
    virtual bool setUart(const std::string& baud, uint32_t dataBits, uint32_t stopBits,
                         uint32_t parity, uint32_t flowControl, bool flash);
    virtual bool getDhcpState(bool& station, bool& accessPoint, bool flash);
    virtual bool setDhcpState(bool station, bool accessPoint, bool flash);
    virtual bool getStationDhcpState(bool& enabled, bool flash);
    virtual bool setStationDhcpState(bool enable, bool flash);
    virtual bool STA_getCurrentAccessPoint(WifiAP& accessPoint, bool flash);
    virtual bool STA_sortListAP(bool sorted);
    virtual bool STA_getListAccessPoint(std::vector<WifiAP>& accessPoints);
    virtual bool STA_setIp(const Qor_HostAddress& address, const Qor_HostAddress& gateway,
                           const Qor_HostAddress& mask, bool flash);
    virtual bool STA_setMac(const std::string& mac, bool flash);
    virtual bool STA_getListConnectedStations(std::vector<StationConnected>& stations);
    virtual bool STA_joinAP(const std::string& ssid, const std::string& password, bool flash,
                            bool noWait);
    virtual bool STA_quitAP();
    virtual bool STA_startWps();
    virtual bool STA_stopWps();
    virtual bool getAccessPointDhcpState(bool& enabled, bool flash);
    virtual bool setAccessPointDhcpState(bool enable, bool flash);
    virtual bool AP_setApConfiguration(const std::string& ssid, const std::string& password,
                                       uint8_t channel, WifiEcn encryption, int32_t maxConnections,
                                       bool sendMaxConnections, bool hidden, bool sendHidden,
                                       bool flash);
    virtual bool AP_getApConfiguration(std::string& ssid, std::string& password, uint8_t& channel,
                                       WifiEcn& encryption, int32_t& maxConnections, bool& hidden,
                                       bool flash);
    virtual bool AP_setDhcp(bool enable, const std::string& leaseTime, const std::string& startIp,
                            const std::string& endIp, bool flash);
    virtual bool AP_setIp(const std::string& address, bool flash);
    virtual bool AP_setMac(const std::string& mac, bool flash);
    virtual bool AP_getMac(std::string& mac, bool flash);
    virtual bool getMultipleConnections(bool& multiple);
    virtual bool getTransferMode(uint8_t& mode);
    virtual bool closeConnection(bool withLink, int32_t link);
    virtual bool sendData(bool multiple, int32_t link, int32_t length, uint8_t kind,
                          std::string data, std::string extra);
    virtual bool enableMultipleConnections(bool on);
    virtual bool testAT();
    virtual bool getListConnectionStatus(uint8_t& status,
                                         std::vector<NetworkConnectionStatus>& links);
    virtual bool resetAT();
    virtual bool restoreAT();
    // Puts the module back to its factory settings; the transports implement it.
    virtual bool esp82xxFactoryRestore();
    virtual bool getIpAddress(Qor_HostAddress& apAddress, Qor_HostAddress& staAddress,
                              std::vector<uint8_t>& apMac, std::vector<uint8_t>& staMac);
    virtual bool pGetFirmwareVersion(ExtendedFirmwareVersion& atVersion,
                                     FirmwareVersion& sdkVersion, uint64_t& compileTime,
                                     FirmwareVersion& userCodeVersion);
    virtual bool pSTA_getIp(Qor_HostAddress& address, Qor_HostAddress& gateway,
                            Qor_HostAddress& mask, bool flash);
    virtual bool setTransferMode(uint8_t mode);
    virtual bool startConnection(uint8_t link, std::string type, std::string remoteAddress,
                                 std::string remotePort, std::string keepAlive,
                                 std::string udpLocalPort, std::string udpMode);
    virtual void addWifiEventListener(WifiEventListener*) {}
    virtual void removeWifiEventListener(WifiEventListener*) {}
    virtual bool configureAutoConnectAp(int32_t channel);
    virtual uint32_t selectWifiAdapterType();
    // Factory state, then DUAL stored as the default mode and the default access point.
    virtual bool restoreDefaultWifiSettings();
    virtual bool isForgetAccessPointSupported() const { return false; }
    virtual bool forgetAccessPoint();
    // Eight digits, a library setting (QOR_WIFI_AP_PASSWORD); empty when not provisioned.
    virtual std::string getDefaultPassword();
    virtual void getReleasedFirmwareVersion(ExtendedFirmwareVersion& atVersion,
                                            FirmwareVersion& sdkVersion,
                                            FirmwareVersion& userCodeVersion) const;

    // Byte forms: bit 0 the access point's DHCP server, bit 1 the station's client; the
    // selector 0 access point, 1 station, 2 both (others: false, no error).
    bool getDhcpState(uint8_t& state, bool flash);
    bool setDhcpState(uint8_t selector, bool enable, bool flash);
    // Under the device lock.
    bool STA_getIp(Qor_HostAddress& address, Qor_HostAddress& gateway, Qor_HostAddress& mask,
                   bool flash);
    bool getFirmwareVersion(ExtendedFirmwareVersion& atVersion, FirmwareVersion& sdkVersion,
                            uint64_t& compileTime, FirmwareVersion& userCodeVersion);
    bool getFirmwareVersion(ExtendedFirmwareVersion& atVersion, FirmwareVersion& sdkVersion,
                            uint64_t& compileTime);
    // The compile time as ctime writes it, in the host's local time.
    bool getFirmwareVersion(std::string& atVersion, std::string& sdkVersion,
                            std::string& compileTime);
    bool isReleasedVersion();

protected:
    void setWifiDevice(Qor_Device* device) { _device = device; }
    Qor_Device* _device = nullptr;
};

// A 64-bit unsigned time clamped to the largest signed one.
int64_t Qor_Time_t(unsigned long long value);
