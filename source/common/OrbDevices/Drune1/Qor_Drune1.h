#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "ObjectModel/Qor_SettingItemChanger.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "OrbDevices/Qor_PendleSettings.h"
#include "Runtime/Qor_MutexLocker.h"

// After the device base it completes.
#include "OrbDevices/Qor_OrbDeviceTemplates.h"

// What the Drune 1A and 1B wall interfaces share: the 34-byte "Show1\conf.ini" of start,
// trigger, lock and front-panel behaviour, read lazily through the device's file manager and
// written back by the models' store, the setting items over it (uids 32 to 65) with the name
// and password (0 and 1), and the infrared and page-priority choices. Abstract: a model
// declares the items (addDrune1SettingItems) and calls the store and restore steps.
class Qor_Drune1 : public Qor_SettingItemChanger,
                   public virtual Qor_OrbDmxDevice,
                   public Qor_PendleSettings {
public:
    using Qor_OrbDmxDevice::getInterface;

    static constexpr uint32_t ConfIniSize = 34;
    static constexpr uint32_t NameCapacity = 10;  // with the terminator
    static constexpr int32_t MaxForcedFadeSeconds = 2621;
    static const char* const CONF_INIT_PATH;
    // The default file with lock code 0; defaultConfIni() adds the provisioned lock code.
    static const uint8_t DefaultConfIniBuf[ConfIniSize];
    // The default file as written to a device: the lock code is the secrets file's
    // "drune1.lock_code" (four decimal digits), 0 when absent.
    static std::vector<uint8_t> defaultConfIni();

    enum Uid : uint32_t {
        SUID_Name = 0,
        SUID_Password = 1,
        SUID_BlackOut = 32,
        SUID_StartScene = 33,
        SUID_StartSceneNumber = 34,
        SUID_Ir = 38,
        SUID_LockEnable = 45,
        SUID_LockCode = 46,
        SUID_PagesPriority = 47,
        SUID_BlackOutFunction = 48,
        SUID_ForceFade = 56,
        SUID_ForceFadeDuration = 57,
        SUID_LastConfIni = 65
    };

    Qor_Drune1();
    ~Qor_Drune1() override;

    // Loads the copy when it is not loaded: a missing file (or no file manager) gives the
    // defaults, a short file is padded from them; a file that is there but could not be read
    // shows the defaults and a store refuses to write over it until a reload reads it.
    void loadConfIniFile();
    bool reloadSettings() override;
    // Uids 0, 1 and 32 to 65; the value is untouched for others.
    void getSettingValue(uint32_t id, Qor_Variant& value) override;
    // False (23) for a number outside its item's range or an unknown choice, the copy kept.
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override;
    // The device password (item 1) is a secret too: masked in the settings' text form.
    bool isSecretSetting(uint32_t uid) const override {
        return uid == SUID_Password || Qor_OrbSettingsInterface::isSecretSetting(uid);
    }

    // Each line: 512 channels, output only.
    static const Qor_DmxUniverse::DongleInfo UniverseInfo;
    // Connectors of the family's lines, on every transport: the first also on a terminal block.
    static std::set<Qor_DmxUniverse::Qor_IoGender> ioGendersOf(uint32_t index);

    bool isConfIniDirty() const { return _confIniDirty; }
    const std::vector<uint8_t>& getConfIniBuffer() const { return _confIni; }

protected:
    static bool isConfIniUid(uint32_t id) { return id >= SUID_BlackOut && id <= SUID_LastConfIni; }
    // Items 0, 1 (withPassword) and 32 to 65 (35 withLastScene) in uid order; 0 and 32 to 65
    // enabled only when editable. The item 64's name differs between the models.
    void addDrune1SettingItems(bool editable, bool withPassword = true, bool withLastScene = true,
                               const char* saveChangesName = "Save dimmer/speed/color change");
    // After the record write: the dirty file, then the infrared table; sets changed.
    bool storeConfIniStep(bool& changed);
    // After the default record write: the default file, then the infrared table.
    bool restoreConfIniStep();
    // The record fields both models keep at the same offsets, at their defaults.
    template <typename Record>
    static Record defaultRecord() {
        Record r{};
        r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
        std::memcpy(r.header.name, "Drune_RV2", 9);
        r.summerDstDay = 25;
        r.summerDstMonth = 3;
        r.winterDstDay = 30;
        r.winterDstMonth = 10;
        r.ethernetEnabled = 1;
        r.dhcp = 1;
        const uint8_t address[4] = {192, 168, 1, 20}, mask[4] = {255, 255, 255, 0},
                      gateway[4] = {192, 168, 1, 1};
        std::memcpy(r.address, address, 4);
        std::memcpy(r.mask, mask, 4);
        std::memcpy(r.gateway, gateway, 4);
        r.timeZone = -300;
        r.latitude = 40.75;
        r.longitude = -73.95;
        return r;
    }
    static bool isClockUid(uint32_t id) { return id >= 2 && id <= 8; }
    static bool isEthernetUid(uint32_t id) { return (id >= 11 && id <= 16) || id == 27; }
    // Clock and Ethernet uids from the record, the others from this base.
    template <typename Record>
    void getModelValue(const Record& r, const Qor_OrbRtc::Fields& clock,
                       const Qor_OrbEthernetInterface::Fields& ethernet, uint32_t id,
                       Qor_Variant& value) {
        if (isClockUid(id))
            Qor_OrbRtc::getSettingValue(r, clock, id, value);
        else if (isEthernetUid(id))
            Qor_OrbEthernetInterface::getSettingValue(r, ethernet, id, value);
        else
            Qor_Drune1::getSettingValue(id, value);
    }
    // Clock and Ethernet writes mark the record dirty; the others go to this base.
    template <typename Record>
    bool setModelValue(Record& r, const Qor_OrbRtc::Fields& clock,
                       const Qor_OrbEthernetInterface::Fields& ethernet, uint32_t id,
                       const Qor_Variant& value) {
        if (isClockUid(id))
            Qor_OrbRtc::setSettingValue(r, clock, id, value);
        else if (isEthernetUid(id))
            Qor_OrbEthernetInterface::setSettingValue(r, ethernet, id, value);
        else
            return Qor_Drune1::setSettingValue(id, value);
        setConfigDirty();
        return true;
    }
    // A model's store: its record when dirty, the conf.ini step, then the restart unless
    // nothing changed or it was asked not to.
    template <typename Record>
    bool storeWith(const Record& record, bool withoutRestart) {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        bool changed = false;
        if (!static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false)) {
            if (!writeConfig(record)) return false;
            _configUpToDate = true;
            changed = true;
        }
        if (!storeConfIniStep(changed)) return false;
        if (!changed || withoutRestart) return true;
        return pRestartAfterStore();
    }
    // A model's restore: its default record, the default file, the restart and a reload.
    template <typename Model>
    bool restoreWith(bool withoutRestart) {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        if (!writeDefaultConfig<Model>()) return false;
        if (!restoreConfIniStep()) return false;
        if (withoutRestart) return true;
        if (!pRestartAfterStore()) return false;
        return reloadSettings();
    }
    // The transport's restart (false, true) after a store or restore.
    virtual bool pRestartAfterStore() = 0;

private:
    bool pWriteConfIni(const std::vector<uint8_t>& bytes);
    void pEnable(uint32_t id, bool enabled);
    bool pSetConfIni(uint32_t id, const Qor_Variant& value);

    std::vector<uint8_t> _confIni;
    bool _confIniDirty = false;
    bool _confIniUnread = false;
};
