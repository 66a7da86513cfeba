/*
 * Converts an NSA show to an XML tree and back. XmlNodeSpec supplies the element names and value
 * words, falling back to the base class for what it does not define, and both directions look
 * names up through it. Reading first lets the base class take its part, then checks the sizes
 * found in the document, and after that builds zones, scenes and rules. Scenes are collected
 * during the pass and placed together by pInsertScenes, which uses PositionCounts to give the
 * result of one-by-one insertion in less time. Scenes are tied to their zones last, when both are
 * in the show.
 */
#include <libxml/tree.h>

#include <algorithm>
#include <map>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_ShowXml.h"

namespace {
// Indices understood by getXmlChildNodeName. ChildScenes lies in the base class's range; from
// ChildZones on the values run without a gap and follow the order of kChildNames. ChildRgbwMode is
// 14, so its name is kChildNames[14 - 12], "rgbwMode". A new entry needs its name at the same
// place in the array, and if it comes last, the upper bound in getXmlChildNodeName has to move
// with it.
enum {
    ChildScenes = 7,
    ChildZones = 12,
    ChildTcas,
    ChildRgbwMode,
    ChildZonesMergeMode,
    ChildUiPriority,
    ChildPortStayedRefreshTime,
    ChildSimulateMissingTimeTrigger,
    ChildUuid,
    ChildPatchIoVector,
    ChildPatchIoEntry,
    ChildStartChannel,
    ChildStartAddress,
    ChildChannelCount,
    ChildIoType,
    ChildIoUniverse,
    ChildIoMode,
};
const char* const kChildNames[] = {"zones",
                                   "tcas",
                                   "rgbwMode",
                                   "zonesMergeMode",
                                   "uiPriority",
                                   "portStayedRefreshTime",
                                   "simulateMissingTimeTrigger",
                                   "uuid",
                                   "patchIoVector",
                                   "patchIoEntry",
                                   "startChannel",
                                   "startAddress",
                                   "channelCount",
                                   "ioType",
                                   "ioUniverse",
                                   "ioMode"};
// Indexed directly by the numeric merge mode: 2 gives "zoneOrder". The order here has to follow
// those values.
const char* const kMergeNames[] = {"na", "ltp", "zoneOrder", "htp"};
}  // namespace

// Indices outside ChildZones to ChildIoMode, ChildScenes among them, are answered by the base
// class.
const char* Qor_NsaShow::XmlNodeSpec::getXmlChildNodeName(int index) const {
    if (index >= ChildZones && index <= ChildIoMode) return kChildNames[index - ChildZones];
    return Qor_Show::XmlNodeSpec::getXmlChildNodeName(index);
}

// Returns the word for a value, or null for a value without one in the cases handled here;
// toXmlNode turns null into empty text. The words must stay the same as those compared in
// fromXmlNode and pReadPatchIoVector, or a written show would not read back alike.
const char* Qor_NsaShow::XmlNodeSpec::getXmlChildNodeValue(int index, int value) const {
    switch (index) {
        case ChildRgbwMode:
            switch (value) {
                case RgbW_ColorQuality:
                    return "colorQuality";
                case RgbW_LumenQuality:
                    return "lumenQuality";
                case RgbW_ExtraColor:
                    return "extraColor";
                case RgbW_NotSet:
                    return "notSet";
                default:
                    return nullptr;
            }
        case ChildZonesMergeMode:
            return value >= 0 && value < 4 ? kMergeNames[value] : nullptr;
        case ChildIoMode:
            return value == 0 ? "input" : value == 1 ? "output" : nullptr;
        default:
            return Qor_Show::XmlNodeSpec::getXmlChildNodeValue(index, value);
    }
}

// The single description is built on first use and shared by writing, reading and the size check.
const Qor_NsaShow::XmlNodeSpec& Qor_NsaShow::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

