/*
 * Renumbers a show's scenes zone by zone and carries the new numbers over to zone start scenes and
 * rules. Old numbers are first resolved to scene pointers through the current map, and those
 * pointers are then looked up in the new map, so the current map must stay untouched until every
 * lookup is done. A small helper also fetches scenes from the two older show types.
 */
#include <set>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_SceneIndex.h"

// Serves only the Csa and Ssa types; a null show or another type sets the error and gives null.
Qor_Scene* Qor_NsaShow::getSceneShowFromIndex(const Qor_Show* show, unsigned number) {
    if (show && (show->getType() == ShowType_Csa || show->getType() == ShowType_Ssa))
        return show->getBaseScene(number);
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Unknown show type");
    return nullptr;
}

// Sets the error itself, so callers just test for 0xFFFFFFFF and return false.
uint32_t Qor_NsaShow::findNewSceneIndexForTca(const SceneMap& map,
                                              const Qor_NsaScene* scene) const {
    for (const auto& [number, stored] : map)
        if (stored == scene) return number;
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Unknown error during TCA index change");
    return 0xFFFFFFFFu;
}

bool Qor_NsaShow::reIndexScenes(Qor_SceneIndex* sceneIndex) {
    if (!sceneIndex) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Scene index is not valid");
        return false;
    }
    // Every change is computed first and applied only when all of them succeeded, so that a
    // failure leaves the show as it was.
    SceneMap renumbered;
    std::vector<std::pair<Qor_NsaZone*, SceneIndex>> startScenes;
    sceneIndex->init();
    for (unsigned i = 0; i < getZonesCount(); ++i) {
        // Every zone but the first begins on a new page. A page size of 0 means no paging, and
        // numbers run on from one zone to the next.
        if (i > 0 && sceneIndex->getMaxScenesPerPages() != 0 && !sceneIndex->goNextpage()) {
            QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Error occured during page management");
            return false;
        }
        Qor_NsaZone* zone = getZone(i);
        if (!zone) {
            QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Zone NULL");
            return false;
        }
        for (const Qor_NsaSceneAndIndex& entry : zone->getAffectedScenes()) {
            const uint32_t number = sceneIndex->getIndexAndNext();
            if (number == Qor_SceneIndex::Invalid) {
                QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Scene index is not valid");
                return false;
            }
            renumbered[number] = entry.scene;
        }
        const SceneIndex start = zone->getStartScene();
        if (start < SceneIndex_NotSet) {
            // At this point the new map holds only this zone and the earlier ones, so a start
            // scene that belongs to a later zone makes the renumbering fail.
            const uint32_t number = findNewSceneIndexForTca(renumbered, getScene(start));
            if (number == 0xFFFFFFFFu) return false;
            startScenes.emplace_back(zone, static_cast<SceneIndex>(number & 0xFFFF));
        }
    }
    // A scene of no zone would drop out of the map, lost to the show and to its deletion.
    std::set<const Qor_NsaScene*> placed;
    for (const auto& [number, scene] : renumbered) placed.insert(scene);
    // Null entries pass this test and are not carried over into the new map.
    for (const auto& [number, scene] : _scenes) {
        if (scene && !placed.count(scene)) {
            QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                          "Scene " + std::to_string(number) + " belongs to no zone");
            return false;
        }
    }
    Qor_NsaTcaSupport& support = Qor_NsaTcaSupport::get();
    std::vector<std::pair<Qor_NsaTca*, std::vector<uint32_t>>> references;
    for (Qor_NsaTca* rule : _rules) {
        if (!rule) continue;
        std::vector<uint32_t> scenes = support.getSceneReferences(rule);
        if (scenes.empty()) continue;
        // Each reference is rewritten in a local copy: if the scene at 9 moves to 1, a rule
        // pointing to 9 will point to 1. The rule itself is not touched yet.
        for (uint32_t& number : scenes) {
            number = findNewSceneIndexForTca(renumbered, getScene(number));
            if (number == 0xFFFFFFFFu) return false;
        }
        references.emplace_back(rule, std::move(scenes));
    }
    // Nothing from here on returns false. Clearing the map drops pointers only; the check above
    // made sure that each non-null scene is in the new map and gets stored again.
    for (auto& [zone, start] : startScenes) zone->setStartScene(start);
    for (auto& [rule, scenes] : references) support.setSceneReferences(rule, scenes);
    _scenes.clear();
    for (const auto& [number, scene] : renumbered) setScene(number, scene);
    return true;
}
