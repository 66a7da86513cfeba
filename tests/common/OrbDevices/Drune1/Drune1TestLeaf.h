#pragma once

#include <cstdint>
#include <vector>

#include "OrbDevices/Drune1/Qor_Drune1.h"
#include "OrbDevices/Qor_FirmwareChannelTable.h"
#include "Qor_MutexLocker.h"
#include "Qor_OrbRtc.h"
#include "common/OrbDevices/Drune3/Drune3ATestLeaf.h"
#include "common/OrbDevices/OrbRecordTestLeaf.h"

// The least model over the family base: a bare record header, the base's items, and the
// store and restore over the base's conf.ini steps, as the models run them.
class Drune1TestModel : public Qor_Drune1, public virtual Qor_OrbRtc {
public:
    using Conf = Qor_OrbConfigurationHeader;
    using Entry = Qor_FirmwareChannelEntry;
    static constexpr uint32_t FirmwareVersionMin = 0x0100;
    static constexpr uint32_t FirmwareVersionMax = 0x0200;
    static const Entry* entry(Qor_FirmwareChannel) { return nullptr; }
    static const Conf DefaultConfiguration;
    static constexpr DefaultConfigVariant DefaultConfigKind = DefaultConfig_Standard;

    bool editable = true;

    uint32_t getSerialMin() const override { return 1; }
    uint32_t getSerialMax() const override { return 7100; }
    uint32_t getConfigurationSize() const override { return sizeof(Conf); }
    bool loadExternalConfiguration(const std::vector<uint8_t>&) override { return false; }
    bool setDmxSettings(uint32_t, const DMXConf&) override { return true; }
    void declareSettings() override { addDrune1SettingItems(editable); }
    bool storeSettings(bool withoutRestart) override {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        bool changed = false;
        if (!static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false)) {
            if (!writeConfig(_record)) return false;
            _configUpToDate = true;
            changed = true;
        }
        if (!storeConfIniStep(changed)) return false;
        if (changed && !withoutRestart) return pRestartAfterStore();
        return true;
    }
    bool restoreDefaultSettings(bool withoutRestart) override {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        if (!writeDefaultConfig<Drune1TestModel>()) return false;
        if (!restoreConfIniStep()) return false;
        if (withoutRestart) return true;
        return pRestartAfterStore() && reloadSettings();
    }

protected:
    virtual bool pRestartAfterStore() = 0;
    Conf _record{};
};

inline const Drune1TestModel::Conf Drune1TestModel::DefaultConfiguration = {
    0xFFFFFFFFu, 0, 0, {'D', 'r', 'u', 'n', 'e', '_', 'R', 'V', '2', 0}, {}};

// The test model over an in-memory device with a map for a drive.
class Drune1TestLeaf : public OrbRecordTestLeaf<Drune1TestModel, Qor_OrbConfigurationHeader> {
public:
    explicit Drune1TestLeaf(bool editable = true) : Qor_Object("Drune1TestLeaf"), Qor_OrbRtc(this) {
        this->editable = editable;
        Conf record = Drune1TestModel::DefaultConfiguration;
        record.serialNumber = 1001;
        record.productCode = 0x80000000u | 2;
        storeRecord(record);
        setFirmware(0x0150);
        reload();
    }
    ~Drune1TestLeaf() override {
        Qor_Device* self = this;
        if (!self->isAboutToBeDestroyed()) {
            Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
            self->pAboutToBeDestroyed();
        }
        clearSetting();
        deleteDmxUniverses();
    }

    Drune3ATestFiles drive;
    bool withDrive = true;

    bool reload() override {
        _record = storedRecord();
        return Qor_OrbDevice::initMemberFromConfiguration(_record);
    }
    std::vector<uint8_t>& storedConfIni() { return drive.files[CONF_INIT_PATH]; }
    using Qor_Drune1::getInterface;
    using Qor_Drune1::getSettingValue;
    using Qor_Drune1::setSettingValue;
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_FileManager)
            return withDrive ? static_cast<Qor_FileManagerInterface*>(&drive) : nullptr;
        return Qor_OrbDmxDevice::getInterface(type);
    }
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        if (type == Qor_InterfaceType_FileManager) return withDrive;
        return Qor_OrbDmxDevice::isInterfaceSupported(type);
    }
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Unknown; }
    std::string getDevicePath() const override { return "test-drune1"; }
};