// Extends the node made by the base class and returns null if there is none. Null scenes, zones
// and rules are left out.
xmlNode* Qor_NsaShow::toXmlNode() const {
    xmlNode* node = Qor_Show::toXmlNode();
    if (!node) return nullptr;
    const XmlNodeSpec& spec = getNodeSpec();
    auto name = [&](int index) { return spec.getXmlChildNodeName(index); };
    auto value = [&](int index, int v) {
        // A std::string must not be built from a null pointer, so a value without a word becomes
        // an empty string.
        const char* text = spec.getXmlChildNodeValue(index, v);
        return std::string(text ? text : "");
    };
    xmlNode* scenes = Qor_ShowXml::addEmptyChild(node, name(ChildScenes));
    for (const auto& [number, scene] : _scenes) {
        if (!scene) continue;
        // The number lives in the map, not necessarily in the scene, so it is copied into the key
        // before the scene writes itself. fromXmlNode gets it back through getKey.
        scene->setKey(number);
        Qor_ShowXml::appendChild(scenes, scene->toXmlNode());
    }
    xmlNode* zones = Qor_ShowXml::addEmptyChild(node, name(ChildZones));
    for (const Qor_NsaZone* zone : _zones)
        if (zone) Qor_ShowXml::appendChild(zones, zone->toXmlNode());
    xmlNode* tcas = Qor_ShowXml::addEmptyChild(node, name(ChildTcas));
    for (const Qor_NsaTca* rule : _rules)
        if (rule) Qor_ShowXml::appendChild(tcas, Qor_NsaTcaSupport::get().toXmlNode(rule));
    Qor_ShowXml::addChild(node, name(ChildRgbwMode), value(ChildRgbwMode, _rgbWMode));
    Qor_ShowXml::addChild(node, name(ChildZonesMergeMode),
                          value(ChildZonesMergeMode, _zonesMergeMode));
    Qor_ShowXml::addNumberChild(node, name(ChildUiPriority), unsigned(_uiPriority));
    Qor_ShowXml::addNumberChild(node, name(ChildPortStayedRefreshTime), _portStayedRefreshTime);
    Qor_ShowXml::addBoolChild(node, name(ChildSimulateMissingTimeTrigger),
                              _simulateMissingTimeTrigger);
    Qor_ShowXml::addChild(node, name(ChildUuid),
                          Qor_System::stringifyUuidRfc4122(getCurrentUuid()));
    xmlNode* patch = Qor_ShowXml::addEmptyChild(node, name(ChildPatchIoVector));
    for (const PatchIoInfo& entry : _patchIo) {
        xmlNode* item = Qor_ShowXml::addEmptyChild(patch, name(ChildPatchIoEntry));
        Qor_ShowXml::addNumberChild(item, name(ChildStartChannel), entry.startChannel);
        Qor_ShowXml::addNumberChild(item, name(ChildStartAddress), entry.startAddress);
        Qor_ShowXml::addNumberChild(item, name(ChildChannelCount), entry.channelCount);
        Qor_ShowXml::addChild(item, name(ChildIoType),
                              Qor_NsaSpecification::ioTypeToName(entry.ioType));
        Qor_ShowXml::addNumberChild(item, name(ChildIoUniverse), unsigned(entry.ioUniverse));
        Qor_ShowXml::addChild(item, name(ChildIoMode), value(ChildIoMode, entry.ioMode));
    }
    return node;
}

