/*
 * Carries out the rule operations requested through the Qor_NsaTcaSupport interface, mostly by
 * forwarding to Qor_NsaTca, and registers itself during static initialization. The scene number
 * methods form a pair: getSceneReferences lists the constant scenes of a rule and
 * setSceneReferences writes a list back in the same order. Both rely on the same two helpers, so
 * they agree on which numbers a rule has. Each method that takes a rule accepts null.
 */
#include "Qor_NsaTcaRuleSupport.h"

#include <new>

#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"

namespace {

// Built in static storage and never destroyed: shows may still be cleaned by other
// destructors at exit, and nothing is left on the heap for leak checkers to report.
struct Installer {
    // Placement new puts the object in the static buffer, so no destructor is registered for it.
    Installer() { Qor_NsaTcaSupport::install(new (storage) Qor_NsaTcaRuleSupport); }
    alignas(Qor_NsaTcaRuleSupport) static unsigned char storage[sizeof(Qor_NsaTcaRuleSupport)];
} installer;
// The buffer is zeroed before any constructor runs, so defining it after installer does not wipe
// the object built in it.
alignas(Qor_NsaTcaRuleSupport) unsigned char Installer::storage[sizeof(Qor_NsaTcaRuleSupport)];

// Finds the trigger only if its scene is a constant; an index taken from a variable is not a scene
// number that could be renumbered.
Qor_NsaTcaConditionNsaStateIsAboutToStop* aboutToStop(const Qor_NsaTca* tca) {
    auto* trigger = dynamic_cast<Qor_NsaTcaConditionNsaStateIsAboutToStop*>(tca->getTrigger());
    return trigger && trigger->getSceneIndex().isConstant() ? trigger : nullptr;
}

Qor_NsaTcaActionStartScene* startScene(const Qor_NsaTca* tca) {
    // The count is tested first because only an existing action may be fetched. Actions after the
    // first are not considered.
    if (tca->getActionsCount() == 0) return nullptr;
    auto* start = dynamic_cast<Qor_NsaTcaActionStartScene*>(tca->getAction(0));
    return start && start->getSceneIndex().isConstant() ? start : nullptr;
}

}  // namespace

Qor_NsaTca* Qor_NsaTcaRuleSupport::newTca(Qor_NsaShow* show) {
    Qor_NsaTca* tca = new (std::nothrow) Qor_NsaTca(show);
    if (!tca) QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
    return tca;
}

Qor_NsaTca* Qor_NsaTcaRuleSupport::factory(const xmlNode* node, Qor_NsaShow* show) {
    return Qor_NsaTca::factory(node, show);
}

xmlNode* Qor_NsaTcaRuleSupport::toXmlNode(const Qor_NsaTca* tca) {
    return tca ? tca->toXmlNode() : nullptr;
}

bool Qor_NsaTcaRuleSupport::exportToByteArray(Qor_NsaTca* tca, std::vector<unsigned char>& bytes) {
    return tca && tca->exportToByteArray(bytes);
}

unsigned Qor_NsaTcaRuleSupport::getTriggerFamily(const Qor_NsaTca* tca) {
    const Qor_NsaTcaCondition* trigger = tca ? tca->getTrigger() : nullptr;
    // A null rule and a rule without trigger give the same answer.
    return trigger ? trigger->getFamily() : UnknownFamily;
}

bool Qor_NsaTcaRuleSupport::checkTca(const Qor_NsaTca* tca,
                                     const Qor_NsaTcaSpecification* specification) {
    if (!tca) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "No rule");
        return false;
    }
    return tca->checkTca(specification);
}

void Qor_NsaTcaRuleSupport::deleteTca(Qor_NsaTca* tca) {
    if (!tca) return;
    // The contents are released while the rule still exists, so this has to come before the
    // delete.
    tca->deleteAndCleanContents();
    delete tca;
}

std::vector<uint32_t> Qor_NsaTcaRuleSupport::getSceneReferences(const Qor_NsaTca* tca) {
    std::vector<uint32_t> scenes;
    if (!tca) return scenes;
    if (auto* trigger = aboutToStop(tca)) scenes.push_back(trigger->getSceneIndex().getValue());
    if (auto* start = startScene(tca)) scenes.push_back(start->getSceneIndex().getValue());
    return scenes;
}

void Qor_NsaTcaRuleSupport::setSceneReferences(Qor_NsaTca* tca,
                                               const std::vector<uint32_t>& scenes) {
    if (!tca) return;
    // Advances only when a number is used. For {4, 7} a rule with both references gets 4 in the
    // trigger and 7 in the action; a rule with only the action takes the first number. A list that
    // is too short leaves the rest unchanged.
    size_t next = 0;
    if (auto* trigger = aboutToStop(tca); trigger && next < scenes.size()) {
        trigger->setSceneIndex(Qor_NsaTcaVariable(scenes[next++]));
    }
    if (auto* start = startScene(tca); start && next < scenes.size()) {
        start->setSceneIndex(Qor_NsaTcaVariable(scenes[next++]));
    }
}

Qor_NsaTcaSupport::TriggerSharing Qor_NsaTcaRuleSupport::getTriggerSharing(const Qor_NsaTca* tca) {
    TriggerSharing sharing;
    const Qor_NsaTcaCondition* trigger = tca ? tca->getTrigger() : nullptr;
    // The cast of a null trigger gives null, so a rule without trigger falls through both branches
    // and returns the default sharing. Inside a branch tca cannot be null.
    if (const auto* port = dynamic_cast<const Qor_NsaTcaConditionPortRiseDown*>(trigger)) {
        sharing.kind = TriggerSharing::PortRiseDown;
        sharing.port = port->getPort();
        const auto* start = tca->getActionsCount() > 0
                                ? dynamic_cast<const Qor_NsaTcaActionStartScene*>(tca->getAction(0))
                                : nullptr;
        // Kept apart from the scene pointer, and unlike startScene it does not ask for a constant
        // index.
        sharing.startsScene = start != nullptr;
        sharing.scene = start ? start->getScene() : nullptr;
    } else if (const auto* stop =
                   dynamic_cast<const Qor_NsaTcaConditionNsaStateIsAboutToStop*>(trigger)) {
        sharing.kind = TriggerSharing::AboutToStop;
        sharing.scene = stop->getScene();
    }
    return sharing;
}
