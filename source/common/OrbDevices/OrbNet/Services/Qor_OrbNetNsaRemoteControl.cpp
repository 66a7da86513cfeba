#include "OrbDevices/OrbNet/Services/Qor_OrbNetNsaRemoteControl.h"

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetShowMap.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"

Qor_OrbNetNsaRemoteControl::Qor_OrbNetNsaRemoteControl(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetNsaRemoteControl"), Qor_OrbNetRemoteControlUnsized(device) {}

bool Qor_OrbNetNsaRemoteControl::readZonesMap(
    std::map<unsigned int, std::vector<SceneEntry>>& zones,
    std::map<unsigned int, std::string>& zoneNames) {
    std::vector<uint8_t> bytes;
    if (!readRemoteFile(Qor_OrbNetShowMap::FileName, bytes)) return false;
    return Qor_OrbNetShowMap::parseNsa(bytes, zones, zoneNames);
}

bool Qor_OrbNetNsaRemoteControl::readZonesMap(
    std::map<unsigned int, std::vector<SceneEntry>>& zones,
    std::map<unsigned int, std::string>& zoneNames, Qor_System::UuidRfc4122& showUuid) {
    std::vector<uint8_t> bytes;
    if (!readRemoteFile(Qor_OrbNetShowMap::FileName, bytes)) return false;
    if (!Qor_OrbNetShowMap::parseNsa(bytes, zones, zoneNames)) return false;
    return Qor_OrbNetShowMap::parseUuid(bytes, showUuid);
}

unsigned int Qor_OrbNetNsaRemoteControl::getMaxExtraColorCount() const {
    const auto* nsa = dynamic_cast<const Qor_NsaSpecification*>(remoteDevice());
    const int count = nsa ? nsa->getMaxExtraColorCount() : 0;
    return count > 0 ? static_cast<unsigned int>(count) : 0;
}
