/*
 * Holds the scenes, pages and zones of a sampled show and can build them as views over a computed
 * show. The scene map and the page and zone vectors are plain pointers that may be null; a
 * separate list records which objects the destructor deletes. Putting an object into a slot does
 * not hand it over, so a caller either keeps it or passes it to addOwned. A page's or zone's
 * number is its position in the vector, so removing one renumbers those after it.
 */
#include "Qor_SsaShow.h"

#include <algorithm>
#include <new>

#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaSceneCsaSceneBind.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"

Qor_SsaShow::Qor_SsaShow(uint32_t frequency, uint32_t channelsCount, uint32_t firstChannel)
    : Qor_Object("Qor_SsaShow"), Qor_Show(channelsCount, firstChannel), _frequency(frequency) {}

Qor_SsaShow::Qor_SsaShow(const Qor_CsaShow& show, const Qor_SceneIndex& sceneIndex,
                         uint32_t frequency)
    : Qor_Object("Qor_SsaShow"), Qor_Show(show), _frequency(frequency) {
    for (const auto& [index, scene] : show) {
        // Empty slots and special indexes are skipped without being counted as left out.
        if (!scene || isSpecialIndex(unsigned(index))) continue;
        if (!sceneIndex.hasPlaceFor(index)) {
            ++_scenesLeftOut;
            continue;
        }
        const uint32_t p = sceneIndex.getPageForScene(unsigned(index));
        Qor_SsaPage* page = getPage(p);
        // The first scene on a page creates it and later ones share it.
        if (!page) {
            page = new Qor_SsaPage(this);
            _owned.push_back(page);
            setPage(p, page);
        }
        setScene(index, scene, page);
    }
    // Every needed page exists by now, so this adds the one zone and points the pages at it.
    setNoZone(sceneIndex);
}

bool Qor_SsaShow::setScene(uint64_t index, Qor_CsaScene* scene, Qor_SsaPage* page) {
    if (!scene) return false;
    auto* view = new (std::nothrow) Qor_SsaSceneCsaSceneBind(this, scene);
    if (!view) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    // Owned from here on, so a view later replaced at the same index is still deleted with the
    // show.
    _owned.push_back(view);
    view->setAffectedPage(page);
    setScene(index, view);
    return true;
}

Qor_SsaShow::~Qor_SsaShow() {
    // Slots are compared as Qor_Object pointers, the type the owned list stores. They are cleared
    // before the delete so that the show never refers to a destroyed object while others are being
    // deleted.
    auto forget = [](auto& slots, const Qor_Object* object) {
        for (auto& slot : slots)
            if (slot && static_cast<const Qor_Object*>(slot) == object) slot = nullptr;
    };
    for (Qor_Object* object : _owned) {
        for (auto& [index, scene] : _scenes)
            if (scene && static_cast<const Qor_Object*>(scene) == object) scene = nullptr;
        forget(_pages, object);
        forget(_zones, object);
        delete object;
    }
    _owned.clear();
}

void Qor_SsaShow::setChannelsCount(unsigned long count) {
    Qor_Show::setChannelsCount(count);
    // Zones and wrapped scenes have to follow the new count. The wrapped scenes belong to the
    // computed show, so the change is visible there too.
    for (Qor_SsaZone* zone : _zones)
        if (zone) zone->setChannelsCount(count);
    // Views of computed scenes carry the count into the scene they show.
    for (auto& [index, scene] : _scenes)
        if (auto* view = dynamic_cast<Qor_SsaSceneCsaSceneBind*>(scene))
            view->setChannelsCount(count);
}

unsigned Qor_SsaShow::getMaxSceneIndex() const {
    // The map is sorted, so its last key is the largest. An empty show gives 0, the same as a show
    // with one scene at index 0.
    return _scenes.empty() ? 0 : unsigned(_scenes.rbegin()->first);
}

// Deletes everything held in the slots, whether this show owned it or not, so an object may sit in
// one slot only. Objects given to addOwned but not in a slot stay until the destructor.
void Qor_SsaShow::deleteAndCleanContents() {
    Qor_Show::deleteAndCleanContents();
    auto release = [this](Qor_Object* object) {
        // Taken off the owned list first, otherwise the destructor would delete it again.
        _owned.remove(object);
        releaseOwnerShip(object);
    };
    for (auto& [index, scene] : _scenes) {
        if (!scene) continue;
        release(scene);
        scene->deleteAndCleanContents();
        delete scene;
    }
    _scenes.clear();
    for (Qor_SsaPage* page : _pages) {
        if (!page) continue;
        release(page);
        delete page;
    }
    _pages.clear();
    for (Qor_SsaZone* zone : _zones) {
        if (!zone) continue;
        release(zone);
        delete zone;
    }
    _zones.clear();
}

