// NSA shows and computed shows presented as each other: scenes are shown in place, rules
// and the older triggers are turned into each other.
#include <memory>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaSceneCsaSceneBind.h"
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

// Returns false so that a caller can set the error and leave in one statement.
bool invalid(const char* message) {
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, message);
    return false;
}

// The plain time trigger of a time condition, through the record both share.
Qor_TimeTrigger* plainTrigger(const Qor_NsaTcaCondition* condition) {
    // Time conditions are also Qor_TimeTrigger objects, a second base that a static cast from the
    // condition could not reach. Any other condition gives null here, which the caller reports as
    // an unknown time condition.
    const auto* time = dynamic_cast<const Qor_TimeTrigger*>(condition);
    if (!time) return nullptr;
    std::vector<unsigned char> bytes;
    // Writing the record and reading it back makes an independent trigger holding just the shared
    // fields, without the rule part of the condition. Both steps must use the same scene width, or
    // the fields after the scene would be read from the wrong place.
    if (!time->exportToByteArray(bytes, Qor_TimeTrigger::SceneOnTwoBytes)) return nullptr;
    uint32_t position = 0;
    return Qor_TimeTrigger::createFromByteArray(bytes, position, Qor_TimeTrigger::SceneOnTwoBytes);
}

// A rule of the show starting `scene`, with `trigger` built for it.
template <typename Condition, typename Fill>
bool appendStartRule(Qor_NsaShow& show, uint32_t scene, Fill fill) {
    // Every rule built here has one trigger and one action, the shape generateTriggerSceneFromTca
    // asks for when it converts the other way.
    auto* rule = new Qor_NsaTca(&show);
    auto* condition = new Condition(rule);
    // Added before it is filled, so that the cleanup after a failed fill finds the condition in
    // the rule and deletes it.
    rule->addTrigger(condition);
    if (!fill(*condition)) {
        // Deleting the rule alone would free its lists but not the entries they point to.
        rule->deleteAndCleanContents();
        delete rule;
        return false;
    }
    auto* start = new Qor_NsaTcaActionStartScene(rule);
    start->setSceneIndex(Qor_NsaTcaVariable(scene));
    rule->addAction(start);
    // The show receives the rule only once it is complete, so a failed fill leaves no half-built
    // rule behind.
    show.addTca(rule);
    return true;
}

// The time condition takes the trigger's fields through the record both kinds share.
template <typename Condition>
bool appendTimeRule(Qor_NsaShow& show, const Qor_TimeTrigger& trigger) {
    return appendStartRule<Condition>(
        show, trigger.getTriggeredScene(), [&trigger](Condition& condition) {
            std::vector<unsigned char> bytes;
            if (!trigger.exportToByteArray(bytes, Qor_TimeTrigger::SceneOnTwoBytes)) return false;
            uint32_t position = 0;
            return condition.loadFromByteArray(bytes, position, Qor_TimeTrigger::SceneOnTwoBytes);
        });
}

}  // namespace

Qor_NsaShow::Qor_NsaShow(const Qor_CsaShow& csaShow) : Qor_Object("Qor_NsaShow"), Qor_Show(512, 0) {
    // A computed show knows no RGBW mixing: its devices take colour quality.
    _rgbWMode = RgbW_ColorQuality;
    setChannelsCount(static_cast<unsigned long>(csaShow.getChannelsCount()));
    setChannelVector(csaShow.getChannelVector());
    // A custom file is held either as bytes in memory or as a stream with a size; the form it has
    // in the source is kept.
    for (const auto& [name, source] : csaShow.getCustomFiles()) {
        if (source.bytes)
            addCustomFile(name, source.bytes);
        else
            addCustomFile(name, source.stream, source.size);
    }
    for (const auto& [number, scene] : csaShow)
        if (scene) insertScene(number, new Qor_NsaSceneCsaSceneBind(this, scene));
    // Has to follow the scene loop: the conversion looks up this show's scenes by number and
    // passes over those it does not find.
    generateTcaFromTrigger(&csaShow);
}

