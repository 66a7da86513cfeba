#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Qor_HostAddress.h"
#include "Qor_Interface.h"
#include "Qor_InterfaceType.h"

// The Wi-Fi face of a device with a Wi-Fi module (interface 22). Only what the network
// transport needs exists yet; the rest answers "not supported" (19).
class Qor_WifiInterface : public Qor_Interface {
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

    // One TCP or UDP link of the module, its texts as the module wrote them.
    struct NetworkConnectionStatus {
        uint8_t linkId = 0;
        std::string type;
        std::string remoteIp;
        std::string remotePort;
        std::string localPort;
        bool isServer = false;
    };

    Qor_WifiInterface() : Qor_Interface(Qor_InterfaceType_Wifi) {}
    std::string getInterfaceName() const override { return "Wifi Interface"; }

    virtual uint32_t getWifiAdapterType();
    virtual bool STA_getListAccessPoint(std::vector<WifiAP>& accessPoints);
    // Puts the module back to its factory settings; the transports implement it.
    virtual bool esp82xxFactoryRestore();
    // Brings the module back to its working state after a restore.
    virtual bool reInitWifi();
};
