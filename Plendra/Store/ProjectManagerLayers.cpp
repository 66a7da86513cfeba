// The project manager's layers, fixture cells, colour steps and favourites.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <unordered_set>

#include "Ground/ColorTints.h"
#include "Store/LayerSpan.h"
#include "Store/ProjectManager.h"
#include "Store/SortedQueries.h"

namespace Plendra {
namespace {

// Creates, copies, orders and schedules the layers of the current scene, and edits their colour
// steps and cell positions. A new layer, whether from an effect type or a favourite, becomes
// currentLayer, is placed above the top of currentLayers, joins the current area and scene and is
// saved before the list is read again. Step and position edits act on currentLayer, and most leave
// the saving to the caller. The schedule is held in two lists, scheduleLayers and scheduleEffects,
// whose entries belong together by index, so a change to one has to be matched in the other.
const char* const kEffectNames[] = {"Basic", "Rainbow", "Chaser",    "Curve",       "Sparkler",
                                    "Sweep", "Burst",   "Butterfly", "Knightrider", "Random Fill",
                                    "Rain",  "Graph",   "Bouncing",  "Fire",        "Matrix"};
// Must equal the number of names above, since createLayer checks a type against it before indexing
// them.
constexpr int kEffectTypeCount = 15;

// A starting step: a colour, or the default colour, or black with dimmer 0.
struct Step {
    // Only Color carries its own levels. Black relies on the zeros below, and Default is replaced
    // by defaultColorMix in createLayer.
    enum Kind { Color, Default, Black } kind;
    double r = 0, g = 0, b = 0;
};

// The case numbers are indexes into kEffectNames, so the two must be kept in the same order. Type
// 2, Chaser, for instance starts with a black step followed by the default colour. The order
// returned is the order of the steps.
std::vector<Step> startingSteps(int type) {
    const Step d{Step::Default}, k{Step::Black};
    auto c = [](double r, double g, double b) { return Step{Step::Color, r, g, b}; };
    switch (type) {
        case 1:
            return {d, c(255, 255, 0), c(0, 255, 0), c(0, 255, 255), c(0, 0, 255), c(255, 0, 255)};
        case 2:
            return {k, d};
        case 3:
        case 4:
            return {k, c(255, 255, 255)};
        case 5:
            return {c(128, 0, 128), c(255, 192, 203)};
        case 6:
            return {c(0, 0, 255), c(0, 255, 255)};
        case 7:
            return {k, k, c(255, 0, 255)};
        case 8:
        case 10:
            return {k, c(0, 159, 252)};
        case 9:
            return {k, c(128, 0, 128), c(0, 255, 0)};
        case 11:
            return {k, c(255, 191, 0), c(255, 165, 0), c(255, 255, 255)};
        case 12:
            return {k,
                    c(255, 0, 0),
                    c(255, 255, 0),
                    c(0, 255, 0),
                    c(0, 255, 255),
                    c(0, 0, 255),
                    c(255, 0, 255)};
        case 13:
            return {k, c(255, 0, 0), c(255, 255, 0), c(255, 255, 255)};
        default:  // Basic, Matrix
            return {d};
    }
}

// Writes the levels and nothing else. Position, index and palette mark stay as they are, which
// lets updateColorMix recolour a step without moving it.
void writeLevels(TessaroColorMix& mix, const ColorMix& c) {
    mix.setRed(c.red);
    mix.setGreen(c.green);
    mix.setBlue(c.blue);
    mix.setAmber(c.amber);
    mix.setWhite(c.white);
    mix.setColdWhite(c.coldWhite);
    mix.setWarmWhite(c.warmWhite);
    mix.setColorTemperature(c.colorTemperature);
    mix.setDimmer(c.dimmer);
}

int16_t toInt16(double v) {
    // Tests the range before the cast, since converting a value outside it is undefined. The
    // negated form also catches NaN, which fails both comparisons. The bounds allow for
    // truncation: 32767.9 gives 32767, while 32768 gives 0.
    if (!(v > -32769.0 && v < 32768.0)) return 0;
    return static_cast<int16_t>(v);
}

}  // namespace

ColorMix colorOf(const TessaroColorMix& m) {
    ColorMix c;
    c.allFYXChannelTypes = ColorMix::redTypes();
    c.red = m.red();
    c.green = m.green();
    c.blue = m.blue();
    c.white = m.white();
    c.coldWhite = m.coldWhite();
    c.warmWhite = m.warmWhite();
    c.amber = m.amber();
    c.colorTemperature = m.colorTemperature();
    c.dimmer = m.dimmer();
    c.position = m.position();
    c.index = m.index();
    return c;
}

// Keeps the order of the list, one value for each mix; the entries are followed unchecked, so none
// may be null.
std::vector<ColorMix> colorMixValues(const std::vector<TessaroColorMix*>& mixes) {
    std::vector<ColorMix> out;
    for (auto* m : mixes) out.push_back(colorOf(*m));
    return out;
}

ColorMix ProjectManager::initialDefaultColorMix() {
    ColorMix c;
    c.allFYXChannelTypes = ColorMix::redTypes();
    c.red = 255;
    c.dimmer = 255;
    // These do not reach a stored step: writeLevels leaves position and index out, and createLayer
    // numbers its steps itself.
    c.position = -1;
    c.index = -1;
    return c;
}

void ProjectManager::setCurrentLayer(TessaroLayer* layer) {
    currentLayer = layer;
    // The positions follow the layer, so both change together. With null, the list keeps the
    // positions of the layer before.
    if (layer) currentFixturePositions = fixturePositionsInOrder(*layer);
}

// Takes the first entry as the top, so currentLayers has to be in order, highest position first,
// and up to date. With 4 in front the answer is 5, and an empty list gives 1. At 32767 the value
// stays there, since one more would not fit.
int16_t ProjectManager::topPositionPlusOne() const {
    if (currentLayers.empty()) return 1;
    int16_t top = currentLayers.front()->position();
    return top < 32767 ? static_cast<int16_t>(top + 1) : top;
}

void ProjectManager::createLayer(int16_t effectType) {
    // Types outside 0 to 14 do nothing; past this check the type can index the names.
    if (effectType < 0 || effectType >= kEffectTypeCount) return;
    auto* layer = context().insert<TessaroLayer>();
    layer->setName(std::string(kEffectNames[effectType]));
    layer->setType(effectType);
    setCurrentLayer(layer);
    layer->setDateCreated(now());
    double place = 0;
    for (const auto& step : startingSteps(effectType)) {
        ColorMix color;
        if (step.kind == Step::Default) {
            color = defaultColorMix;
        } else {
            color.red = step.r;
            color.green = step.g;
            color.blue = step.b;
            // A black step is also dimmed to 0, so it stays dark whatever its colour levels.
            color.dimmer = step.kind == Step::Black ? 0 : 255;
        }
        auto* mix = makeColorMix(color);
        // Numbers the steps 0, 1, 2 and so on in the order startingSteps gave them; makeColorMix
        // sets no position.
        mix->setPosition(place++);
        layer->addColorMixesObject(mix);
    }
    // The duration is in milliseconds and the end time in hundredths of a second, so 5000 and 500
    // are the same span.
    layer->setDuration(5000);
    // Read before the list is loaded again, so the top is that of the layers made earlier and not
    // of this one.
    layer->setPosition(topPositionPlusOne());
    layer->setEndTime(500);
    layer->setScale(100);
    layer->setSpeedPercent(20);
    if (currentArea) currentArea->addLayersObject(layer);
    if (currentScene) currentScene->addLayersObject(layer);
    saveContext();
    if (auto* rows = m_layerRows.get()) rows->addLayerToTableView(layer->name().value_or(""));
    // A chosen default colour serves one new layer; the next starts from red again.
    defaultColorMix = initialDefaultColorMix();
    // Has to follow the link to the scene, or the new layer would be absent from the list and the
    // next one would take the same position.
    reloadCurrentLayers();
}

void ProjectManager::selectLayer(size_t index) {
    if (index >= currentLayers.size()) return;
    auto* layer = currentLayers[index];
    // Made current before the effects are told, so the current layer and its positions are already
    // this layer's when the effect is loaded.
    setCurrentLayer(layer);
    if (auto* effects = m_runningEffects.get())
        effects->editLayerEffect(layer->type(), layer->position());
}

// Does for a given layer what selectLayer does for a row, and the layer need not be in
// currentLayers.
void ProjectManager::loadLayerEffect(TessaroLayer& layer) {
    // The layer's effect takes the layer's own area with its values.
    setCurrentLayer(&layer);
    if (auto* effects = m_runningEffects.get())
        effects->editLayerEffect(layer.type(), layer.position());
}

void ProjectManager::reloadCurrentLayers() { currentLayers = layersOfCurrentScene(); }

std::vector<TessaroLayer*> ProjectManager::layersOfCurrentScene() const {
    return layersOfScene(currentScene, currentArea);
}

int16_t ProjectManager::currentLayerParameterValue(EffectParameterName name) const {
    const int parameter = static_cast<int>(name);
    // Places of these cases in EffectParameterName; they and the table below depend on the order
    // of that enum.
    constexpr int kDuration = 4, kSpeed = 5, kTime = 10;
    // Without a layer, duration reads as 1000, speed as 20 and the other parameters as 0.
    if (!currentLayer) return parameter == kDuration ? 1000 : parameter == kSpeed ? 20 : 0;
    if (parameter == kTime) return 0;
    // The fraction is cut off, not rounded, and a duration that does not fit 16 bits, such as
    // 40000, reads as 0.
    if (parameter == kDuration) return toInt16(std::trunc(currentLayer->duration()));
    // The attribute of each case in case order; Duration and Time have none here.
    static const char* const attributes[] = {
        "size",       "fade",     "direction",     "changeDirection", nullptr,     "speedPercent",
        "scale",      "feather",  "effectFadeIn",  "effectFadeOut",   nullptr,     "numberOfFlames",
        "colorWidth", "gradient", "bounce",        "goOutside",       "amplitude", "offset",
        "phasing",    "curve",    "randomPhasing", "clockwise",       "angle",     "oneWayOnly",
        "width",      "height",   "number",        "trailSize",       "pitch",     "frequency",
        "collide",    "startUp",  "pattern"};
    // A case past the end of the table, or one without an attribute, reads as 0.
    if (parameter < 0 || parameter >= int(std::size(attributes)) || !attributes[parameter])
        return 0;
    // Looked up by name, so the spelling must match the store's attribute. Case 5 reads
    // "speedPercent".
    const StoreValue* v = currentLayer->valueForKey(attributes[parameter]);
    return v ? StoreKind<AttributeKind::Int16>::get(*v) : 0;
}

void ProjectManager::reloadCurrentFixturePositions() {
    if (currentLayer) currentFixturePositions = fixturePositionsInOrder(*currentLayer);
}

// One entry for each position, so a fixture with 6 positions appears 6 times.
std::vector<TessaroFixture*> ProjectManager::fixturesOfCurrentPositions() const {
    std::vector<TessaroFixture*> fixtures;
    for (auto* p : currentFixturePositions) fixtures.push_back(p->fixture());
    return fixtures;
}

void ProjectManager::addFixturePositions(int16_t firstNumber, TessaroFixture& fixture, bool save) {
    ++m_positionSearches;
    auto present = fixturesOfCurrentPositions();
    // A fixture that already has a position is left alone, and then no save is made even when one
    // was asked for.
    if (std::find(present.begin(), present.end(), &fixture) != present.end()) return;
    appendFixturePositions(firstNumber, fixture);
    if (save) saveContext();
}

void ProjectManager::addFixturePositionsOfEach(
    const std::vector<std::pair<int16_t, TessaroFixture*>>& numberedFixtures, bool save) {
    // Counts one search for the whole call: the set built here replaces a walk through the
    // positions for each fixture.
    ++m_positionSearches;
    std::unordered_set<const TessaroFixture*> positioned;
    for (const auto* p : currentFixturePositions) positioned.insert(p->fixture());
    for (const auto& [first, fixture] : numberedFixtures) {
        if (!fixture || positioned.contains(fixture)) continue;
        // The size is compared afterwards, because appendFixturePositions does not report whether
        // it added anything.
        const size_t before = currentFixturePositions.size();
        appendFixturePositions(first, *fixture);
        // One given no position (no cells, or numbers past the last) is still without one.
        if (currentFixturePositions.size() != before) positioned.insert(fixture);
    }
    // One save for all the fixtures, after the last has its positions.
    if (save) saveContext();
}

void ProjectManager::appendFixturePositions(int16_t firstNumber, TessaroFixture& fixture) {
    int64_t cells = int64_t(fixture.rows()) * fixture.columns();
    // Cell numbers must fit 16 bits, so numbering stops at 32767 and the remaining cells get none.
    // From 32766, a fixture of 4 cells gets two positions, 32766 and 32767.
    for (int64_t k = 0; k < cells && firstNumber + k <= 32767; ++k) {
        auto* p = context().insert<TessaroFixturePosition>();
        p->setFixturePosition(static_cast<int16_t>(firstNumber + k));
        fixture.addFixturePositionObject(p);
        if (currentLayer) currentLayer->addFixturePositionsObject(p);
        // Added to the shared list as well, so it agrees with the layer without being read again.
        currentFixturePositions.push_back(p);
    }
}

void ProjectManager::removeFixturePosition(size_t index) {
    size_t stored = currentLayer ? currentLayer->fixturePositions().size() : 0;
    // The index has to be valid both in the layer and in the list shown. Without a current layer
    // the first count is 0, so nothing is removed.
    if (index >= stored || index >= currentFixturePositions.size()) return;
    auto* p = currentFixturePositions[index];
    if (currentLayer) currentLayer->removeFixturePositionsObject(p);
    currentFixturePositions.erase(currentFixturePositions.begin() + long(index));
}

void ProjectManager::moveLayer(size_t from, size_t to) {
    if (auto* effects = m_runningEffects.get()) effects->moveRunningEffects(from, to);
    // The rows are those of the list shown, which can hold layers made since the scene was
    // scheduled: the list is renumbered, and the schedule follows its layers' new places
    // rather than the same row numbers.
    const bool moved = moveLayerInList(currentLayers, from, to);
    if (moved)
        if (auto* rows = m_layerRows.get()) rows->layerMoved(from, to);
    if (moved && !scheduleLayers.empty()) {
        // Only the part where both lists have an entry is reordered; a surplus in either keeps its
        // place at the end.
        const size_t n = std::min(scheduleLayers.size(), scheduleEffects.size());
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i) order[i] = i;
        // Sorts indexes rather than the lists, so one order can be applied to both. If the
        // scheduled layers now have positions 2, 1 and 3, the order becomes 2, 0, 1. The sort is
        // stable, so layers with equal positions keep their turn.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return scheduleLayers[a]->position() > scheduleLayers[b]->position();
        });
        // Gathered in new lists, since writing in place would overwrite entries still to be read.
        std::vector<TessaroLayer*> layers;
        std::vector<std::shared_ptr<ScheduledEffect>> effects;
        for (size_t i : order) {
            layers.push_back(scheduleLayers[i]);
            effects.push_back(scheduleEffects[i]);
        }
        std::copy(layers.begin(), layers.end(), scheduleLayers.begin());
        std::copy(effects.begin(), effects.end(), scheduleEffects.begin());
        // An effect's priority is its layer's position, and scheduleCurrentEffect finds entries by
        // it, so it is written again after the renumbering.
        for (size_t i = 0; i < n; ++i) scheduleEffects[i]->setPriorityNumber(layers[i]->position());
    }
    saveContext();
    // Comes after the save and the renumbering, so the rows are loaded with the new positions.
    loadSceneLayers();
}

