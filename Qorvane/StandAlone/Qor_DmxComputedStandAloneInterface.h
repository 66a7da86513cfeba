#pragma once

#include <cstdint>
#include <string>

#include "Qorvane/Qor_Interface.h"

namespace Qorvane {

// First-generation stand-alone shows of a device (interface type 5). The library builds
// no computed show for callers yet: the show operations answer false with error 19.
class Qor_DmxComputedStandAloneInterface : public Qor_Interface {
public:
    explicit Qor_DmxComputedStandAloneInterface(uint64_t handle) : Qor_Interface(handle) {}

    Qor_InterfaceType getInterfaceType() const override {
        return Qor_InterfaceType::DmxComputedStandAlone;
    }
    std::string getInterfaceName() const override;
    // Handles of library progress listeners, such as the _cbind of a registered record.
    void addCallBackOnProgress(uint64_t listener);
    void removeCallBackOnProgress(uint64_t listener);
    // The first argument is not used; what is read is not handed back.
    bool readProjectFile(bool unused, const std::string& aName, uint64_t blocFileHandle,
                         const std::string& ProjectDirectory);
    bool readShow(uint64_t computedShow);
    bool eraseShow();
    bool writeEmptyShow();
    bool writeDemoShow();
    bool enterStandAloneMode();
    bool leaveStandAloneMode();
    bool isInStandAloneMode();
    uint64_t getMaxShowSize();
    uint64_t getMaxStepCount(int32_t channelCount, int32_t aSceneCount);
    uint64_t getMaxChannelCount();
    bool supportEraseShow();
    // A computed show's handle here; a sampling frequency for the sampled interface.
    virtual bool checkShow(uint64_t value);
    // A zero image of that many bytes here; a sampling frequency for the sampled interface.
    virtual bool writeShow(uint64_t value);
};

}  // namespace Qorvane
