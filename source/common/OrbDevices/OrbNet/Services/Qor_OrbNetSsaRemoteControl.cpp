#include "OrbDevices/OrbNet/Services/Qor_OrbNetSsaRemoteControl.h"

#include "OrbDevices/OrbNet/Services/Qor_OrbNetShowMap.h"

Qor_OrbNetSsaRemoteControl::Qor_OrbNetSsaRemoteControl(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetSsaRemoteControl"), Qor_OrbNetRemoteControl(device) {}

bool Qor_OrbNetSsaRemoteControl::readZonesMap(
    std::map<unsigned int, std::vector<SceneEntry>>& zones,
    std::map<unsigned int, std::string>& zoneNames) {
    std::vector<uint8_t> bytes;
    if (!readRemoteFile(Qor_OrbNetShowMap::FileName, bytes)) return false;
    return Qor_OrbNetShowMap::parseSsa(bytes, zones, zoneNames);
}

bool Qor_OrbNetSsaRemoteControl::readZonesMap(
    std::map<unsigned int, std::vector<SceneEntry>>& zones,
    std::map<unsigned int, std::string>& zoneNames, Qor_System::UuidRfc4122& showUuid) {
    std::vector<uint8_t> bytes;
    if (!readRemoteFile(Qor_OrbNetShowMap::FileName, bytes)) return false;
    if (!Qor_OrbNetShowMap::parseSsa(bytes, zones, zoneNames)) return false;
    return Qor_OrbNetShowMap::parseUuid(bytes, showUuid);
}