void ProjectManager::scheduleCurrentEffect() {
    auto* effects = m_runningEffects.get();
    auto effect = effects ? effects->currentEffect() : nullptr;
    if (!effect || !currentLayer) return;
    // Brings the running effect to the layer's stored speed before it enters the schedule.
    effect->setSpeedPercent(currentLayer->speedPercent());
    size_t at = 0;
    // An entry with the same priority is replaced rather than doubled; `at` remembers its index
    // for the insertion.
    auto same = std::find_if(scheduleEffects.begin(), scheduleEffects.end(), [&](const auto& e) {
        return e->priorityNumber() == effect->priorityNumber();
    });
    if (same != scheduleEffects.end()) {
        at = size_t(same - scheduleEffects.begin());
        scheduleEffects.erase(scheduleEffects.begin() + long(at));
        // The layer at the same index goes too, to keep the lists paired.
        if (at < scheduleLayers.size()) scheduleLayers.erase(scheduleLayers.begin() + long(at));
    }
    if (std::find(scheduleLayers.begin(), scheduleLayers.end(), currentLayer) !=
        scheduleLayers.end())
        return;
    // The lists can differ in length, so the index is held to the shorter one; inserting at its
    // size appends.
    at = std::min({at, scheduleEffects.size(), scheduleLayers.size()});
    scheduleEffects.insert(scheduleEffects.begin() + long(at), effect);
    scheduleLayers.insert(scheduleLayers.begin() + long(at), currentLayer);
    // Highest priority first. The layers are ordered separately below, so the pairing by index
    // relies on each priority being its layer's position.
    std::stable_sort(
        scheduleEffects.begin(), scheduleEffects.end(),
        [](const auto& a, const auto& b) { return a->priorityNumber() > b->priorityNumber(); });
    scheduleLayers = layersInOrder(scheduleLayers);
}

