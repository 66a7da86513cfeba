#include "OrbDevices/OrbNet/Services/Qor_OrbNetCsaRemoteControl.h"

Qor_OrbNetCsaRemoteControl::Qor_OrbNetCsaRemoteControl(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetCsaRemoteControl"), Qor_OrbNetRemoteControl(device) {}

bool Qor_OrbNetCsaRemoteControl::readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>&,
                                              std::map<unsigned int, std::string>&) {
    return pNotSupported();
}

bool Qor_OrbNetCsaRemoteControl::readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>&,
                                              std::map<unsigned int, std::string>&,
                                              Qor_System::UuidRfc4122&) {
    return pNotSupported();
}
