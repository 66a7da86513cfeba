#include "StandAlone/Interfaces/Qor_CsaSpecification.h"

#include <memory>

#include "Runtime/Qor_Object.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"

Qor_CsaSpecification::~Qor_CsaSpecification() = default;

uint32_t Qor_CsaSpecification::getMaxTime() const {
    switch (getCsaVersion()) {
        case 2:
            return 65535u * 40u;
        case 3:
            return 0xFFFFFFu;
        default:
            return 0;
    }
}

bool Qor_CsaSpecification::checkShow(const Qor_CsaShow& show) const {
    auto fail = [](Qor_ErrorCode code) {
        Qor_Object::setErrorD(code, std::string());
        return false;
    };
    if (show.getSceneCount() == 0) return fail(Qor_Error_Qor_EmptyShow);
    if (show.getTimeTriggerList().size() > getMaxTimeTriggerCount())
        return fail(Qor_Error_Qor_TooManyTimeTriggers);
    if (show.getSceneCount() > getMaxSceneCount()) return fail(Qor_Error_Qor_TooManyScenes);
    if (show.getChannelsCount() > getMaxChannelCount())
        return fail(Qor_Error_Qor_CsaTooManyChannels);
    // Version-2 devices number their scenes from 1.
    if (getShowVersionNeedByDevice() == ShowVersion_CsaV2 && show.getScene(0))
        return fail(Qor_Error_Qor_CsaEmptyScene);
    std::unique_ptr<Qor_SceneIndex> index(createSceneIndex());
    if (!index) return fail(Qor_Error_Qor_InternalError);
    if (show.containsEmptyScenes(index.get())) return fail(Qor_Error_Qor_CsaEmptyScene);
    return true;
}
