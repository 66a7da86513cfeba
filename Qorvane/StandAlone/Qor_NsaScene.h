#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qorvane {

class Qor_NsaShow;
class Qor_NsaStep;
class Qor_NsaZone;

// A scene of an NSA show: steps one zone plays in turn. deleteScene() also deletes
// the steps added to it, which the library scene does not own, after the scene: a step let
// go of is looked for in every scene of its show still alive.
class Qor_NsaScene : public std::enable_shared_from_this<Qor_NsaScene> {
public:
    explicit Qor_NsaScene(const Qor_NsaShow& show);
    Qor_NsaScene(const Qor_NsaScene&) = delete;
    Qor_NsaScene& operator=(const Qor_NsaScene&) = delete;

    void setName(const std::string& name);
    void setFadeTransition(bool flag);
    void addNsaStep(const std::shared_ptr<Qor_NsaStep>& nsaStep);
    void addNsaSteps(const std::vector<std::shared_ptr<Qor_NsaStep>>& nsaSteps);
    void setLoopCount(uint32_t count);
    void setStopAtEnd(bool flag);
    // Assigns the scene to the zone (added to the show first) and lists it there.
    void setAffectedZone(Qor_NsaZone& nsaZone);
    void deleteScene();
    // Its two halves, for a zone that lets all its scenes go before any of their steps.
    void releaseScene();
    void deleteSteps();

    uint64_t getHandle() const { return _handle; }
    const std::vector<std::shared_ptr<Qor_NsaStep>>& getNsaStepList() const { return _nsaStepList; }

private:
    uint64_t _handle = 0;
    std::vector<std::shared_ptr<Qor_NsaStep>> _nsaStepList;
};

}  // namespace Qorvane
