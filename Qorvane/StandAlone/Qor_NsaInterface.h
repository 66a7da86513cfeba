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
    // How a write of the show would take the previous show's place; nothing is touched.
    enum class ShowRoom : uint8_t {
        Refused = 0,         // the write would fail (the last error says why)
        Beside = 1,          // the previous show stays until the new one is whole
        OnlyOnceErased = 2,  // the previous show goes first: a cut write leaves none
        NotTold = 3
    };
    ShowRoom showRoom(const Qor_NsaShow& nsashow);
    // As writeShow; without eraseFirstAllowed a write that would erase the previous show
    // before the new one is whole fails with error 149, nothing touched.
    bool writeShow(const Qor_NsaShow& nsashow, bool eraseFirstAllowed);
    // What the last write left on the device, failed or not.
    enum class WriteLeft : uint8_t {
        NotTold = 0,
        PreviousShow = 1,
        NewShow = 2,
        EitherShow = 3,  // the previous show or the new one, whole
        NoShow = 4
    };
    WriteLeft lastWriteLeft();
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
