// NSA shows presented as sampled shows: scenes and zones are shown in place, pages follow
// the device's scene index and the rules become the sampled scenes' triggers.
#include <memory>
#include <new>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaSceneNsaSceneBind.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZoneNsaZoneBind.h"

namespace {

// Returns false so that a caller can set the error and leave in one statement.
bool invalid(const char* message) {
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, message);
    return false;
}

bool outOfMemory() {
    QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
    return false;
}

}  // namespace

// Zone i of this show becomes zone i of ssaShow, which lets generatePageForSsa look zones up by
// the scenes' zone index. On failure the views already added stay in ssaShow for the caller to
// clean up.
bool Qor_NsaShow::exportZoneToSsaScene(Qor_SsaShow* ssaShow) const {
    for (unsigned i = 0; i < _zones.size(); ++i) {
        if (!_zones[i]) return invalid("Zone NULL");
        auto* view = new (std::nothrow) Qor_SsaZoneNsaZoneBind(ssaShow, _zones[i]);
        if (!view) return outOfMemory();
        ssaShow->addOwned(view);
        ssaShow->setZone(i, view);
    }
    return true;
}

// Scene numbers are kept as they are, since generatePageForSsa fetches each sampled scene again by
// the same number.
bool Qor_NsaShow::exportSceneToSsaScene(Qor_SsaShow* ssaShow) const {
    for (const auto& [number, scene] : _scenes) {
        if (!scene) return invalid("Scene NULL");
        auto* view = new (std::nothrow) Qor_SsaSceneNsaSceneBind(ssaShow, scene);
        if (!view) return outOfMemory();
        ssaShow->addOwned(view);
        ssaShow->setScene(number, view);
    }
    return true;
}

// Needs the zones and scenes already exported. The first scene that falls on a page creates it,
// with the name and zone of that scene's zone; later scenes on the page join it.
bool Qor_NsaShow::generatePageForSsa(Qor_SsaShow* ssaShow, const Qor_SceneIndex& sceneIndex) const {
    for (const auto& [number, scene] : _scenes) {
        // A null scene or a negative zone index gives no zone, and a scene without a zone is an
        // error here.
        const int32_t zoneIndex = scene ? scene->getAffectedZoneIndex() : -1;
        Qor_SsaZone* zone = zoneIndex < 0 ? nullptr : ssaShow->getZone(unsigned(zoneIndex));
        if (!zone) return invalid("Zone NULL");
        if (!sceneIndex.hasPlaceFor(number)) return invalid("Scene index is not valid");
        const uint32_t p = sceneIndex.getPageForScene(number);
        const uint32_t first = sceneIndex.getIndexforPageAndSceneIndex(p, 0);
        // A number below its page's first would wrap round: it is outside the page too.
        if (number < first || number - first > sceneIndex.getMaxScenesPerPages())
            return invalid(
                "Scene index overflow max scene per pages! Please check your sceneIndex");
        Qor_SsaPage* page = ssaShow->getPage(p);
        if (page) {
            // A page has one affected zone: if scenes 1 and 2 share a page but use different
            // zones, the export fails.
            if (page->getAffectedZone() != zone)
                return invalid("A zone is already set in this page! Please check your sceneIndex");
        } else {
            page = new (std::nothrow) Qor_SsaPage(ssaShow);
            if (!page) return outOfMemory();
            ssaShow->addOwned(page);
            page->setName(zone->getName());
            page->setAffectedZone(zone);
            ssaShow->setPage(p, page);
        }
        Qor_AbstractSsaScene* sampled = ssaShow->getScene(number);
        if (!sampled) return invalid("Scene NULL");
        sampled->setAffectedPage(page);
    }
    return true;
}

// The caller owns the returned show; null means failure, with the error set by the step that
// failed.
Qor_SsaShow* Qor_NsaShow::exportToSsaShow(const Qor_SceneIndex& sceneIndex,
                                          unsigned frequency) const {
    std::unique_ptr<Qor_SsaShow> show(new (std::nothrow)
                                          Qor_SsaShow(frequency, uint32_t(getChannelsCount()), 1));
    if (!show) {
        outOfMemory();
        return nullptr;
    }
    show->setChannelVector(getChannelVector());
    // The order matters: pages look up the zones and scenes placed by the first two calls.
    if (!exportZoneToSsaScene(show.get()) || !exportSceneToSsaScene(show.get()) ||
        !generatePageForSsa(show.get(), sceneIndex) || !generateTriggerSceneFromTca(show.get())) {
        // Cleans the partly filled show before the unique_ptr deletes the show object itself.
        show->deleteAndCleanContents();
        return nullptr;
    }
    for (const auto& [name, file] : getCustomFiles()) {
        // A custom file is passed on either as bytes in memory or, without them, as a stream with
        // its size.
        if (file.bytes)
            show->addCustomFile(name, file.bytes);
        else
            show->addCustomFile(name, file.stream, file.size);
    }
    return show.release();
}
