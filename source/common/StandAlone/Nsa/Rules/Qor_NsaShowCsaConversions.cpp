// NSA shows for computed-generation devices: the scenes are presented in place and the
// rules become what the binary image can hold.
#include <memory>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionTime.h"
#include "StandAlone/Qor_CsaSceneNsaSceneBind.h"
#include "StandAlone/Qor_CsaShow.h"

namespace {

bool invalid(const char* message) {
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, message);
    return false;
}

// The plain time trigger of a time condition, through the record both share.
Qor_TimeTrigger* plainTrigger(const Qor_NsaTcaCondition* condition) {
    const auto* time = dynamic_cast<const Qor_TimeTrigger*>(condition);
    if (!time) return nullptr;
    std::vector<unsigned char> bytes;
    if (!time->exportToByteArray(bytes, Qor_TimeTrigger::SceneOnTwoBytes)) return nullptr;
    uint32_t position = 0;
    return Qor_TimeTrigger::createFromByteArray(bytes, position, Qor_TimeTrigger::SceneOnTwoBytes);
}

}  // namespace

bool Qor_NsaShow::exportSceneToCsaScene(Qor_CsaShow* csaShow) const {
    for (const auto& [number, scene] : _scenes) {
        if (!scene) return invalid("Scene NULL");
        csaShow->setScene(number, new Qor_CsaSceneNsaSceneBind(csaShow, scene));
    }
    // Without zones there is no start scene to take: the show keeps its first scene's.
    if (const Qor_NsaZone* zone = getZone(0)) csaShow->setStartScene(zone->getStartScene());
    return true;
}

Qor_CsaShow* Qor_NsaShow::exportToCsaShow() const {
    auto show = std::make_unique<Qor_CsaShow>(uint32_t(getChannelsCount()), 1);
    show->setChannelVector(getChannelVector());
    if (!exportSceneToCsaScene(show.get()) || !generateTriggerSceneFromTca(show.get())) {
        show->deleteAndCleanContents();
        return nullptr;
    }
    return show.release();
}

bool Qor_NsaShow::generateTriggerSceneFromTca(Qor_Show* target) const {
    for (const Qor_NsaTca* rule : _rules) {
        if (!rule) continue;
        if (rule->getActionsCount() != 1)
            return invalid("Tca must contain only 1 action for SSA/CSA.");
        const Qor_NsaTcaAction* action = rule->getAction(0);
        Qor_Scene* scene = nullptr;
        uint32_t started = 0;
        if (action && action->getType() == Qor_NsaTcaAction::StartScene) {
            const auto* start = static_cast<const Qor_NsaTcaActionScene*>(action);
            const Qor_NsaTcaVariable index = start->getSceneIndex();
            if (!index.isConstant() || !getScene(index.getValue())) return false;
            started = index.getValue();
            scene = getSceneShowFromIndex(target, started);
        }
        if (!scene) return invalid("Scene NULL.");
        const Qor_NsaTcaCondition* trigger = rule->getTrigger();
        if (!trigger) continue;
        const unsigned type = trigger->getType();
        if (type == Qor_NsaTcaCondition::PortRiseDown) {
            scene->setPortTrigger(static_cast<const Qor_NsaTcaConditionPort*>(trigger)->getPort());
        } else if (type >= Qor_NsaTcaCondition::TimeEveryDaySpecificHour && type <= 8) {
            Qor_TimeTrigger* time = plainTrigger(trigger);
            if (!time) return invalid("Unknown time condition");
            scene->addTimeTrigger(time);
        } else if (type == Qor_NsaTcaCondition::NsaStateIsAboutToStop) {
            const Qor_NsaTcaVariable watched =
                static_cast<const Qor_NsaTcaConditionNsaStateScene*>(trigger)->getSceneIndex();
            Qor_Scene* before =
                watched.isConstant() ? getSceneShowFromIndex(target, watched.getValue()) : nullptr;
            if (!before) return invalid("Scene NULL.");
            before->setNextSceneIndex(static_cast<uint16_t>(started));
            before->setUseNextScene(true);
        }
    }
    return true;
}
