#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

class Qor_OrbNetAt;
class Qor_OrbNetDevice;

// The network side of the Wi-Fi driver: lists the access points the module keeps through
// the maker's AT extensions, with forwarding switched on around the listing. The model
// builds the driver base with the device, its Qor_OrbNetAt and its firmware interface.
class Qor_OrbNetEsp82xx : public virtual Qor_WifiEsp82xx, public Qor_OrbNetConstant {
public:
    // More records than a module keeps is a bad answer, not a loop of that many commands.
    static constexpr uint32_t MaxAccessPoints = 64;

    struct SortableByRssiAp : WifiAP {
        SortableByRssiAp() = default;
        explicit SortableByRssiAp(const WifiAP& record) : WifiAP(record) {}
        // Stronger first.
        bool operator<(const SortableByRssiAp& other) const { return rssi > other.rssi; }
        WifiAP toBase() const { return *this; }
    };

    // The AT interface must be built before and live longer than this object.
    Qor_OrbNetEsp82xx(Qor_OrbNetDevice* device, Qor_OrbNetAt* at);
    ~Qor_OrbNetEsp82xx() override;

    virtual bool isVornApXCommandSupported() = 0;
    uint32_t getWifiAdapterType() override;
    // A device reached over the network answers through its module: ready while its link
    // is open, else 12.
    bool getNetworkStatus(Qor_EthernetInterface::NetworkStatus& status) override;
    bool getNetworkStatusPartiallyOpened(Qor_EthernetInterface::NetworkStatus& status) override;
    bool STA_getListAccessPoint(std::vector<WifiAP>& accessPoints) override;

private:
    // One command and its wait; on a failure forwarding is switched off again.
    bool pExchange(const std::string& command, uint32_t waitMs);
    bool pFail(Qor_ErrorCode code, const std::string& reply);
    void pForwardingOff();

    Qor_OrbNetDevice* _espDevice;
    Qor_OrbNetAt* _netAt;
};