// Adds the complete entries below vector to the show. An element with another name than
// patchIoEntry makes the read fail, while an entry with a missing field or an unknown word is
// dropped without an error. Entries added before a failure stay in the show.
bool Qor_NsaShow::pReadPatchIoVector(const xmlNode* node, const xmlNode* vector) {
    const XmlNodeSpec& spec = getNodeSpec();
    auto name = [&](int index) { return spec.getXmlChildNodeName(index); };
    for (const xmlNode* entry = Qor_ShowXml::firstChild(vector); entry;
         entry = Qor_ShowXml::next(entry)) {
        // Whitespace and comments between entries are not entries.
        if (!Qor_ShowXml::isElement(entry)) continue;
        if (!Qor_ShowXml::nameIs(entry, name(ChildPatchIoEntry))) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, "Invalid XML node " + Qor_ShowXml::name(node));
            return false;
        }
        // One bit per field seen: 1, 2, 4, 8, 16 and 32 add up to 63 when all six are there. The
        // order of the fields does not matter, and a repeated numeric field keeps its last value.
        unsigned found = 0;
        bool known = true;
        PatchIoInfo info;
        for (const xmlNode* field = Qor_ShowXml::firstChild(entry); field;
             field = Qor_ShowXml::next(field)) {
            if (!Qor_ShowXml::isElement(field)) continue;
            const std::string text = Qor_ShowXml::content(field);
            // Converted before the field's name is known; the type and mode branches ignore it and
            // compare the text.
            const auto number = Qor_ShowXml::toInt(text);
            if (Qor_ShowXml::nameIs(field, name(ChildStartChannel))) {
                info.startChannel = uint16_t(number);
                found |= 1;
            } else if (Qor_ShowXml::nameIs(field, name(ChildStartAddress))) {
                info.startAddress = uint16_t(number);
                found |= 2;
            } else if (Qor_ShowXml::nameIs(field, name(ChildChannelCount))) {
                info.channelCount = uint16_t(number);
                found |= 4;
            } else if (Qor_ShowXml::nameIs(field, name(ChildIoType))) {
                if (text == "DMX")
                    info.ioType = PatchIo_Dmx;
                else if (text == "Relay")
                    info.ioType = PatchIo_Relay;
                else
                    known = false;
                found |= 8;
            } else if (Qor_ShowXml::nameIs(field, name(ChildIoUniverse))) {
                info.ioUniverse = uint8_t(number);
                found |= 16;
            } else if (Qor_ShowXml::nameIs(field, name(ChildIoMode))) {
                if (text == "input")
                    info.ioMode = Qor_IoMode_Input;
                else if (text == "output")
                    info.ioMode = Qor_IoMode_Output;
                else
                    known = false;
                found |= 32;
            }
        }
        // An entry without ioMode, for example, reaches only 31 and is not added.
        if (found == 63 && known)
            addPatchIoEntry(info.startChannel, info.startAddress, info.channelCount, info.ioType,
                            info.ioUniverse, info.ioMode);
    }
    return true;
}

// Adds what the document would bring to what the show already holds, because fromXmlNode adds to
// the existing scenes and zones. It counts elements without building objects, so an oversized
// document is refused cheaply. A total equal to the limit still passes.
bool Qor_NsaShow::pCheckXmlSize(const xmlNode* node) const {
    const XmlNodeSpec& spec = getNodeSpec();
    auto is = [&](const xmlNode* child, int index) {
        return Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(index));
    };
    const char* stepsName = Qor_NsaScene::getNodeSpec().getXmlChildNodeName(8);  // "steps"
    uint64_t scenes = _scenes.size(), zones = _zones.size(), steps = 0;
    for (const auto& [number, scene] : _scenes)
        if (scene) steps += scene->getStepsCount();
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (is(child, ChildZones)) zones += Qor_ShowXml::elementCount(child);
        if (!is(child, ChildScenes)) continue;
        for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
             item = Qor_ShowXml::next(item)) {
            // Text and comments between scenes are skipped, so they do not raise the count.
            if (!Qor_ShowXml::isElement(item)) continue;
            ++scenes;
            for (const xmlNode* part = Qor_ShowXml::firstChild(item); part;
                 part = Qor_ShowXml::next(part))
                if (Qor_ShowXml::nameIs(part, stepsName)) steps += Qor_ShowXml::elementCount(part);
        }
    }
    if (scenes > MaxXmlScenesCount) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Too many scenes: " + std::to_string(scenes));
        return false;
    }
    if (zones > MaxXmlZonesCount) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Too many zones: " + std::to_string(zones));
        return false;
    }
    // Steps are judged together with the channel count, not by a fixed maximum of their own.
    return Qor_NsaStep::checkStepBudget(steps, getChannelsCount());
}

