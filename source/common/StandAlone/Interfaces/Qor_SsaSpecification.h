#pragma once

#include <cstdint>
#include <set>

#include "StandAlone/Interfaces/Qor_CsaSpecification.h"

class Qor_Show;
class Qor_SsaShow;
class Qor_Writer;

// What a device of the sampled generation can hold, over the computed limits: pages, zones,
// the file version and frequencies it reads, and the model's extra files.
class Qor_SsaSpecification : public virtual Qor_CsaSpecification {
public:
    ~Qor_SsaSpecification() override;

    uint32_t getCsaVersion() const override { return 0; }
    ShowVersion getShowVersionNeedByDevice() const override {
        return ShowVersion_SsaBase + getSupportedFileVersion();
    }
    uint32_t getMaxStepCountInsideScene() const override { return 0xFFFFFFFF; }

    virtual uint16_t getMaxSceneCountPerPage() const = 0;
    virtual uint16_t getMaxPageCount() const = 0;
    // The number stride of a page in the model's paged scene index.
    virtual uint16_t getScenePageBase() const { return 0; }
    virtual uint16_t getMaxZoneCount() const = 0;
    virtual int getSupportedFileVersion() const = 0;
    virtual std::set<uint32_t> getSupportedFrequencies() const = 0;
    virtual bool isEmptyPageOrSceneAllowed() const = 0;
    virtual unsigned getShowDeviceSpecificFilesProgress(const Qor_SsaShow*) const { return 0; }
    virtual bool writeShowDeviceSpecificFiles(const Qor_Show*, Qor_Writer&, unsigned&,
                                              unsigned) const {
        return true;
    }
    virtual unsigned getDeviceSpecificFileProgress() const { return 0; }
    virtual bool writeDeviceSpecificFiles(Qor_Writer&, unsigned&, unsigned) const { return true; }
    virtual int getMaxExtraColorCount() const = 0;
};
