#pragma once

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"

class Qor_OrbNetDevice;

// The internet face of a network device: how the library reaches it (its own connection
// to an address and port, or the device's connection back after discovery) and the state
// of its UPnP gateway client (request 122). The settings are Qor_OrbInternetInterface's.
class Qor_OrbNetInternet : public virtual Qor_OrbInternetInterface, public Qor_OrbNetConstant {
public:
    explicit Qor_OrbNetInternet(Qor_OrbNetDevice* device);
    ~Qor_OrbNetInternet() override;

    // True while the library connects to the device's reference itself.
    bool isInternetControl() override;
    Qor_HostAddress getInternetAddress() override;
    uint16_t getInternetPort() override;
    // The record is all zero unless the device answered with status 0.
    bool getUpnpInformations(UpnpInformations& informations) override;

    static UpnpInformations fromWire(const TcpUpnpInfoReply& reply);

private:
    Qor_OrbNetDevice* _netDevice;
};
