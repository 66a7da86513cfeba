/*
 * Serves the settings interface from a map in memory. The constructor registers the items with
 * this object as their changer and gives each a first value; later reads and writes go to the map
 * by item id. Storing only raises a counter, raw configuration access is refused, and the name and
 * password are fixed.
 */
#pragma once

#include <list>
#include <map>
#include <string>

#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

// Settings held in a map: items 10 (RGBW) and 32 (start scene list, led by "Last scene
// played" when asked) or 9.
class MapSettings : public Qor_OrbSettingsInterface, public Qor_SettingItemChanger {
public:
    // lastPlayedFirst has an effect only together with startList.
    explicit MapSettings(bool startList, bool lastPlayedFirst = false) {
        addSettingItem(new Qor_SettingItem(Qor_NsaInterfaceForCsaDevices::RgbWItem, this, "Show",
                                           "RGBW", "", Qor_Variant::VT_Qor_NamedVariant,
                                           Qor_DmxComputedStandAloneInterface::RgbWModeValues()));
        // Set here because reading an id that has no entry would yield a default-constructed
        // variant.
        values[Qor_NsaInterfaceForCsaDevices::RgbWItem] =
            Qor_DmxComputedStandAloneInterface::rgbWModeWithName(0);
        if (startList) {
            // With the text entry in front, a scene's place in the list is one more than its
            // number: scene 0 is at place 1. The item is declared as an integer in both forms.
            addSettingItem(new Qor_SettingItem(
                Qor_NsaInterfaceForCsaDevices::StartSceneListItem, this, "Show", "Starting Scene",
                "", Qor_Variant::VT_INTEGER,
                lastPlayedFirst
                    ? std::list<Qor_Variant>{Qor_Variant("Last scene played"), Qor_Variant(0),
                                             Qor_Variant(1)}
                    : std::list<Qor_Variant>{Qor_Variant(0), Qor_Variant(1), Qor_Variant(2)}));
            // The first choice is the number 0, which is the second entry when the list is led by
            // the text.
            values[Qor_NsaInterfaceForCsaDevices::StartSceneListItem] = Qor_Variant(0);
        }
    }
    std::string getName() const override { return "csa"; }
    void setName(const std::string&) override {}
    std::string getPassword() const override { return ""; }
    void setPassword(const std::string&) override {}
    // Counts the call and reports success in one expression, as the counter is at least 1 after
    // the increment.
    bool storeSettings(bool) override { return ++stores > 0; }
    bool reloadSettings() override { return true; }
    bool restoreDefaultSettings(bool) override { return true; }
    bool writeRawConfig(const uint8_t*, uint32_t) override { return false; }
    bool readRawConfig(uint8_t*, uint32_t) override { return false; }
    Qor_DeviceTypeId getDeviceTypeIdForOrbSettingInterface() const override {
        return static_cast<Qor_DeviceTypeId>(55);
    }
    void declareSettings() override {}
    // Indexing the map inserts an entry for an unknown id, so even a read can make values grow.
    void getSettingValue(uint32_t id, Qor_Variant& value) override { value = values[id]; }
    // Accepts whatever id and value it is given; the choices listed for the items are not
    // consulted here.
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
        values[id] = value;
        return true;
    }
    std::map<uint32_t, Qor_Variant> values;
    int stores = 0;
};
