/*
 * Puts lists of project objects into their fixed orders and renumbers layers after a move. The
 * list functions hand a key and a direction to one stable sort, which works on a copy of the
 * pointer list, so the objects' own lists keep their order. Dates go through an optional value
 * with a fallback time.
 */
#include "Store/SortedQueries.h"

#include <algorithm>
#include <chrono>

#include "Store/ObjectContext.h"

namespace Plendra {
namespace {

double now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

template <class T, class Key>
std::vector<T*> sortedBy(std::vector<T*> list, Key key, bool descending) {
    // Descending swaps the operands instead of negating the result, so equal keys still compare as
    // equal and keep their incoming order in both directions.
    std::stable_sort(list.begin(), list.end(),
                     [&](T* a, T* b) { return descending ? key(b) < key(a) : key(a) < key(b); });
    return list;
}

template <class T>
std::vector<T*> byDate(std::vector<T*> list, bool newestFirst) {
    // Read once before sorting: with a clock read in each comparison, undated objects would get
    // changing keys and the sort would lose its consistent order.
    double at = now();
    return sortedBy(
        std::move(list), [&](T* o) { return o->dateCreated().value_or(at); }, newestFirst);
}

}  // namespace

std::vector<TessaroProject*> projectsInOrder(std::vector<TessaroProject*> projects) {
    double at = now();
    return sortedBy(
        std::move(projects), [&](TessaroProject* p) { return p->date().value_or(at); }, true);
}

std::vector<TessaroArea*> areasInOrder(const TessaroProject& project) {
    return byDate(project.areas(), false);
}

std::vector<TessaroScene*> scenesInOrder(const TessaroArea& area) {
    return byDate(area.scenes(), false);
}

std::vector<TessaroGroup*> groupsInOrder(const TessaroArea& area) {
    return byDate(area.areaGroups(), false);
}

std::vector<TessaroLayer*> layersInOrder(std::vector<TessaroLayer*> layers) {
    return sortedBy(
        std::move(layers), [](TessaroLayer* l) { return l->position(); }, true);
}

std::vector<TessaroFixturePosition*> fixturePositionsInOrder(const TessaroLayer& layer) {
    return sortedBy(
        layer.fixturePositions(), [](TessaroFixturePosition* p) { return p->fixturePosition(); },
        false);
}

std::vector<TessaroColorMix*> colorMixesInOrder(const TessaroLayer& layer) {
    return sortedBy(
        layer.colorMixes(), [](TessaroColorMix* c) { return c->position(); }, false);
}

std::vector<TessaroColorMix*> paletteInOrder(std::vector<TessaroColorMix*> colors) {
    return sortedBy(
        std::move(colors), [](TessaroColorMix* c) { return c->index(); }, false);
}

std::vector<TessaroGroupPosition*> groupPositionsInOrder(const TessaroGroup& group) {
    return sortedBy(
        group.groupPositions(), [](TessaroGroupPosition* p) { return p->position(); }, false);
}

int64_t latestEndTime(const std::vector<TessaroLayer*>& layers) {
    int64_t latest = 0;
    bool any = false;
    for (auto* l : layers) {
        // The first layer is taken whatever its value, so a list holding just an end time of -5
        // gives -5 and not the initial 0.
        if (!any || l->endTime() > latest) latest = l->endTime();
        any = true;
    }
    return latest;
}

std::vector<TessaroLayer*> layersOfScene(const TessaroScene* scene, const TessaroArea* area) {
    if (!scene || !area) return {};
    auto ofScene = scene->layers();
    std::vector<TessaroLayer*> both;
    for (auto* l : area->layers())
        if (std::find(ofScene.begin(), ofScene.end(), l) != ofScene.end()) both.push_back(l);
    return layersInOrder(std::move(both));
}

bool moveLayerInList(std::vector<TessaroLayer*>& layers, size_t from, size_t to) {
    // The order matters: an empty list stops at the first test, before size() - 1 could wrap
    // around. 32767 is the largest position an int16_t holds.
    if (from >= layers.size() || to > layers.size() - 1 || layers.size() > 32767) return false;
    TessaroLayer* moved = layers[from];
    // `to` counts after the removal: moving 0 to 2 in A, B, C leaves B, C and then gives B, C, A.
    layers.erase(layers.begin() + long(from));
    layers.insert(layers.begin() + long(to), moved);
    // Numbers from the end: of three layers, index 2 gets 1 and index 0 gets 3, which agrees with
    // the descending sort in layersInOrder.
    for (size_t i = layers.size(); i-- > 0;)
        layers[i]->setPosition(static_cast<int16_t>(layers.size() - i));
    return true;
}

StoreObject* copyAttributes(const StoreObject& object, ObjectContext& context) {
    return context.copyAttributes(object);
}

bool isNameSeparator(char c) { return c == '.'; }

}  // namespace Plendra
