#pragma once

#include <cstdint>
#include <vector>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_PendleSettings.h"

// What the Parvo 7 models share of their settings: the 13-byte "Show1\conf.ini" of
// stand-alone start-up options, read lazily through the device's file manager, and the
// setting items over it (ids 0, 32 to 45). The clock and Ethernet items live in the
// model's record, which the model reads and writes for them.
class Qor_Parvo7Settings : public virtual Qor_OrbDmxDevice,
                           public Qor_PendleSettings,
                           public Qor_SettingItemChanger {
public:
    static constexpr uint32_t ConfIniSize = 13;
    // The forced fade time counts 1/25 s in 16 bits: 2621 s is the most that fits.
    static constexpr int32_t MaxForcedFadeSeconds = 2621;
    static const char* const CONF_INIT_PATH;
    static const uint8_t DefaultConfIniBuf[ConfIniSize];

    enum Uid : uint32_t {
        SUID_Name = 0,
        SUID_StartScene = 32,
        SUID_StartSceneNumber = 33,
        SUID_LastScene = 34,
        SUID_SimulateLastTrigger = 35,
        SUID_TimeCalendar = 36,
        SUID_Ir = 37,
        SUID_Ports = 38,
        SUID_PortsReplay = 39,
        SUID_PortsBinary = 40,
        SUID_PagesPriority = 41,
        SUID_SceneFade = 42,
        SUID_ForceFade = 43,
        SUID_ForceFadeDuration = 44,
        SUID_Dimmer = 45
    };

    Qor_Parvo7Settings();
    ~Qor_Parvo7Settings() override;

    void declareSettings() override;
    bool reloadSettings() override;
    // Reads the settings file once; missing, unreadable or short: the default, not dirty.
    void loadConfIniFile();
    // The file's bytes as a read gave them (read false: none); kept from 13 bytes on.
    void takeConfIniFile(std::vector<uint8_t> bytes, bool read);
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;

    bool isConfIniDirty() const { return _confIniDirty; }
    const std::vector<uint8_t>& getConfIniBuffer() const { return _confIni; }

protected:
    // The record's clock (2 to 8) and Ethernet (11 to 16, 27) items.
    virtual void pGetRecordSetting(uint32_t id, Qor_Variant& value) = 0;
    virtual void pSetRecordSetting(uint32_t id, const Qor_Variant& value) = 0;
    // The dirty file written whole, then the pending infrared choice; changed tells
    // whether the device took anything.
    bool pStoreConfIni(bool& changed);
    // The default file (the buffer follows it) and the pending infrared choice.
    bool pRestoreConfIni();
    uint8_t* pConfIniByte(uint32_t id);

    bool _confIniDirty = false;
    std::vector<uint8_t> _confIni;
};
