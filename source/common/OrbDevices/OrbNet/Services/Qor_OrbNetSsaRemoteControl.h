#pragma once

#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControl.h"

// Remote control of the devices that play sampled (SSA) shows: the zone map from the show map,
// scenes pointing at pages and pages at zones.
class Qor_OrbNetSsaRemoteControl : public Qor_OrbNetRemoteControl {
public:
    explicit Qor_OrbNetSsaRemoteControl(Qor_OrbNetDevice* device);

    bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>& zones,
                      std::map<unsigned int, std::string>& zoneNames) override;
    bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>& zones,
                      std::map<unsigned int, std::string>& zoneNames,
                      Qor_System::UuidRfc4122& showUuid) override;
};
