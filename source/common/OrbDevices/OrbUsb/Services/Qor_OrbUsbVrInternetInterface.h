#pragma once

#include <cstdint>

#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"

class Qor_OrbUsbDevice;

// The internet interface of USB models whose internet settings live in their record: the
// settings come from the Orb base, the UPnP state with one vendor request (0x54, 20 bytes).
// A USB connection has no internet address or port of its own (19).
class Qor_OrbUsbVrInternetInterface : public Qor_OrbInternetInterface, public Qor_OrbUsbConstantes {
public:
    static constexpr uint8_t RequestUpnp = 0x54;
    static constexpr size_t UpnpReplySize = 20;

    explicit Qor_OrbUsbVrInternetInterface(Qor_OrbUsbDevice* device);
    ~Qor_OrbUsbVrInternetInterface() override;

    // Null: error 24. A failed request leaves the record cleared.
    bool getUpnpInformations(UpnpInformations* informations);
    bool getUpnpInformations(UpnpInformations& informations) override;
    bool isInternetControl() override { return false; }
    Qor_HostAddress getInternetAddress() override;
    uint16_t getInternetPort() override;

    // The record from the reply's bytes (little-endian, fixed offsets).
    static UpnpInformations upnpFromReply(const uint8_t reply[UpnpReplySize]);

private:
    Qor_OrbUsbDevice* _usbDevice;
};
