#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Qorvane/StandAlone/Qor_DmxSampledStandAloneInterface.h"

namespace Qorvane {

class BindCallBackOnProgress;
class CallBackOnProgress;
class Qor_NsaShow;

// Third-generation stand-alone shows (interface type 27): writes an NSA show into the
// device's folder "Show1", keeping its "conf.ini", and reports the write's progress.
class Qor_NsaInterface : public Qor_DmxSampledStandAloneInterface {
public:
    explicit Qor_NsaInterface(uint64_t handle) : Qor_DmxSampledStandAloneInterface(handle) {}
    // Takes back every registration made through this object: the library would
    // otherwise go on calling bridges that nobody keeps.
    ~Qor_NsaInterface() override;

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::Nsa; }
    std::string getInterfaceName() const override;
    using Qor_DmxSampledStandAloneInterface::writeShow;
    // Returns once the write has ended, its progress delivered on this thread.
    bool writeShow(const Qor_NsaShow& nsashow);
    uint32_t getMaxZoneCount();
    uint32_t getMaxSceneCount();
    uint32_t getMaxTimeTriggerCount();
    uint32_t getNsaMaxChannelCount();
    bool isConditionPortMaskAvailable();
    // A listener added twice is called twice; removing takes back its last registration.
    void addCallBackOnProgress(const std::shared_ptr<CallBackOnProgress>& listener);
    void removerCallBackOnProgress(const std::shared_ptr<CallBackOnProgress>& listener);
    using Qor_DmxComputedStandAloneInterface::addCallBackOnProgress;

    // The library's handles of the registrations standing, for tests of the bookkeeping.
    std::vector<uint64_t> progressRegistrations() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<BindCallBackOnProgress>> _listBindCallBackOnProgress;
};

}  // namespace Qorvane