// Colour steps and palette.

TessaroColorMix* ProjectManager::makeColorMix(const ColorMix& color) {
    // The new mix has no place and no layer yet; the caller sets both and saves.
    auto* mix = context().insert<TessaroColorMix>();
    writeLevels(*mix, color);
    return mix;
}

// Takes over only red, green and blue from the colour; the other levels keep what a new row starts
// with.
void ProjectManager::addColorMixToCurrentLayer(const ColorMix& color) {
    auto* mix = context().insert<TessaroColorMix>();
    mix->setRed(color.red);
    mix->setGreen(color.green);
    mix->setBlue(color.blue);
    // The count before adding is the next free place: steps at 0, 1 and 2 put this one at 3.
    mix->setPosition(double(colorMixesOfCurrentLayer().size()));
    if (currentLayer) currentLayer->addColorMixesObject(mix);
}

void ProjectManager::updateColorMix(const ColorMix& color, size_t index) {
    auto steps = colorMixesOfCurrentLayer();
    if (index < steps.size()) writeLevels(*steps[index], color);
}

void ProjectManager::removeColorMix(size_t index) {
    auto steps = colorMixesOfCurrentLayer();
    if (!currentLayer || index >= steps.size()) return;
    // Fetched before positions change, since the index refers to the order as it is now.
    auto* removed = steps[index];
    // Closes the gap by moving the chosen step and all after it down by one, reading the order
    // again each time. Removing index 1 from positions 0, 1, 2, 3 turns them into 0, 0, 1, 2, and
    // once the chosen step is gone 0, 1, 2 remain.
    for (size_t i = index; i < steps.size(); ++i) {
        auto now = colorMixesOfCurrentLayer();
        now[i]->setPosition(now[i]->position() - 1);
    }
    currentLayer->removeColorMixesObject(removed);
}