namespace {

// Counts over positions 0 to n - 1: prefix sums and the k-th counted position in log time.
class PositionCounts {
public:
    // A Fenwick tree: entry i holds the sum of a block of positions that ends at i - 1 and is as
    // long as the lowest set bit of i. Entry 0 is unused, since it has no lowest set bit to move
    // on by.
    explicit PositionCounts(size_t count) : _tree(count + 1, 0) {}
    void add(size_t position, int delta) {
        // Adding the lowest set bit moves to the next block that contains the position. With 8
        // positions, position 2 updates entries 3, 4 and 8.
        for (size_t i = position + 1; i < _tree.size(); i += i & (0 - i)) _tree[i] += delta;
    }
    // How many are counted below the position.
    size_t below(size_t position) const {
        int sum = 0;
        // Removing the lowest set bit moves to the block just before. below(5) adds entries 5 and
        // 4, which cover positions 0 to 4.
        for (size_t i = position; i > 0; i -= i & (0 - i)) sum += _tree[i];
        return size_t(sum);
    }
    // The position of the counted one with k counted before it.
    size_t select(size_t k) const {
        // Descends by halving steps and skips a block when all it counts lies before the one
        // wanted. With five positions counted except position 1, select(1) rejects the block of 4
        // (count 3), skips the block of 2 (count 1) and returns 2. k must be smaller than the
        // number counted, otherwise the result lies past the last position.
        size_t position = 0;
        size_t step = 1;
        while (step * 2 < _tree.size()) step *= 2;
        for (int left = int(k); step > 0; step /= 2) {
            // The test is <= and not <, so that positions with a count of 0 are passed over too.
            if (position + step < _tree.size() && _tree[position + step] <= left) {
                position += step;
                left -= _tree[position];
            }
        }
        return position;
    }

private:
    std::vector<int> _tree;
};

}  // namespace

