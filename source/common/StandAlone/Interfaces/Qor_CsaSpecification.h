#pragma once

#include <cstdint>

#include "Runtime/Qor_Types.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

class Qor_CsaShow;
class Qor_SceneIndex;

// What a device of the computed generation can hold. Models answer every limit; derived
// classes take this base virtually so a device carries one specification for all its
// stand-alone interfaces.
class Qor_CsaSpecification : public virtual Qor_StandAloneTypeAndConstants {
public:
    ~Qor_CsaSpecification() override;

    virtual StandAloneType getStandAloneType() const = 0;
    virtual uint64_t getMaxShowSize() const = 0;
    virtual uint32_t getMaxSceneCount() const = 0;
    virtual uint32_t getMaxTimeTriggerCount() const = 0;
    virtual uint32_t getMaxChannelCount() const = 0;
    // A bit field of the input ports on the computed and sampled generations.
    virtual uint32_t getMaxPortTriggerCount() const = 0;
    virtual Endianness getEndianness() const = 0;
    // A new scene index owned by the caller, or null.
    virtual Qor_SceneIndex* createSceneIndex() const = 0;
    virtual bool supportEraseShow() const = 0;
    virtual uint32_t getCsaVersion() const = 0;
    virtual ShowVersion getShowVersionNeedByDevice() const = 0;
    virtual bool hasBlackOutScene() const = 0;
    virtual bool canMemoriseLastPlayedScene() const = 0;
    // Longest wait or fade in ms: 65535 ticks of 40 ms for version 2, 24 bits for version 3.
    virtual uint32_t getMaxTime() const;
    // Whether the show fits; false with the first failing check's error (43, 22, 21, 58, 51
    // or 54). The compiled size is the writer's business.
    virtual bool checkShow(const Qor_CsaShow& show) const;
    virtual uint32_t getMaxStepCountInsideScene() const { return 65535; }
    virtual uint32_t getMaxLoopCount() const { return 255; }
};