std::vector<RgbaColor> ProjectManager::colorValues(
    const std::vector<TessaroColorMix*>& mixes) const {
    std::vector<RgbaColor> colors;
    for (const auto& c : colorMixValues(mixes)) colors.push_back(c.uiColor(ColorTints{}));
    return colors;
}

std::vector<TessaroColorMix*> ProjectManager::colorMixesOfCurrentLayer() const {
    return currentLayer ? colorMixesInOrder(*currentLayer) : std::vector<TessaroColorMix*>{};
}

void ProjectManager::addColorMix(const ColorMix& color, int64_t slot, bool palette) {
    // Must come before the new mix gets its slot; afterwards it could be found and deleted along
    // with the old one.
    removePaletteColorMixes(slot);
    auto* mix = makeColorMix(color);
    mix->setIndex(double(slot));
    mix->setPosition(double(slot));
    mix->setPalette(palette);
    saveContext();
}

void ProjectManager::removePaletteColorMixes(int64_t slot) {
    for (auto* c : fetchPaletteColorMixes()) {
        double index = c->index();
        // The index is stored as a double, so it is checked to be finite and within 64 bits before
        // the cast, which is undefined outside that range. The fraction is dropped, so 2.7 counts
        // as slot 2.
        if (std::isfinite(index) && std::abs(index) < 9.2e18 && int64_t(index) == slot)
            context().deleteObject(c);
    }
}

