#include "OrbDevices/OrbNet/Drune1/Qor_Drune1ANet.h"

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"

Qor_Drune1ANet::Qor_Drune1ANet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                               Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Object("Qor_Drune1ANet"),
      Qor_OrbEthernetInterface(this),
      Qor_SsaSpecificationTemplate<Qor_Drune1A>(this),
      Qor_Drune1NetModel(deviceAddress, mask, bus, "Qor_Drune1Net::Qor_Drune1DmxUniverse") {
    updateDeviceInfo(info);
}

Qor_Drune1ANet::~Qor_Drune1ANet() = default;
