#pragma once

#include <cstdint>
#include <vector>

#include "OrbDevices/Parvo11/Qor_Parvo11.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplateForZuv.h"

// What the three Parvo 11 models share over the family base: the serial range, the firmware
// holder, the NSA limits of model M and the family's setting operations without a keypad.
// Abstract: a transport leaf derives from the model, builds the virtual bases (among them
// Qor_NsaSpecificationTemplateForZuv<M>(this)) and fills the record.
template <typename M, typename Firmware, uint32_t LastSerial, Qor_Parvo11::Model Family>
class Qor_Parvo11Model : public virtual Qor_Parvo11,
                         public Firmware,
                         public virtual Qor_NsaSpecificationTemplateForZuv<M> {
public:
    static constexpr uint32_t SerialMin = 1000000;
    static constexpr uint32_t SerialMax = LastSerial;
    static constexpr Model FamilyModel = Family;

    Qor_Parvo11Model() : Qor_NsaSpecificationTemplateForZuv<M>(this) {}
    ~Qor_Parvo11Model() override = default;

    uint32_t getSerialMin() const override { return SerialMin; }
    uint32_t getSerialMax() const override { return SerialMax; }
    void declareSettings() override { pDeclareSettings(nullptr); }
    bool restoreDefaultSettings(bool withoutRestart) override {
        return pRestoreDefaultSettings(withoutRestart);
    }
    void getSettingValue(uint32_t uid, Qor_Variant& value) override {
        pGetSettingValue(uid, value, nullptr);
    }
    bool setSettingValue(uint32_t uid, const Qor_Variant& value) override {
        return pSetSettingValue(uid, value, false);
    }
    int getSupportedFileVersion() const override { return 4; }
    std::vector<Qor_StandAloneTypeAndConstants::PatchIoInfo> getDefaultPatchIo() const override {
        return Qor_NsaSpecificationTemplate<M>::getDefaultPatchIo();
    }
    // The NSA list; model A adds its button conditions.
    std::vector<uint16_t> getAvailableConditions() const override {
        return Qor_NsaSpecification::getAvailableConditions();
    }

    static const uint8_t* eccQf() { return getLinkSecret(Family, Secret_EccQf); }
    static const uint8_t* linkIv() { return getLinkSecret(Family, Secret_LinkIv); }
    static const uint8_t* eccCloud() { return getLinkSecret(Family, Secret_EccCloud); }
};
