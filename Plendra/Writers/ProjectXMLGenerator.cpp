/*
 * Walks one stored project from the top down and builds its XML tree: first the fixtures of all
 * areas grouped by type, then each area with its fixtures, groups, scenes, layers and effects. The
 * fixture pass has to come first, because it gives the areas' fixtures their identifiers, which
 * groups and beams later only read. Creating an identifier changes the stored object, so an export
 * also writes to the store, through the single save after the tree is complete. Areas, groups and
 * scenes are ordered by creation date, layers, beams and colours by position, always on copies of
 * the lists.
 */
#include "Writers/ProjectXMLGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "Store/LayerSpan.h"
#include "Writers/FixtureTypeString.h"
#include "Writers/ProjectEffectParameters.h"
#include "Writers/ProjectXmlNumbers.h"
#include "Writers/WriterOrdering.h"
#include "Writers/XMLGenerator.h"

namespace Plendra {
namespace {

// Appends without looking for an attribute of the same name, so a second call with one name would
// leave two attributes on the node. The text is copied into the document, so temporaries may be
// passed.
void put(pugi::xml_node node, const char* name, const std::string& value) {
    node.append_attribute(name).set_value(value.c_str());
}
// Numbers go through integerText, which keeps the document independent of the locale.
void putInt(pugi::xml_node node, const char* name, int64_t value) {
    put(node, name, integerText(value));
}
void putCount(pugi::xml_node node, size_t count) { putInt(node, "ORBTLNB", int64_t(count)); }

// Returns the object's identifier, creating and storing one when it has none. The change is only
// in memory here; generateProjectXML saves it, so a maker called on its own leaves the saving to
// its caller.
template <class T>
std::string ensureUid(T& object) {
    if (!object.orbuid()) object.setOrbuid(ProjectXMLGenerator::makeUUID());
    return *object.orbuid();
}

// Renames every "Temperature" channel name at or below the element.
struct TemperatureRename : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node& node) override {
        if (isTemperatureChannelElement(node))
            node.attribute("FYXCHANNELNAME").set_value("Colour Temperature");
        // Returning false would end the walk at this node and leave later channels with the old
        // name.
        return true;
    }
};

// Times that do not fit after the change of unit are held at the range's end.
int64_t timesTen(int64_t value) {
    // The limit is divided by ten first, so the product cannot overflow: 150 becomes 1500, while
    // the largest 64-bit value is held at 922337203685477580 and becomes 9223372036854775800.
    constexpr int64_t top = std::numeric_limits<int64_t>::max() / 10;
    return std::clamp(value, -top, top) * 10;
}

// The stored duration, whole; the exact span where the duration is its float, which reads back
// into the same float and gives a reader every hundredth of the end.
int64_t durationText(const TessaroLayer& layer) {
    if (const auto span = spanOfDuration(layer)) return *span * 10;
    return truncatedInteger(layer.duration());
}

// An element `name` counting the items, one child each made by the maker.
template <class T, class Maker>
pugi::xml_node makeListElement(pugi::xml_node parent, const std::vector<T*>& items,
                               const char* name, Maker maker) {
    // The count is right only if the maker appends exactly one child per item. Items are
    // dereferenced, so the list must not contain null pointers.
    pugi::xml_node list = parent.append_child(name);
    putCount(list, items.size());
    for (T* item : items) maker(list, *item);
    return list;
}

// Works on its own copy, so the caller's list keeps its order. Objects with equal dates stay in
// the order they came in.
template <class T>
std::vector<T*> byDateCreated(std::vector<T*> objects) {
    // Read once for the whole sort: undated objects then all compare equal, where a clock moving
    // between comparisons would break the strict ordering that the sort requires.
    const double now = secondsNow();
    std::stable_sort(objects.begin(), objects.end(),
                     [now](const T* a, const T* b) { return compareByDateCreated(*a, *b, now); });
    return objects;
}

}  // namespace

