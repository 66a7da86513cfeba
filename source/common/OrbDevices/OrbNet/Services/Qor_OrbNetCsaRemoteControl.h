#pragma once

#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControl.h"

// Remote control of the devices that play computed (CSA) shows: scene commands and zone statuses;
// no zone map.
class Qor_OrbNetCsaRemoteControl : public Qor_OrbNetRemoteControl {
public:
    explicit Qor_OrbNetCsaRemoteControl(Qor_OrbNetDevice* device);

    bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>& zones,
                      std::map<unsigned int, std::string>& zoneNames) override;
    bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>& zones,
                      std::map<unsigned int, std::string>& zoneNames,
                      Qor_System::UuidRfc4122& showUuid) override;
};
