#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "OrbDevices/Qor_OrbEthernetInterface.h"

class Qor_OrbUsbDevice;

// The Ethernet interface of USB devices with a network port: the stored settings come from
// the Orb base; the MAC, the live network status and a DHCP release are asked over USB,
// and reachability is a search for the device's serial on the local network. A request
// the firmware refuses (a stall) means the device lacks the function: error 19.
class Qor_UsbEthernetInterface : public virtual Qor_Object, public Qor_OrbEthernetInterface {
public:
    static constexpr uint8_t RequestMac = 0x29;
    static constexpr uint8_t RequestReleaseDhcp = 0x47;
    static constexpr uint8_t RequestNetworkStatus = 0x49;

    explicit Qor_UsbEthernetInterface(Qor_OrbUsbDevice* device);
    ~Qor_UsbEthernetInterface() override;

    bool getNetworkStatus(NetworkStatus& status) override;
    // Not readable over USB: error 19 and the empty address.
    Qor_HostAddress getLocalNetworkAddress() override;
    Qor_HostAddress getNetworkMask() override;
    bool getMac(std::vector<uint8_t>& mac) override;
    // Adapter 0 only (23 otherwise).
    bool getMac(uint32_t adapterIndex, std::vector<uint8_t>& mac) override;
    // The round trip in microseconds when found; the pointer may be null.
    virtual bool checkNetworkConnection(uint64_t* replyTimeUs);
    bool checkNetworkConnection(uint64_t& replyTimeUs) override;
    bool releaseDhcp() override;
    int32_t getNetworkAdapterId() override { return 0; }

private:
    // A failed query: a stall is "not supported", anything else goes to the device.
    void pQueryFailed();
    // False with 18 when fewer than size bytes came back.
    static bool pWhole(uint32_t count, size_t size);

    Qor_OrbUsbDevice* _usbDevice;
};
