#include "Qorvane/StandAlone/Qor_NsaScene.h"

#include <limits>

#include "Qorvane/StandAlone/Qor_NsaPartRelease.h"
#include "Qorvane/StandAlone/Qor_NsaShow.h"
#include "Qorvane/StandAlone/Qor_NsaStep.h"
#include "Qorvane/StandAlone/Qor_NsaZone.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

Qor_NsaScene::Qor_NsaScene(const Qor_NsaShow& show)
    : _handle(Qor_NsaScene_NewHandle(show.getHandle())) {}

void Qor_NsaScene::setName(const std::string& name) { Qor_NsaScene_SetName(_handle, name.c_str()); }

void Qor_NsaScene::setFadeTransition(bool flag) {
    Qor_NsaScene_SetFadeTransition(_handle, flag ? 1 : 0);
}

void Qor_NsaScene::addNsaStep(const std::shared_ptr<Qor_NsaStep>& nsaStep) {
    if (!nsaStep) return;
    Qor_NsaScene_AddNsaStep(_handle, nsaStep->getHandle());
    _nsaStepList.push_back(nsaStep);
}

void Qor_NsaScene::addNsaSteps(const std::vector<std::shared_ptr<Qor_NsaStep>>& nsaSteps) {
    // The library stops at the first handle it does not know: steps that hold none
    // are left out so that the ones after them still join the scene.
    std::vector<uint64_t> handles;
    for (const auto& step : nsaSteps)
        if (step && step->getHandle() != 0) handles.push_back(step->getHandle());
    if (handles.size() > size_t(std::numeric_limits<int32_t>::max()))
        handles.resize(size_t(std::numeric_limits<int32_t>::max()));
    Qor_NsaScene_AddNsaSteps(_handle, handles.data(), int32_t(handles.size()));
    for (const auto& step : nsaSteps)
        if (step) _nsaStepList.push_back(step);
}

void Qor_NsaScene::setLoopCount(uint32_t count) { Qor_NsaScene_SetLoopCount(_handle, count); }

void Qor_NsaScene::setStopAtEnd(bool flag) { Qor_NsaScene_SetStopAtEnd(_handle, flag ? 1 : 0); }

void Qor_NsaScene::setAffectedZone(Qor_NsaZone& nsaZone) {
    Qor_NsaScene_SetAffectedZone(_handle, nsaZone.getHandle());
    // Only a scene the caller keeps shared can be listed by the zone.
    if (auto self = weak_from_this().lock()) nsaZone.nsaSceneList.push_back(std::move(self));
}

void Qor_NsaScene::deleteScene() {
    releaseScene();
    deleteSteps();
}

void Qor_NsaScene::releaseScene() { releaseNsaPart(_handle); }

void Qor_NsaScene::deleteSteps() {
    for (const auto& step : _nsaStepList) step->deleteStep();
    _nsaStepList.clear();
}

}  // namespace Qorvane
