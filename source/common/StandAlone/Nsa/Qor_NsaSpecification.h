#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

class Qor_NsaShow;
class Qor_Show;
class Qor_SceneIndex;
class Qor_Writer;

// What a device that takes NSA shows can hold, and how it completes and checks a show before
// it is written. Device models derive from it; the values here are those of a plain device.
class Qor_NsaSpecification : public Qor_StandAloneTypeAndConstants, public Qor_NsaTcaSpecification {
public:
    ~Qor_NsaSpecification() override;

    virtual StandAloneType getStandAloneType() const { return StandAloneNsa; }
    virtual ShowVersion getShowVersionNeedByDevice() const { return ShowVersion_Nsa; }
    // Rules are checked against the version the device needs.
    int32_t getRuleShowVersion() const override { return getShowVersionNeedByDevice(); }
    // A new scene index owned by the caller, or null.
    virtual Qor_SceneIndex* createSceneIndex() const { return nullptr; }
    virtual uint32_t getMaxChannelCount() const = 0;
    virtual bool patchIoIsAvailable() const { return false; }
    virtual std::vector<PatchIoInfo> getDefaultPatchIo() const { return {}; }
    // Adds the default zone, the default patch and an even channel count where needed.
    virtual bool addDefault(Qor_NsaShow& show) const;
    // Every capacity and consistency check of the device; false with the last error set.
    virtual bool checkNsaShow(const Qor_NsaShow& show) const = 0;
    // Part of the show check: every rule of the show, in order, must pass its check against
    // this device; false at the first that does not, with that rule's error.
    virtual bool checkTcaVector(const Qor_NsaShow& show) const;
    virtual uint32_t getShowDeviceSpecificFilesProgress(const Qor_NsaShow*) const { return 0; }
    virtual bool writeShowDeviceSpecificFiles(const Qor_Show*, Qor_Writer&, unsigned&,
                                              unsigned) const {
        return true;
    }

    static std::string ioTypeToName(PatchIoType type);
    static uint16_t ioTypeToMaxChannelCount(PatchIoType type);
    static std::vector<Qor_IoMode> ioTypeToIoMode(PatchIoType type);
};