std::vector<TessaroColorMix*> ProjectManager::fetchPaletteColorMixes() {
    auto all = context().fetchAll<TessaroColorMix>();
    // A failed fetch gives the same empty list as a palette without colours, so callers cannot
    // tell them apart.
    if (!all) {
        std::cout << "Fetching Failed" << std::endl;
        return {};
    }
    std::vector<TessaroColorMix*> palette;
    for (auto* c : *all)
        if (c->palette()) palette.push_back(c);
    return paletteInOrder(std::move(palette));
}

// Favourite layers and layer copies.

TessaroLayer* ProjectManager::copyLayer(const TessaroLayer& layer) {
    // The colour steps are copied as rows of their own, so editing the copy's steps leaves the
    // source's alone. Area, scene, fixtures and positions are left for the caller to set, as is
    // the save.
    auto* copy = copyAttributes(layer, context());
    for (auto* mix : layer.colorMixes()) copy->addColorMixesObject(copyAttributes(*mix, context()));
    return copy;
}

std::vector<TessaroLayer*> ProjectManager::favoriteLayers() const {
    return tessaroFavoriteLayers ? tessaroFavoriteLayers->layers() : std::vector<TessaroLayer*>{};
}

void ProjectManager::storeLayerAsFavorite(TessaroLayer& layer) {
    // The starred layer is the one under edit: the favourite is stored now, while the layer's
    // edits and its link to the favourite go with the editor's Save, or its Cancel.
    auto rows = ownRows();
    auto* copy = copyLayer(layer);
    // Clears what belongs to the layer's place in its scene: fades, start time and position.
    copy->setFadeIn(0);
    copy->setFadeOut(0);
    copy->setStartTime(0);
    copy->setPosition(0);
    // The exact span where the duration stands for it: its float may be a hundredth short.
    float duration = layer.duration();
    int64_t ms = std::isfinite(duration) ? int64_t(duration) : 0;
    // Where no exact span is given, the milliseconds are turned into hundredths: 5000 becomes 500.
    // A duration that is not finite counts as 0.
    copy->setEndTime(spanOfDuration(layer).value_or(ms / 10));
    if (tessaroFavoriteLayers) tessaroFavoriteLayers->addLayersObject(copy);
    saveContext();
    // Set after the save, so the link is still an unsaved edit of the layer.
    layer.setFavoriteLayer(copy);
}