std::string ProjectXMLGenerator::makeUUID() {
    // Each thread has its own engine, seeded on first use, so no lock is needed around the two
    // draws.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    uint64_t high = random(), low = random();
    high = (high & ~uint64_t{0xF000}) | 0x4000;                    // version 4
    low = (low & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);  // variant 10xx
    // 32 digits, 4 hyphens and the terminator make 37 characters.
    char text[37];
    snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", unsigned(high >> 32),
             unsigned((high >> 16) & 0xFFFF), unsigned(high & 0xFFFF), unsigned(low >> 48),
             static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

// Any integer is accepted, negative ones included, as the index wraps round the table. The table
// must not be empty, since its size is the divisor.
std::string ProjectXMLGenerator::areaColorText(int64_t color) {
    const auto& colors = ProjectManager::areaColors();
    int64_t count = int64_t(colors.size());
    // The remainder of a negative number is negative in C++, hence the added count: with 13
    // colours, -1 gives -1, then 12, and the last entry is used; 14 gives 1.
    const auto& rgb = colors[size_t(((color % count) + count) % count)];
    char text[8];
    // Components are fractions from 0 to 1, rounded to the nearest step: 0.5 becomes 127.5, then
    // 128, written as 80. The buffer has room for exactly two digits per component.
    snprintf(text, sizeof text, "#%02lX%02lX%02lX", std::lround(rgb[0] * 255),
             std::lround(rgb[1] * 255), std::lround(rgb[2] * 255));
    return text;
}

Tarnwick::XmlElement ProjectXMLGenerator::generateProjectXML(TessaroProject& project,
                                                             ProjectManager& manager) {
    auto root = makeRootElement();
    // Must run before the areas: makeFixtureElement stores missing fixture identifiers here, and
    // makeGroupElement and makeBeamElement use what they find without creating any on the fixture.
    makePatchesElement(root.node, project);
    makeAreasElement(root.node, project);
    manager.saveContext();  // commits the identifiers made above
    return root;
}

std::string ProjectXMLGenerator::generateProjectText(TessaroProject& project,
                                                     ProjectManager& manager) {
    return xmlDocumentText(generateProjectXML(project, manager));
}

Tarnwick::XmlElement ProjectXMLGenerator::makeRootElement() {
    auto document = std::make_shared<pugi::xml_document>();
    pugi::xml_node root = document->append_child("TOVFILE");
    put(root, "VERSION", "2");
    put(root, "TYPE", "Tessaro");
    put(root, "ORBBUILD", "");
    // A node is only a handle into its document's memory, so the document is returned with it to
    // keep the tree alive.
    return Tarnwick::XmlElement{document, root};
}

// Fixtures are collected over all areas before anything is written, so a type used in several
// areas gets one PATCH holding all its fixtures.
pugi::xml_node ProjectXMLGenerator::makePatchesElement(pugi::xml_node parent,
                                                       TessaroProject& project) {
    pugi::xml_node patches = parent.append_child("PATCHES");
    // The map keeps the types sorted by name, which makes the order of the patches independent of
    // the order of the areas. Fixtures without a type share the empty key.
    std::map<std::string, std::vector<TessaroFixture*>> byType;
    size_t count = 0;
    for (auto* area : project.areas()) {
        for (auto* fixture : area->fixtures()) {
            byType[fixture->type().value_or("")].push_back(fixture);
            ++count;
        }
    }
    // Counts fixtures, not PATCH children: three fixtures of two types give a count of 3 and two
    // PATCH elements.
    putCount(patches, count);
    for (const auto& [type, fixtures] : byType) {
        pugi::xml_node patch = patches.append_child("PATCH");
        makeFixtureTypeElement(patch, type);
        makeFixturesElement(patch, fixtures);
    }
    return patches;
}

// Borrows the library element of a complete fixture document, adjusts it and copies it below the
// patch.
pugi::xml_node ProjectXMLGenerator::makeFixtureTypeElement(pugi::xml_node parent,
                                                           const std::string& type) {
    // A type that names no channel list keeps its name with no channel.
    auto channels = channelTypes(type).value_or(std::vector<CHANNEL_TYPE>{});
    auto document = XMLGenerator::makeFixtureDocument(channels);
    pugi::xml_node library = document.node.first_child();
    // makeFixtureDocument names the element after its channel list; the stored type replaces that
    // name, so that a type without a channel list is still identified.
    library.attribute("FYXNAME").set_value(type.c_str());
    TemperatureRename rename;
    library.traverse(rename);
    // The copy is deep and belongs to the parent's document, so the temporary fixture document can
    // go when this method returns.
    return parent.append_copy(library);
}

// Called twice for a fixture, once under its patch and once under its area. The first call stores
// the identifier, so both elements carry the same one.
pugi::xml_node ProjectXMLGenerator::makeFixtureElement(pugi::xml_node parent, TessaroFixture& f) {
    pugi::xml_node e = parent.append_child("FIXTURE");
    put(e, "ORBTLUID", ensureUid(f));
    put(e, "NAME", f.name().value_or(""));
    int16_t rows = f.rows(), columns = f.columns();
    // Columns are the width and rows the height, except for shape 4, which changes both below.
    int64_t width = columns, height = rows;
    switch (f.shape()) {
        case 1:
            put(e, "TYPE", "0");
            put(e, "SHAPE", "0");
            break;
        case 3:
            put(e, "TYPE", "2");
            break;
        case 4:
            put(e, "TYPE", "1");
            // Shape 4 is written as a single row whichever way it is stored: 1 row by 8 columns
            // gives 8 by 1, and 6 rows by 1 column gives 6 by 1.
            width = rows < 2 ? columns : rows;
            height = 1;
            break;
        case 5:
            put(e, "TYPE", "0");
            put(e, "SHAPE", "1");
            break;
        // Any other shape is written without TYPE and SHAPE.
        default:
            break;
    }
    putInt(e, "ROTATIONDEGREES", f.rotationDegrees());
    putInt(e, "WIDTH", width);
    putInt(e, "HEIGHT", height);
    putInt(e, "SIZE", f.size());
    put(e, "POSX", floatText(f.xPosition()));
    put(e, "POSY", floatText(f.yPosition()));
    putInt(e, "ADDRESS", f.address());
    putInt(e, "UNIVERS", f.universe());
    // The stored arrangement is one higher than the written one, so 1 is written as 0. It is
    // widened before the subtraction.
    putInt(e, "MATRIXARRANGEMENT", int64_t(f.arrangement()) - 1);
    return e;
}

pugi::xml_node ProjectXMLGenerator::makeFixturesElement(
    pugi::xml_node parent, const std::vector<TessaroFixture*>& fixtures) {
    return makeListElement(parent, fixtures, "FIXTURES", makeFixtureElement);
}

pugi::xml_node ProjectXMLGenerator::makeAreasElement(pugi::xml_node parent,
                                                     TessaroProject& project) {
    pugi::xml_node zones = parent.append_child("ORBTLZONES");
    auto areas = byDateCreated(project.areas());
    putCount(zones, areas.size());
    for (auto* area : areas) makeAreaElement(zones, *area);
    return zones;
}

pugi::xml_node ProjectXMLGenerator::makeAreaElement(pugi::xml_node parent, TessaroArea& area) {
    pugi::xml_node zone = parent.append_child("ORBTLZONE");
    put(zone, "ORBTLUID", ensureUid(area));
    // A missing name leaves the attribute out, while fixtures and groups without a name get an
    // empty one.
    if (auto name = area.name()) put(zone, "ORBTLNAME", *name);
    put(zone, "ORBTLCOLOR", areaColorText(area.color()));
    makeFixturesElement(zone, area.fixtures());
    makeGroupsElement(zone, byDateCreated(area.areaGroups()));
    // The sorted list becomes both the order of the scene elements and the list that jump targets
    // are looked up in.
    makeScenesElement(zone, byDateCreated(area.scenes()));
    return zone;
}

pugi::xml_node ProjectXMLGenerator::makeGroupsElement(pugi::xml_node parent,
                                                      const std::vector<TessaroGroup*>& groups) {
    return makeListElement(parent, groups, "ORBTLGROUPS", makeGroupElement);
}

pugi::xml_node ProjectXMLGenerator::makeGroupElement(pugi::xml_node parent, TessaroGroup& group) {
    pugi::xml_node e = parent.append_child("ORBTLGROUP");
    put(e, "ORBTLNAME", group.name().value_or(""));
    for (auto* position : group.groupPositions()) {
        auto* fixture = position->fixture();
        // A member whose fixture is gone names nothing that exists.
        std::string uid = fixture && fixture->orbuid() ? *fixture->orbuid() : makeUUID();
        put(e.append_child("FIXTURE"), "ORBTLUID", uid);
    }
    return e;
}

// Does not use makeListElement because each scene also needs the whole list to find its jump
// target.
pugi::xml_node ProjectXMLGenerator::makeScenesElement(pugi::xml_node parent,
                                                      const std::vector<TessaroScene*>& scenes) {
    pugi::xml_node list = parent.append_child("ORBTLSCENES");
    putCount(list, scenes.size());
    for (auto* s : scenes) makeSceneElement(list, *s, scenes);
    return list;
}

// The scenes passed must be the list being written, in the same order, since the jump is stored as
// a position in it.
pugi::xml_node ProjectXMLGenerator::makeSceneElement(pugi::xml_node parent, TessaroScene& scene,
                                                     const std::vector<TessaroScene*>& scenes) {
    pugi::xml_node e = parent.append_child("ORBTLSCENE");
    put(e, "ORBTLUID", ensureUid(scene));
    // A target outside the area has no place in the list: no jump.
    int64_t jump = -1;
    if (auto* target = scene.jumpToScene()) {
        auto at = std::find(scenes.begin(), scenes.end(), target);
        // Zero-based: a jump to the third scene of the list is written as 2.
        if (at != scenes.end()) jump = at - scenes.begin();
    }
    putInt(e, "ORBTLJUMPTO", jump);
    putInt(e, "ORBTLLOOP", scene.loop());
    if (auto name = scene.name()) put(e, "ORBTLNAME", *name);
    putInt(e, "ORBTLPORT", scene.port());
    put(e, "ORBTLWRITETOSTANDALONE", scene.writeToStandAlone() ? "true" : "false");
    auto triggers = scene.calendarTriggers();
    // Without triggers or layers the list element is left out altogether, rather than written with
    // a count of 0.
    if (!triggers.empty()) makeCalendarTriggersElement(e, triggers);
    auto layers = scene.layers();
    if (!layers.empty()) {
        std::stable_sort(layers.begin(), layers.end(),
                         [](const TessaroLayer* a, const TessaroLayer* b) {
                             // Highest position first: layers at 0, 2 and 1 are written as 2, 1,
                             // 0. Layers with equal positions keep their stored order.
                             return a->position() > b->position();
                         });
        makeTimelinesElement(e, layers);
    }
    return e;
}

pugi::xml_node ProjectXMLGenerator::makeCalendarTriggersElement(
    pugi::xml_node parent, const std::vector<TessaroCalendarTrigger*>& triggers) {
    return makeListElement(parent, triggers, "ORBTLCALTRIGGERS", makeCalendarTriggerElement);
}

pugi::xml_node ProjectXMLGenerator::makeCalendarTriggerElement(pugi::xml_node parent,
                                                               TessaroCalendarTrigger& t) {
    pugi::xml_node e = parent.append_child("ORBTLCALTRIGGER");
    put(e, "ORBTLUID", ensureUid(t));
    putInt(e, "ORBTLTYPE", t.triggerTimeType());
    putInt(e, "ORBTLTIME", t.triggerTime());
    putInt(e, "ORBTLDATETYPE", t.dayType());
    // Day and month values are stored one lower than they are written: 0 becomes 1. A missing
    // value writes no attribute, and the largest 64-bit value is kept as it is because adding one
    // would overflow.
    auto plusOne = [&](const char* name, std::optional<int64_t> value) {
        if (value)
            putInt(e, name, *value == std::numeric_limits<int64_t>::max() ? *value : *value + 1);
    };
    plusOne("ORBTLDATEPARAM1", t.dayParam1());
    plusOne("ORBTLDATEPARAM2", t.dayParam2());
    plusOne("ORBTLSTARTDAY", t.startDayOfMonth());
    plusOne("ORBTLSTARTMONTH", t.startMonth());
    plusOne("ORBTLENDDAY", t.endDayOfMonth());
    plusOne("ORBTLENDMONTH", t.endMonth());
    if (auto v = t.repeatingTimeInterval()) putInt(e, "ORBTLREPEATINGINTERVAL", *v);
    if (auto v = t.repeatingStopTime()) putInt(e, "ORBTLREPEATINGSTOP", *v);
    return e;
}

pugi::xml_node ProjectXMLGenerator::makeTimelinesElement(pugi::xml_node parent,
                                                         const std::vector<TessaroLayer*>& layers) {
    return makeListElement(parent, layers, "ORBTLTIMELINES", makeTimelineElement);
}

pugi::xml_node ProjectXMLGenerator::makeTimelineElement(pugi::xml_node parent,
                                                        TessaroLayer& layer) {
    pugi::xml_node e = parent.append_child("ORBTLTIMELINE");
    // Made afresh and not stored on the layer, so two exports of an unchanged project differ here.
    put(e, "ORBTLUID", makeUUID());
    auto positions = layer.fixturePositions();
    // Beams need both cell positions and a non-empty fixture set on the layer; otherwise the
    // timeline holds only its effect.
    if (!positions.empty() && !layer.fixture().empty()) makeBeamsElement(e, positions);
    makeEffectElement(e, layer);
    return e;
}

// Sorts the cells by position and writes one beam for each run of neighbouring cells on the same
// fixture. With fixtures A, A, B, A at positions 0 to 3, beams are written for 0, 2 and 3.
pugi::xml_node ProjectXMLGenerator::makeBeamsElement(
    pugi::xml_node parent, const std::vector<TessaroFixturePosition*>& unsorted) {
    pugi::xml_node list = parent.append_child("ORBTLBEAMS");
    putCount(list, unsorted.size());
    auto positions = unsorted;
    // Runs can only be found in position order, since each cell is compared with just the one
    // before it.
    std::stable_sort(positions.begin(), positions.end(),
                     [](const TessaroFixturePosition* a, const TessaroFixturePosition* b) {
                         return a->fixturePosition() < b->fixturePosition();
                     });
    bool first = true;
    TessaroFixture* current = nullptr;
    for (auto* p : positions) {
        auto* fixture = p->fixture();
        // A cell without a fixture differs from every other cell.
        if (!first && fixture && fixture == current) continue;
        makeBeamElement(list, *p);
        current = fixture;
        first = false;
    }
    return list;
}

pugi::xml_node ProjectXMLGenerator::makeBeamElement(pugi::xml_node parent,
                                                    TessaroFixturePosition& position) {
    pugi::xml_node e = parent.append_child("ORBTLBEAM");
    putInt(e, "INDEX", position.fixturePosition());
    // A cell with no fixture, or whose fixture has no identifier, keeps its index and goes without
    // an identifier; none is made here.
    if (auto* f = position.fixture(); f && f->orbuid()) put(e, "ORBTLUID", *f->orbuid());
    return e;
}

pugi::xml_node ProjectXMLGenerator::makeEffectElement(pugi::xml_node parent, TessaroLayer& layer) {
    pugi::xml_node e = parent.append_child("ORBTLEFFECT");
    if (auto name = layer.name()) put(e, "ORBTLNAME", *name);
    putInt(e, "ORBTLTYPE", layer.type());
    putInt(e, "ORBTLDURATION", durationText(layer));
    // Start and fades are written in units ten times finer than the stored ones, so 150 becomes
    // 1500. The duration has its own conversion in durationText.
    putInt(e, "ORBTLSTARTTIME", timesTen(layer.startTime()));
    putInt(e, "ORBTLFADEIN", timesTen(layer.fadeIn()));
    putInt(e, "ORBTLFADEOUT", timesTen(layer.fadeOut()));
    putInt(e, "ORBTLPRIORITY", layer.position());
    putInt(e, "ORBTLSPEED", layer.speedPercent());
    makeParametersElement(e, layer);
    return e;
}

pugi::xml_node ProjectXMLGenerator::makeParametersElement(pugi::xml_node parent,
                                                          TessaroLayer& layer) {
    const auto& names = effectParameterNames(layer.type());
    pugi::xml_node list = parent.append_child("ORBTLPARAMS");
    // One more than the names, for the colour palette, which is appended even when the layer has
    // no colours.
    putCount(list, names.size() + 1);
    for (auto name : names) makeParameterElement(list, name, layer);
    makeColorPaletteElement(list, layer.colorMixes());
    return list;
}

pugi::xml_node ProjectXMLGenerator::makeParameterElement(pugi::xml_node parent,
                                                         std::string_view name,
                                                         TessaroLayer& layer) {
    pugi::xml_node e = parent.append_child("ORBTLPARAM");
    put(e, "ORBTLNAME", std::string(name));
    const auto* parameter = projectEffectParameter(name);
    // The table supplies a pointer to the layer's getter. A name without an entry is still
    // written, with 0, so the number of parameters matches the count of the list.
    putInt(e, "ORBTLVALUE", parameter ? (layer.*parameter->get)() : 0);
    putInt(e, "ORBTLTYPE", effectParameterKindCode(name, layer.type()));
    return e;
}

// Written as one more parameter, but with a count and a child per colour in place of a value.
pugi::xml_node ProjectXMLGenerator::makeColorPaletteElement(
    pugi::xml_node parent, const std::vector<TessaroColorMix*>& unsorted) {
    pugi::xml_node e = parent.append_child("ORBTLPARAM");
    put(e, "ORBTLNAME", "Color Palette");
    put(e, "ORBTLTYPE", "4");
    putCount(e, unsorted.size());
    auto mixes = unsorted;
    std::stable_sort(mixes.begin(), mixes.end(),
                     [](const TessaroColorMix* a, const TessaroColorMix* b) {
                         return a->position() < b->position();
                     });
    for (auto* m : mixes) makeColorDataElement(e, *m);
    return e;
}

// Channel values lose their fraction toward zero, so 254.9 is written as 254, and a value that is
// not a number becomes 0.
pugi::xml_node ProjectXMLGenerator::makeColorDataElement(pugi::xml_node parent,
                                                         TessaroColorMix& m) {
    pugi::xml_node e = parent.append_child("ORBTLDATA");
    putInt(e, "ORBTLRED", truncatedInteger(m.red()));
    putInt(e, "ORBTLGREEN", truncatedInteger(m.green()));
    putInt(e, "ORBTLBLUE", truncatedInteger(m.blue()));
    putInt(e, "ORBTLWHITE", truncatedInteger(m.white()));
    putInt(e, "ORBTLCOLDWHITE", truncatedInteger(m.coldWhite()));
    putInt(e, "ORBTLWARMWHITE", truncatedInteger(m.warmWhite()));
    putInt(e, "ORBTLCOLOURTEMPERATURE", truncatedInteger(m.colorTemperature()));
    putInt(e, "ORBTLAMBER", truncatedInteger(m.amber()));
    putInt(e, "ORBTLDIMMER", truncatedInteger(m.dimmer()));
    return e;
}

}  // namespace Plendra
