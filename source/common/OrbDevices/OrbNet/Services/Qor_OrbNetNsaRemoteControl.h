#pragma once

#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControlUnsized.h"

// Remote control of the devices that play NSA shows: the zone map from the show map, scenes
// pointing at zones.
class Qor_OrbNetNsaRemoteControl : public Qor_OrbNetRemoteControlUnsized {
public:
    explicit Qor_OrbNetNsaRemoteControl(Qor_OrbNetDevice* device);

    bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>& zones,
                      std::map<unsigned int, std::string>& zoneNames) override;
    bool readZonesMap(std::map<unsigned int, std::vector<SceneEntry>>& zones,
                      std::map<unsigned int, std::string>& zoneNames,
                      Qor_System::UuidRfc4122& showUuid) override;
    // The extra colours of the device's NSA specification; 0 on a device that has none.
    unsigned int getMaxExtraColorCount() const override;
};
