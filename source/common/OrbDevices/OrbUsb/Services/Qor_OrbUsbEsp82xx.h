#pragma once

#include <cstdint>

#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

class Qor_OrbUsbDevice;

// The USB side of the Wi-Fi driver: what the device's own firmware answers about its
// module over vendor requests (adapter type, factory restore, network status). Commands
// to the module itself go through the device's AT channel.
class Qor_OrbUsbEsp82xx : public virtual Qor_WifiEsp82xx, public Qor_OrbUsbConstantes {
public:
    static constexpr uint8_t RequestModule = 0x48;
    static constexpr uint8_t RequestNetworkStatus = 0x49;
    static constexpr uint32_t RestorePollMs = 100;
    // A module that keeps answering "running" ends the wait here with error 17.
    static constexpr uint32_t FactoryRestoreLimitMs = 60000;

    // The AT interface must be built before and live longer than this object.
    Qor_OrbUsbEsp82xx(Qor_OrbUsbDevice* device, Qor_AtInterface* at,
                      Qor_FirmwareManagementInterface* firmware);
    ~Qor_OrbUsbEsp82xx() override;

    // 0 to 2; 0 when unreadable or out of range.
    uint32_t getWifiAdapterType() override;
    bool esp82xxFactoryRestore() override;
    // Status 0 of a module marked defective reads as 500.
    bool getNetworkStatus(Qor_EthernetInterface::NetworkStatus& status) override;
    // The raw status, also while the device is only partially opened.
    bool getNetworkStatusPartiallyOpened(Qor_EthernetInterface::NetworkStatus& status) override;

    virtual uint32_t getFactoryRestoreLimitMs() const { return FactoryRestoreLimitMs; }

private:
    bool pReadStatus(Qor_EthernetInterface::NetworkStatus& status);

    Qor_OrbUsbDevice* _usbDevice;
};