// Takes over the scenes in the list: they end up in _scenes or, when no number is left, are
// deleted. Example: with scene A at 5, a new scene B with key 5 makes the numbers 5 and 6 taken; B
// gets 5 and A moves up to 6. Returns false if a scene had to be dropped, but still places the
// others.
bool Qor_NsaShow::pInsertScenes(std::vector<std::pair<unsigned, Qor_NsaScene*>>& scenes) {
    // insertScene one after the other shifts whole runs of numbers: quadratic for a document
    // of many scenes under one number. The same placement in n log n: each scene takes the
    // first free number from its key on (which numbers are taken does not depend on which
    // scene holds them), and in the order of the scenes it goes just before those numbered
    // from its key on, which the shift moves up by one.
    struct Placed {
        // The key is the number asked for, and number is the one that became taken when this scene
        // came. The scene may end up under a different number.
        uint64_t key;
        uint64_t number;
        size_t rank;  // scenes before it in the order, when it came
        Qor_NsaScene* scene;
    };
    std::vector<Placed> placed;
    std::map<uint64_t, uint64_t> runs;  // taken numbers: first of a run -> last of it
    // Records a number that was free until now, merging it with the runs it touches: with runs 3
    // to 4 and 6 to 8, taking 5 leaves one run 3 to 8. Merged runs are what lets the search below
    // find a free number in one step.
    auto take = [&runs](uint64_t number) {
        auto next = runs.upper_bound(number);
        const bool joinsNext = next != runs.end() && next->first == number + 1;
        if (next != runs.begin() && std::prev(next)->second + 1 == number) {
            auto run = std::prev(next);
            run->second = joinsNext ? next->second : number;
            if (joinsNext) runs.erase(next);
            return;
        }
        // The end of the next run is read before that run is erased, because erasing invalidates
        // the iterator.
        const uint64_t last = joinsNext ? next->second : number;
        if (joinsNext) runs.erase(next);
        runs.emplace(number, last);
    };
    // Scenes already in the show come first and in number order, so the rank of each is simply the
    // number of scenes before it.
    for (const auto& [number, scene] : _scenes) {
        placed.push_back({number, number, placed.size(), scene});
        take(number);
    }
    const size_t held = placed.size();
    bool ok = true;
    for (auto& [key, scene] : scenes) {
        uint64_t number = key;
        // Finds the run that contains the key, if there is one. The number after its end is free,
        // as touching runs are merged: a key of 4 in a run 3 to 8 gives 9, while a key of 9 stays
        // 9.
        auto next = runs.upper_bound(key);
        if (next != runs.begin() && std::prev(next)->second >= key)
            number = std::prev(next)->second + 1;
        // Numbers are held in 64 bits so that one past 0xFFFFFFFF is seen here and does not wrap
        // to 0.
        if (number > 0xFFFFFFFFull) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                          "No free scene number from " + std::to_string(key));
            scene->deleteAndCleanContents();
            delete scene;
            ok = false;
            continue;
        }
        take(number);
        placed.push_back({key, number, 0, scene});
    }
    std::vector<uint64_t> numbers;
    for (const Placed& entry : placed) numbers.push_back(entry.number);
    std::sort(numbers.begin(), numbers.end());
    // Maps a number to its place among the taken ones, so the trees need one entry per scene and
    // not one per possible number. The key of a placed scene is always among them: it was either
    // free and taken by that scene, or taken before.
    auto positionOf = [&numbers](uint64_t number) {
        return size_t(std::lower_bound(numbers.begin(), numbers.end(), number) - numbers.begin());
    };
    PositionCounts taken(numbers.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        // Counts the scenes present at this point whose numbers lie below the key; the new scene
        // goes right after those. Existing scenes already have their rank.
        if (i >= held) placed[i].rank = taken.below(positionOf(placed[i].key));
        taken.add(positionOf(placed[i].number), 1);
    }
    // The last scene placed keeps its rank; each earlier one takes the free place of its rank
    // among those the later ones left.
    PositionCounts free(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) free.add(i, 1);
    std::vector<Qor_NsaScene*> order(placed.size());
    // Goes backwards because a later scene pushes earlier ones up. In the example with A and B,
    // both have rank 0: B takes place 0 first, and A then gets the first place still free, 1.
    for (size_t i = placed.size(); i-- > 0;) {
        const size_t position = free.select(placed[i].rank);
        order[position] = placed[i].scene;
        free.add(position, -1);
    }
    // Clearing drops the map entries and not the scenes, whose pointers are in order. The numbers
    // are ascending, so the hint at the end spares a search for each insertion.
    _scenes.clear();
    for (size_t i = 0; i < numbers.size(); ++i)
        _scenes.emplace_hint(_scenes.end(), unsigned(numbers[i]), order[i]);
    return ok;
}

