#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_Mutex.h"

class Qor_SettingItem;

// The settings face of every Orb device (interface type 15): the setting items a model
// declares lazily on the first query and drops when the device is destroyed, the raw
// configuration record, and the device name and password. The items hold no values: they
// read and write the model's record through the model as their changer.
class Qor_OrbSettingsInterface : public Qor_Interface, public Qor_XmlTools {
public:
    // Setting ids whose values are secrets: never shown in a text form.
    static constexpr uint32_t SecretSoftwarePasswordUid = 19;
    static constexpr uint32_t SecretRemotePasswordUid = 21;
    static const char* const HintForZuvDeviceName;
    static const char* const MaskedValueText;

    Qor_OrbSettingsInterface();
    Qor_OrbSettingsInterface(const Qor_OrbSettingsInterface&) = delete;
    Qor_OrbSettingsInterface& operator=(const Qor_OrbSettingsInterface&) = delete;
    ~Qor_OrbSettingsInterface() override;

    std::string getInterfaceName() const override { return "Orb Settings"; }
    virtual std::string getName() const = 0;
    virtual void setName(const std::string& name) = 0;
    virtual std::string getPassword() const = 0;
    virtual void setPassword(const std::string& password) = 0;
    virtual bool storeSettings(bool flag) = 0;
    virtual bool reloadSettings() = 0;
    virtual uint32_t getSettingsCount();
    virtual uint32_t getSettingsCount() const;
    virtual Qor_SettingItem* getSettingItem(uint32_t index);
    virtual Qor_SettingItem* getSettingItem(uint32_t index) const;
    virtual Qor_SettingItem* getSettingItemByUID(uint32_t uid);
    // The first item in ascending uid order whose name matches exactly.
    virtual Qor_SettingItem* getSettingItemByName(const std::string& name);
    virtual bool restoreDefaultSettings(bool flag) = 0;
    virtual bool writeRawConfig(const uint8_t* bytes, uint32_t length) = 0;
    virtual bool readRawConfig(uint8_t* bytes, uint32_t length) = 0;
    virtual Qor_DeviceTypeId getDeviceTypeIdForOrbSettingInterface() const = 0;
    virtual void initSetting();
    virtual void clearSetting();
    virtual void declareSettings() = 0;
    // Takes ownership; a second item with the same uid replaces the first in the uid map.
    virtual void addSettingItem(Qor_SettingItem* item);
    // A "settings" element with one "setting" child per item; secret values are masked.
    xmlNode* toXmlNode() const override;
    // Reading settings from XML is not supported.
    bool fromXmlNode(const xmlNode* node) override;

    // The device-name item (uid 0), disabled, with the hint telling where to change it.
    void addSettingItemZuvName();
    bool isSettingsDeclared() const { return _declared; }
    static bool isSecretSettingUid(uint32_t uid) {
        return uid == SecretSoftwarePasswordUid || uid == SecretRemotePasswordUid;
    }
    // What the text form masks; a model with a secret of its own under another uid adds it.
    virtual bool isSecretSetting(uint32_t uid) const { return isSecretSettingUid(uid); }

protected:
    Qor_Mutex& settingsMutex() { return _mutex; }

private:
    Qor_Mutex _mutex{Qor_Mutex::Recursive};
    bool _declared = false;
    bool _declaring = false;
    std::vector<Qor_SettingItem*> _items;
    std::map<uint32_t, Qor_SettingItem*> _itemsByUid;
};