// Adds to the rules already present. Three sources are turned into rules in turn: links to a next
// scene, port triggers and time triggers. The first time trigger that cannot be converted ends the
// work with an error, and the rules added before it stay in the show.
bool Qor_NsaShow::generateTcaFromTrigger(const Qor_Show* source) {
    if (!source) return invalid("Unknown show type");
    // Every scene of the source, wherever its numbering starts.
    const unsigned last = source->getMaxSceneIndex();
    for (unsigned n = 0; n <= last; ++n) {
        const Qor_Scene* scene = source->getBaseScene(n);
        Qor_NsaScene* here = getScene(n);
        if (!scene || !here || !scene->getUseNextScene()) continue;
        // The link becomes a rule of its own: if scene 2 is followed by scene 5, the rule watches
        // scene 2 and starts scene 5 when scene 2 is about to stop.
        appendStartRule<Qor_NsaTcaConditionNsaStateIsAboutToStop>(*this, scene->getNextSceneIndex(),
                                                                  [here](auto& condition) {
                                                                      condition.setScene(here);
                                                                      return true;
                                                                  });
        // The rule above waits for the scene to be about to stop, so the scene has to end by
        // itself for the next one to start.
        here->setStopAtEnd(true);
    }
    for (const auto& entry : source->getPortTriggerListV3()) {
        // A named copy: structured bindings cannot be captured by every compiler we build with.
        const auto port = entry.first;
        appendStartRule<Qor_NsaTcaConditionPortRiseDown>(*this, entry.second,
                                                         [port](auto& condition) {
                                                             condition.setPort(port);
                                                             condition.setMask(0xFFFF);
                                                             return true;
                                                         });
    }
    for (const Qor_TimeTrigger* trigger : source->getTimeTriggerList()) {
        bool added = false;
        // Each trigger type has its own condition class, while the fields travel through the
        // shared record. A type outside 0 to 5 leaves added false and is refused below.
        switch (trigger->getTtType()) {
            case 0:
                added =
                    appendTimeRule<Qor_NsaTcaConditionTimeEveryDaySpecificHour>(*this, *trigger);
                break;
            case 1:
                added =
                    appendTimeRule<Qor_NsaTcaConditionTimeSpecificDaySpecificHour>(*this, *trigger);
                break;
            case 2:
                added = appendTimeRule<Qor_NsaTcaConditionTimeBetween2DaysSpecificHour>(*this,
                                                                                        *trigger);
                break;
            case 3:
                added = appendTimeRule<Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly>(
                    *this, *trigger);
                break;
            case 4:
                added = appendTimeRule<Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly>(
                    *this, *trigger);
                break;
            case 5:
                added = appendTimeRule<Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly>(
                    *this, *trigger);
                break;
            default:
                break;
        }
        if (!added) return invalid("Unknown time trigger");
    }
    return true;
}

bool Qor_NsaShow::exportSceneToCsaScene(Qor_CsaShow* csaShow) const {
    for (const auto& [number, scene] : _scenes) {
        // Scenes keep their numbers, so the scene indexes held by rules and by the zone's start
        // scene remain valid in the target.
        if (!scene) return invalid("Scene NULL");
        csaShow->setScene(number, new Qor_CsaSceneNsaSceneBind(csaShow, scene));
    }
    // Without zones there is no start scene to take: the show keeps its first scene's.
    if (const Qor_NsaZone* zone = getZone(0)) csaShow->setStartScene(zone->getStartScene());
    return true;
}

// The caller owns the returned show. Null means that a scene or a rule had no counterpart in the
// simpler show.
Qor_CsaShow* Qor_NsaShow::exportToCsaShow() const {
    auto show = std::make_unique<Qor_CsaShow>(uint32_t(getChannelsCount()), 1);
    show->setChannelVector(getChannelVector());
    // Scenes go first, because triggers are attached to scenes already in the target. The short
    // circuit skips the rules when a scene has failed.
    if (!exportSceneToCsaScene(show.get()) || !generateTriggerSceneFromTca(show.get())) {
        // Needed before the unique_ptr deletes the show, so that the contents put in so far go
        // with it.
        show->deleteAndCleanContents();
        return nullptr;
    }
    return show.release();
}

// The reverse of generateTcaFromTrigger: a rule's trigger is moved onto the scene that the rule
// starts, or onto the scene it watches when the rule chains two scenes. One rule that cannot be
// expressed this way stops the conversion, and what was set in the target before it remains there.
bool Qor_NsaShow::generateTriggerSceneFromTca(Qor_Show* target) const {
    for (const Qor_NsaTca* rule : _rules) {
        if (!rule) continue;
        // The target has no rules, just triggers that belong to a scene, so a trigger can stand
        // for one start and nothing more.
        if (rule->getActionsCount() != 1)
            return invalid("Tca must contain only 1 action for SSA/CSA.");
        const Qor_NsaTcaAction* action = rule->getAction(0);
        Qor_Scene* scene = nullptr;
        uint32_t started = 0;
        if (action && action->getType() == Qor_NsaTcaAction::StartScene) {
            const auto* start = static_cast<const Qor_NsaTcaActionScene*>(action);
            const Qor_NsaTcaVariable index = start->getSceneIndex();
            // The target needs a fixed scene number, so an index that is only known while the show
            // runs cannot be converted.
            if (!index.isConstant() || !getScene(index.getValue())) return false;
            started = index.getValue();
            scene = getSceneShowFromIndex(target, started);
        }
        // Also reached when the single action is something other than starting a scene, since
        // scene is then still null.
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
            // The link belongs to the scene that ends, not to the one started: a rule that starts
            // scene 5 when scene 2 is about to stop sets 5 as the next scene of scene 2. The index
            // takes effect together with the flag set below.
            before->setNextSceneIndex(static_cast<uint16_t>(started));
            before->setUseNextScene(true);
        }
    }
    return true;
}