// Reads the show and adds to what it already holds. A zone, scene or rule that cannot be read
// makes the result false but does not stop the reading, so the show can be partly filled after a
// failure.
bool Qor_NsaShow::fromXmlNode(const xmlNode* node) {
    if (!Qor_Show::fromXmlNode(node)) return false;
    // Sizes are known from the document before anything is built from it.
    if (!pCheckXmlSize(node)) return false;
    const XmlNodeSpec& spec = getNodeSpec();
    auto is = [&](const xmlNode* child, int index) {
        return Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(index));
    };
    bool ok = true;
    // Scenes wait here with their keys until the pass is over; until then this list holds the
    // pointers that pInsertScenes must take over.
    std::vector<std::pair<unsigned, Qor_NsaScene*>> read;
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (!Qor_ShowXml::isElement(child)) continue;
        const std::string text = Qor_ShowXml::content(child);
        if (is(child, ChildZones)) {
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::isElement(item)) continue;
                auto* zone = new Qor_NsaZone(this, true);
                if (zone->fromXmlNode(item)) {
                    // The zone is handed to the show only after it was read; one that failed is
                    // deleted here.
                    addZone(zone);
                } else {
                    delete zone;
                    ok = false;
                }
            }
        } else if (is(child, ChildScenes)) {
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::isElement(item)) continue;
                Qor_Scene* scene = Qor_Scene::factory(item, this);
                if (!scene) {
                    ok = false;
                    continue;
                }
                if (scene->getType() != Qor_Scene::SceneType_Nsa) {
                    QOR_SET_ERROR(Qor_Error_InvalidArgument,
                                  "Invalid scene type " + std::to_string(scene->getType()));
                    // The scene was created by the factory but will not enter the show, so it is
                    // cleaned and deleted on the spot.
                    scene->deleteAndCleanContents();
                    delete scene;
                    ok = false;
                    continue;
                }
                // The cast relies on the type check just above.
                auto* nsa = static_cast<Qor_NsaScene*>(scene);
                read.emplace_back(nsa->getKey(), nsa);
            }
        } else if (is(child, ChildTcas)) {
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::isElement(item)) continue;
                if (Qor_NsaTca* rule = Qor_NsaTcaSupport::get().factory(item, this))
                    addTca(rule);
                else
                    ok = false;
            }
        } else if (is(child, ChildRgbwMode)) {
            // An unknown word leaves _rgbWMode as it was, unlike the merge mode below, which falls
            // back to ZonesMerge_Na.
            if (text == "colorQuality")
                _rgbWMode = RgbW_ColorQuality;
            else if (text == "lumenQuality")
                _rgbWMode = RgbW_LumenQuality;
            else if (text == "notSet")
                _rgbWMode = RgbW_NotSet;
            else if (text == "extraColor")
                _rgbWMode = RgbW_ExtraColor;
        } else if (is(child, ChildZonesMergeMode)) {
            _zonesMergeMode = text == "htp"         ? ZonesMerge_Htp
                              : text == "ltp"       ? ZonesMerge_Ltp
                              : text == "zoneOrder" ? ZonesMerge_ZoneOrder
                                                    : ZonesMerge_Na;
        } else if (is(child, ChildUiPriority)) {
            _uiPriority = uint8_t(Qor_ShowXml::toInt(text));
        } else if (is(child, ChildPortStayedRefreshTime)) {
            _portStayedRefreshTime = uint16_t(Qor_ShowXml::toInt(text));
        } else if (is(child, ChildUuid)) {
            setXmlUuid(Qor_System::unStringifyUuidRfc4122(text));
        } else if (is(child, ChildSimulateMissingTimeTrigger)) {
            _simulateMissingTimeTrigger = Qor_ShowXml::isTrue(text);
        } else if (is(child, ChildPatchIoVector)) {
            // On this early return the collected scenes still have to be inserted, or nothing
            // would hold their pointers any more.
            if (!pReadPatchIoVector(node, child)) {
                // What was read so far stays in the show.
                pInsertScenes(read);
                return false;
            }
        }
    }
    if (!pInsertScenes(read)) ok = false;
    // Done after the pass because toXmlNode writes scenes before zones, so a scene's zone may not
    // exist yet when the scene is read. A negative index means no zone, and an index without a
    // zone in the show leaves the scene as it is.
    for (auto& [number, scene] : _scenes) {
        if (!scene || scene->getAffectedZoneIndex() < 0) continue;
        if (Qor_NsaZone* zone = getZone(unsigned(scene->getAffectedZoneIndex())))
            scene->setAffectedZone(zone);
    }
    return ok;
}