void ProjectManager::insertFavoriteIntoScene(size_t index) {
    auto favorites = favoriteLayers();
    if (index >= favorites.size()) return;
    // The scene gets a copy, so editing it leaves the favourite as it was; the link to the
    // favourite is set separately below.
    auto* layer = copyLayer(*favorites[index]);
    // Needs the list as it was before this layer; the reload at the end then brings it in for the
    // next one.
    layer->setPosition(topPositionPlusOne());
    setCurrentLayer(layer);
    layer->setFavoriteLayer(favorites[index]);
    layer->setDateCreated(now());
    if (currentArea) currentArea->addLayersObject(layer);
    if (currentScene) currentScene->addLayersObject(layer);
    saveContext();
    if (auto* rows = m_layerRows.get()) rows->addLayerToTableView(layer->name().value_or(""));
    reloadCurrentLayers();
}

void ProjectManager::deleteFavoriteLayer(size_t index) {
    auto favorites = favoriteLayers();
    if (index >= favorites.size()) return;
    // Taken off the favourites before it is deleted, so that list does not keep a pointer to a
    // deleted layer.
    if (tessaroFavoriteLayers) tessaroFavoriteLayers->removeLayersObject(favorites[index]);
    context().deleteObject(favorites[index]);
    saveContext();
}

// Puts a copy of the layer into a new scene of the chosen area. The current layer and scene stay
// as they are, and the lists shown are not read again.
void ProjectManager::applyFavoriteLayer(size_t areaIndex, const TessaroLayer& source, bool link) {
    if (areaIndex >= currentAreas.size()) return;
    auto* area = currentAreas[areaIndex];
    auto* layer = copyLayer(source);
    auto* scene = context().insert<TessaroScene>();
    scene->setName(source.name());
    // Worked out before the scene joins the area, so the new scene is dated after the others and
    // listed last.
    scene->setDateCreated(creationDateAfter(area->scenes()));
    // The first area stands for the whole project, so a layer there gets the fixtures of all
    // current areas; elsewhere it gets those of its own area.
    if (areaIndex != 0) {
        layer->addFixture(area->fixtures());
    } else {
        for (auto* a : currentAreas) layer->addFixture(a->fixtures());
    }
    // Numbering runs on from one fixture to the next: after a fixture of 2 by 3 cells with numbers
    // 1 to 6, the next starts at 7. Held in 64 bits so that it can pass 32767 and end the loop;
    // cells beyond get no position.
    int64_t number = 1;
    for (auto* fixture : layer->fixture()) {
        int64_t cells = int64_t(fixture->rows()) * fixture->columns();
        for (int64_t k = 0; k < cells && number <= 32767; ++k) {
            auto* p = context().insert<TessaroFixturePosition>();
            p->setFixturePosition(static_cast<int16_t>(number++));
            layer->addFixturePositionsObject(p);
            fixture->addFixturePositionObject(p);
        }
    }
    // The cast is needed because the link takes a non-const layer. Without `link` the copy is not
    // tied to its source.
    if (link) layer->setFavoriteLayer(const_cast<TessaroLayer*>(&source));
    layer->setDateCreated(now());
    scene->setWriteToStandAlone(true);
    area->addLayersObject(layer);
    scene->addLayersObject(layer);
    area->addScenesObject(scene);
    saveContext();
}

}  // namespace Plendra