Qor_System::UuidRfc4122 Qor_SsaShow::getXmlUuid() const {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return Qor_System::UuidRfc4122{};
}

bool Qor_SsaShow::reIndexScenes(Qor_SceneIndex*) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return false;
}

Qor_Scene* Qor_SsaShow::getBaseScene(unsigned long number) const { return getScene(number); }

xmlNode* Qor_SsaShow::toXmlNode() const {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return nullptr;
}

bool Qor_SsaShow::fromXmlNode(const xmlNode*) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return false;
}

bool Qor_SsaShow::checkScene(const Qor_AbstractSsaScene* scene) const {
    return !scene || scene->getShow() == this;
}

void Qor_SsaShow::setScene(uint64_t index, Qor_AbstractSsaScene* scene) {
    // Null needs its own test because checkScene accepts it. Passing null therefore does not clear
    // an index; removeScene does.
    if (!scene || !checkScene(scene)) return;
    _scenes[index] = scene;
}

Qor_AbstractSsaScene* Qor_SsaShow::getScene(uint64_t index) const {
    const auto it = _scenes.find(index);
    return it == _scenes.end() ? nullptr : it->second;
}

Qor_SsaPage* Qor_SsaShow::getPage(unsigned index) const {
    return index < _pages.size() ? _pages[index] : nullptr;
}

void Qor_SsaShow::setPage(unsigned index, Qor_SsaPage* page) {
    // Gaps are filled with null: setting page 5 in an empty show makes six slots, of which 0 to 4
    // are empty. A page that was in the slot is replaced, not deleted.
    if (index >= _pages.size()) _pages.resize(size_t(index) + 1, nullptr);
    _pages[index] = page;
}

void Qor_SsaShow::removePage(unsigned index) {
    // Later pages move down, so page 2 becomes page 1 when 1 is removed. The page object is not
    // deleted, and scenes on it keep pointing to it.
    if (index < _pages.size()) _pages.erase(_pages.begin() + index);
}

uint32_t Qor_SsaShow::getIndexOfPage(const Qor_SsaPage* page) const {
    const auto it = std::find(_pages.begin(), _pages.end(), page);
    return it == _pages.end() ? 0xFFFFFFFF : uint32_t(it - _pages.begin());
}

Qor_SsaZone* Qor_SsaShow::getZone(unsigned index) const {
    return index < _zones.size() ? _zones[index] : nullptr;
}

void Qor_SsaShow::setZone(unsigned index, Qor_SsaZone* zone) {
    if (index >= _zones.size()) _zones.resize(size_t(index) + 1, nullptr);
    _zones[index] = zone;
}

void Qor_SsaShow::removeZone(unsigned index) {
    // A page still set to the removed zone afterwards gets 0xFFFFFFFF from getIndexOfZone, and its
    // export fails.
    if (index < _zones.size()) _zones.erase(_zones.begin() + index);
}

uint32_t Qor_SsaShow::getIndexOfZone(const Qor_SsaZone* zone) const {
    // Without this test a null zone would match the first empty slot and pass for a real number.
    if (!zone) return 0xFFFFFFFF;
    const auto it = std::find(_zones.begin(), _zones.end(), zone);
    return it == _zones.end() ? 0xFFFFFFFF : uint32_t(it - _zones.begin());
}

void Qor_SsaShow::setIdentityPageAndZone() {
    // With 3 pages and 2 zones, pages 0 and 1 get zones 0 and 1, and page 2 keeps the zone it had.
    const size_t count = std::min(_pages.size(), _zones.size());
    for (size_t i = 0; i < count; ++i)
        if (_pages[i]) _pages[i]->setAffectedZone(_zones[i]);
}

// Can be called again, since existing pages and zones are reused. On false, the pages made so far
// stay in the show and are owned by it.
bool Qor_SsaShow::setNoZone(const Qor_SceneIndex& sceneIndex) {
    for (auto& [index, scene] : _scenes) {
        const uint32_t p = sceneIndex.getPageForScene(unsigned(index));
        if (!getPage(p)) {
            Qor_SsaPage* page = new (std::nothrow) Qor_SsaPage(this);
            if (!page) {
                QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
                return false;
            }
            _owned.push_back(page);
            setPage(p, page);
        }
        if (scene) scene->setAffectedPage(getPage(p));
    }
    if (_zones.empty()) {
        Qor_SsaZone* zone = new (std::nothrow) Qor_SsaZone(this, true);
        if (!zone) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
            return false;
        }
        _owned.push_back(zone);
        addZone(zone);
    }
    // Overrides any zone chosen earlier, even when the show already had several.
    for (Qor_SsaPage* page : _pages)
        if (page) page->setAffectedZone(_zones[0]);
    return true;
}
