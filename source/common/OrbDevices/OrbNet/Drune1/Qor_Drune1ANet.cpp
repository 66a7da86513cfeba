#include "OrbDevices/OrbNet/Drune1/Qor_Drune1ANet.h"

#include "OrbDevices/OrbNet/Qor_OrbNetLinkPackets.h"

Qor_Drune1ANet::Qor_Drune1ANet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                               Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Object("Qor_Drune1ANet"),
      Qor_OrbEthernetInterface(this),
      Qor_SsaSpecificationTemplate<Qor_Drune1A>(this),
      Qor_FirmwareChannelModel(deviceAddress, mask, bus, "Qor_Drune1Net::Qor_Drune1DmxUniverse") {
    updateDeviceInfo(info);
}

Qor_Drune1ANet::~Qor_Drune1ANet() = default;

// A record handed in by another library instance: its word at 36 is the show memory in bytes.
bool Qor_Drune1ANet::initMemberFromConfiguration(const Configuration& record) {
    _memorySize = record.transportValue;
    return Qor_Drune1A::initMemberFromConfiguration(record);
}
