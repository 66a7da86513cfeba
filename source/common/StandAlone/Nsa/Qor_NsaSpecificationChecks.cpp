/*
 * Decides whether a device can take a show, stopping at the first failure with the last error set.
 * checkNsaShow tests the counts first, then hands over each scene, each zone, the patch and
 * finally the rules to the narrower checks. Limits come from the specification's virtual methods,
 * so one sequence serves different models. Nothing here changes the show.
 */
#include <algorithm>
#include <memory>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_String.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_SceneIndex.h"

namespace {

// Returns false in every case, so a check can set its error and leave in one return statement.
bool refuse(Qor_ErrorCode code, const std::string& message) {
    QOR_SET_ERROR(code, message);
    return false;
}

bool refuseShow(const std::string& message) { return refuse(Qor_Error_Qor_InvalidShow, message); }

template <typename T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool Qor_NsaSpecification::checkNsaShow(const Qor_NsaShow& show) const {
    if (show.getSceneCount() == 0) return refuse(Qor_Error_Qor_EmptyShow, "");
    if (show.getChannelsCount() == 0)
        return refuse(Qor_Error_Qor_EmptyShow, "Show must contain at least one channel");
    if (show.getTimeTriggerList().size() > getMaxTimeTriggerCount())
        return refuse(Qor_Error_Qor_TooManyTimeTriggers, "");
    if (show.getSceneCount() > getMaxSceneCount()) return refuse(Qor_Error_Qor_TooManyScenes, "");
    if (show.getChannelsCount() > getMaxChannelCount())
        return refuse(Qor_Error_Qor_CsaTooManyChannels, "");
    if (show.getZonesCount() == 0) return refuseShow("Show must contain at least one zone");
    if (show.getZonesCount() > getMaxZoneCount()) return refuse(Qor_Error_Qor_TooManyAreas, "");
    // The index created here is owned by the unique_ptr and lives only for this test. The default
    // createSceneIndex gives null, so containsEmptyScenes can be called with a null index.
    if (!isEmptyPageOrSceneAllowed()) {
        std::unique_ptr<Qor_SceneIndex> index(createSceneIndex());
        if (show.containsEmptyScenes(index.get())) return refuse(Qor_Error_Qor_CsaEmptyScene, "");
    }
    // One zone has nothing to merge with, so it may leave the mode unset. Zero zones were refused
    // above, so this catches two or more.
    if (show.getZonesMergeMode() == ZonesMerge_Na && show.getZonesCount() != 1)
        return refuse(Qor_Error_InvalidArgument, "ZonesMergeMode is not set with multi zones show");
    for (const auto& entry : show) {
        if (!checkNsaScene(entry.second)) return false;
    }
    for (unsigned position = 0; position < show.getZonesCount(); ++position) {
        const Qor_NsaZone* zone = show.getZone(position);
        if (!checkNsaZone(show, zone)) return false;
        // Zone 0 may carry a start scene on any device. Where the device allows it only there,
        // later zones must hold SceneIndex_NotSet.
        if (position > 0 && !canSetStartSceneForAllZones() &&
            zone->getStartScene() != SceneIndex_NotSet)
            return refuse(Qor_Error_InvalidArgument,
                          "Start Scene could be set only for ZONE0 for this device");
    }
    // The availability test must stay in front: checkPatchIoEntry itself refuses when the device
    // has no patch IO, which would reject every show for such a device.
    if (patchIoIsAvailable() && !checkPatchIoEntry(show.getPatchIoVector())) return false;
    if (!checkTcaVector(show)) return false;
    if (!canAddCustomFiles() && show.getCustomFileCount() > 0)
        return refuseShow("Show cannot contains custom files");
    return true;
}

bool Qor_NsaSpecification::checkNsaScene(const Qor_NsaScene* scene) const {
    if (!scene) return refuseShow("Scene NULL");
    // This limit and the cycle limit below are exclusive: a scene that reaches the value exactly
    // is refused, while the scene, zone and channel counts of the show may equal theirs.
    if (scene->getStepsCount() >= getMaxStepCountInsideScene())
        return refuse(Qor_Error_Qor_TooManySteps, "");
    const uint64_t cycle = scene->getDurationCycle();
    if (cycle >= getMaxSceneDurationCycle()) return refuse(Qor_Error_Qor_SceneCycleTooLong, "");
    if (cycle == 0) return refuseShow("Step duration must not be null");
    if (scene->isVirtualStartTimeEnabled() && !isVirtualStartTimeSuported())
        return refuseShow("Virtual start time not available for this device");
    return true;
}

bool Qor_NsaSpecification::checkNsaZone(const Qor_NsaShow& show, const Qor_NsaZone* zone) const {
    if (!zone) return refuseShow("Invalid Zone");
    const uint16_t start = zone->getStartScene();
    // SceneIndex_Reserved as a start scene means the last played one, which takes a device that
    // can memorise it.
    if (start == SceneIndex_Reserved && !canMemoriseLastPlayedScene())
        return refuseShow("Last played scene is not supported by this device");
    const Qor_NsaScene* scene = show.getScene(start);
    // Zones are compared by address, so the zone passed in must be the show's own object and not a
    // copy. A start number for which getScene returns null is not refused here.
    if (scene && scene->getAffectedZone() != zone)
        return refuseShow(Qor_String_format("No start scene of zone %d in not affecting it!",
                                            static_cast<int>(show.getIndexOfZone(zone))));
    return true;
}

bool Qor_NsaSpecification::checkPatchIoEntry(std::vector<PatchIoInfo> patch) const {
    if (!patchIoIsAvailable()) return refuseShow("Patch IO not available for this device");
    if (patch.size() > getMaxPatchIoEntryCount()) return refuseShow("Too much entries in patch");
    const uint64_t maxChannels = getMaxChannelCount();
    for (const PatchIoInfo& entry : patch) {
        // A kind absent from patchOutMap gives 0, so an entry of that kind with at least one
        // channel is refused below.
        const uint64_t perEntry = ioTypeToMaxChannelCount(entry.ioType);
        // The sum is taken in 64 bits, so it cannot wrap before the comparison. With 1024 channels
        // available, start 512 with 512 channels gives 1024 and passes; start 513 gives 1025 and
        // is refused.
        if (uint64_t(entry.startChannel) + entry.channelCount > maxChannels)
            return refuseShow("An entry patch overflow max channels available in show");
        // The address test below would also catch this case; testing the count alone first gives
        // the more exact message.
        if (entry.channelCount > perEntry) return refuseShow("Too much channels for this entry");
        if (uint64_t(entry.startAddress) + entry.channelCount > perEntry)
            return refuseShow("An entry patch overflow max channels available for this entry");
        // Universes are numbered from 0, so a count of 2 accepts 0 and 1.
        if (entry.ioUniverse >= ioTypeToUniverseCount(entry.ioType))
            return refuseShow("Unknown universe for this entry");
        if (!contains(ioTypeToIoMode(entry.ioType), entry.ioMode))
            return refuseShow("Unknown IoMode for this entry");
    }
    return true;
}

bool Qor_NsaSpecification::checkTcaVector(const Qor_NsaShow& show) const {
    // The count first, then each rule's own check followed by what it shares with the rules
    // before it, so that the error names the first cause in that order.
    if (show.getTcaCount() > getMaxTriggerCount()) return refuseShow("Too much TCA in this show");
    // With no implementation installed, get() returns the base support, whose checkTca refuses
    // every rule. A show without rules still passes, since the loop does not run.
    Qor_NsaTcaSupport& rules = Qor_NsaTcaSupport::get();
    // These lists hold what the rules before the current one have claimed, so a clash is reported
    // at the later rule of the two. The first two are filled only for devices that have the
    // matching restriction.
    std::vector<const Qor_NsaScene*> portScenes;
    std::vector<uint16_t> ports;
    std::vector<const Qor_NsaScene*> stoppingScenes;
    for (unsigned i = 0; i < show.getTcaCount(); ++i) {
        const Qor_NsaTca* tca = show.getTca(i);
        if (!rules.checkTca(tca, this)) return false;
        const Qor_NsaTcaSupport::TriggerSharing sharing = rules.getTriggerSharing(tca);
        if (sharing.kind == Qor_NsaTcaSupport::TriggerSharing::PortRiseDown) {
            if (!canContainsMultiplePortPerScene()) {
                // Without a started scene there is nothing to compare with the earlier port rules,
                // so a device with this restriction refuses the rule outright.
                if (!sharing.startsScene)
                    return refuseShow("Error during get action. Please check your condition");
                // Scenes are compared by address. If rules 0 and 2 both start the same scene on a
                // port trigger, rule 2 is refused, even when their ports differ.
                if (contains(portScenes, sharing.scene))
                    return refuseShow(
                        "Port rise down condition could be only affected by 1 scene for this "
                        "device");
                portScenes.push_back(sharing.scene);
            }
            // This restriction is independent of the one above, and a device may have both. Here
            // the port counts and not the scene: a second rule on port 3 is refused whatever it
            // starts.
            if (!canHaveMultipleSceneOnPort()) {
                if (contains(ports, sharing.port))
                    return refuseShow(
                        "Port rise down condition could be declared only once time for this "
                        "device");
                ports.push_back(sharing.port);
            }
        } else if (sharing.kind == Qor_NsaTcaSupport::TriggerSharing::AboutToStop) {
            // No device flag guards this test: a scene may be watched by one such rule at most, on
            // every device that uses this check.
            if (contains(stoppingScenes, sharing.scene))
                return refuseShow("Is about to stop condition could be only affected by 1 scene");
            stoppingScenes.push_back(sharing.scene);
        }
    }
    return true;
}
