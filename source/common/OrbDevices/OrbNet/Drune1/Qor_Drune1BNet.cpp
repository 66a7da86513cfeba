#include "OrbDevices/OrbNet/Drune1/Qor_Drune1BNet.h"

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"

Qor_Drune1BNet::Qor_Drune1BNet(const Qor_HostAddress& deviceAddress, const Qor_HostAddress& mask,
                               Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Object("Qor_Drune1BNet"),
      Qor_OrbEthernetInterface(this),
      Qor_SsaSpecificationTemplate<Qor_Drune1B>(this),
      Qor_Drune1NetModel(deviceAddress, mask, bus, "Qor_Drune1BNet::Qor_Drune1DmxUniverse") {
    updateDeviceInfo(info);
}

Qor_Drune1BNet::~Qor_Drune1BNet() = default;

// The mode is part of what the next store would write, even when the send fails.
bool Qor_Drune1BNet::pSetMode(Mode mode) {
    setConfigDirty();
    return Qor_Drune1Net::pSetMode(mode);
}

bool Qor_Drune1BNet::performStaticTest() {
    return firmwareStaticTest(StableFirmwareVersion, FirmwareVersionMin, __FILE__, __LINE__);
}
