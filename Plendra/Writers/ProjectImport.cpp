/*
 * Reads a project document from XML into a plain ImportedProject, then builds the stored objects
 * from it, so a refused document creates none. readProjectDocument checks attribute lengths and
 * tries two layouts; in both, patches come first because Reader looks fixtures up by identifier in
 * the finished list, then areas with their scenes, layers and groups. One Budget counts across the
 * whole document. A broken limit refuses the document, while a smaller loss is recorded by omit
 * and worded by omissionNotice. buildProject turns the indices in the result into object links and
 * relies on the ranges checked during reading.
 */
#include "Writers/ProjectImport.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <set>
#include <unordered_map>

#include "Store/ChannelKinds.h"
#include "Writers/ProjectEffectParameters.h"
#include "Writers/ProjectXmlNumbers.h"

namespace Plendra {
namespace {

using Imported = ImportedProject;
using Uid = ImportedProject::Uid;
using Limits = ProjectDocumentLimits;
// The largest signed 16-bit value: layer positions, cell numbers, channel numbers and group places
// are stored as int16_t.
constexpr int64_t kMaxCount = 32767;

// Counts what a document makes against its limit; the first count past its
// limit refuses the document and says why.
struct Budget {
    std::string why;
    // Refusal sticks: once why is set, later calls fail without changing it, so the first reason
    // is the one told.
    bool take(size_t& used, size_t count, size_t limit, const char* what) {
        if (!why.empty()) return false;
        // Subtracting from the limit avoids the overflow that used + count could have. With a
        // limit of 10 and 8 used, 2 more are accepted and 3 are refused, because 8 > 7.
        if (count > limit || used > limit - count) {
            why = projectTooLarge("more than " + std::to_string(limit) + " " + what);
            return false;
        }
        used += count;
        return true;
    }
    // Fixtures left out with their patch: references to them are not told again.
    std::set<Uid> dropped;
    // These totals run over the whole document, not per area or scene, so many small parents
    // cannot add up past a limit.
    size_t areas = 0, fixtures = 0, channels = 0, groups = 0, members = 0, scenes = 0, triggers = 0,
           layers = 0, colors = 0, cells = 0;
};

// Element children only: text between elements carries nothing.
template <class F>
void eachElement(pugi::xml_node node, F&& f) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) f(child);
}
size_t elementCount(pugi::xml_node node) {
    size_t n = 0;
    eachElement(node, [&](pugi::xml_node) { ++n; });
    return n;
}
pugi::xml_node firstElement(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    return {};
}

// An absent attribute gives nullopt and a present but empty one gives an empty string; the two
// stay distinct as identifiers.
Uid text(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    return a ? Uid(a.value()) : std::nullopt;
}
// There are two defaults: missing is the text parsed when the attribute is absent, and fallback is
// the number used when the parse yields nothing. A fixture's HEIGHT passes "1" and 1, so both
// cases give one row.
int64_t integer(pugi::xml_node node, const char* name, int bits, const char* missing = "0",
                int64_t fallback = 0) {
    pugi::xml_attribute a = node.attribute(name);
    return decimalInteger(a ? a.value() : missing, bits).value_or(fallback);
}
int16_t int16(pugi::xml_node node, const char* name, const char* missing = "0",
              int64_t fallback = 0) {
    return static_cast<int16_t>(integer(node, name, 16, missing, fallback));
}
float real32(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    return a ? floatNumber(a.value()).value_or(0.0f) : 0.0f;
}
double real64(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    return a ? doubleNumber(a.value()).value_or(0.0) : 0.0;
}

// Names must match exactly. Two spellings lead to COLOR_TEMPERATURE.
std::optional<CHANNEL_TYPE> channelNamed(std::string_view name) {
    static const std::pair<std::string_view, CHANNEL_TYPE> names[] = {
        {"Red", CHANNEL_TYPE::RED},
        {"Green", CHANNEL_TYPE::GREEN},
        {"Blue", CHANNEL_TYPE::BLUE},
        {"Dimmer", CHANNEL_TYPE::DIMMER},
        {"Other", CHANNEL_TYPE::OTHER},
        {"Cold White", CHANNEL_TYPE::COLD_WHITE},
        {"Warm White", CHANNEL_TYPE::WARM_WHITE},
        {"White", CHANNEL_TYPE::WHITE},
        {"Amber", CHANNEL_TYPE::AMBER},
        {"Temperature", CHANNEL_TYPE::COLOR_TEMPERATURE},
        {"Colour Temperature", CHANNEL_TYPE::COLOR_TEMPERATURE},
    };
    for (const auto& [text, type] : names)
        if (text == name) return type;
    return std::nullopt;
}

struct ChannelCollector : pugi::xml_tree_walker {
    std::vector<pugi::xml_node> channels;
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element && std::string_view(node.name()) == "FYXCHANNEL")
            channels.push_back(node);
        // Returning true keeps the walk going, so channel elements are collected at any depth and
        // in document order.
        return true;
    }
};

// The channel types of a library element, one per channel element.
std::optional<std::vector<CHANNEL_TYPE>> libraryChannels(pugi::xml_node library) {
    ChannelCollector collector;
    library.traverse(collector);
    std::vector<CHANNEL_TYPE> types;
    for (pugi::xml_node channel : collector.channels)
        if (auto type = channelNamed(channel.attribute("FYXCHANNELNAME").value()))
            types.push_back(*type);
    // One unknown or missing channel name refuses the library, since dropping that channel would
    // shift the numbers of those after it.
    if (collector.channels.empty() || types.size() < collector.channels.size()) {
        std::cout << "Parse Error: wrong number of channel FYX" << std::endl;
        return std::nullopt;
    }
    // buildProject numbers the channels from 1 in an int16_t, so a longer list would overflow it.
    if (types.size() > size_t(kMaxCount)) return std::nullopt;
    return types;
}

// How the notice names an item: its name, else its id.
std::string label(const Uid& name, const Uid& uid = std::nullopt) {
    if (name && !name->empty()) return *name;
    if (uid && !uid->empty()) return *uid;
    return "(no id)";
}

void omit(Imported& out, std::string kind, std::string name, std::string reason) {
    out.omitted.push_back({std::move(kind), std::move(name), std::move(reason)});
}

// Fixtures whose patch cannot be read are told one by one.
void omitFixtures(pugi::xml_node fixtures, const char* reason, Imported& out, Budget& budget) {
    eachElement(fixtures, [&](pugi::xml_node e) {
        Uid uid = text(e, "ORBTLUID");
        // Remembering the identifier lets Reader::missing stay silent when an area, group or layer
        // refers to this fixture later.
        budget.dropped.insert(uid);
        omit(out, "fixture", label(text(e, "NAME"), uid), reason);
    });
}

Imported::Fixture readFixture(pugi::xml_node e, const std::vector<CHANNEL_TYPE>& channels) {
    Imported::Fixture f;
    f.uid = text(e, "ORBTLUID");
    f.name = text(e, "NAME");
    f.size = int16(e, "SIZE", "2", 2);
    int16_t type = int16(e, "TYPE");
    auto shape = decimalInteger(e.attribute("SHAPE") ? e.attribute("SHAPE").value() : "0", 16);
    // TYPE decides first: 1 gives shape 4 and another non-zero value gives 3. For TYPE 0 the SHAPE
    // attribute counts: non-zero gives 5, while zero, absent or unreadable gives 1.
    f.shape = type == 1 ? 4 : type != 0 ? 3 : (shape && *shape != 0) ? 5 : 1;
    f.rows = int16(e, "HEIGHT", "1", 1);
    f.columns = int16(e, "WIDTH", "1", 1);
    f.rotation = int16(e, "ROTATIONDEGREES");
    // The document counts arrangements from 0 and the model from 1, so an absent attribute becomes
    // 1.
    f.arrangement = static_cast<int16_t>(int16(e, "MATRIXARRANGEMENT") + 1);
    f.universe = int16(e, "UNIVERS", "1", 1);
    f.address = int16(e, "ADDRESS");
    f.x = real32(e, "POSX");
    f.y = real32(e, "POSY");
    f.channels = channels;
    f.type = fixtureTypeDisplayString(channels);
    return f;
}

// One library and its fixtures; false when the library names unknown channels
// or the fixtures are more than a document may make.
bool readPatch(pugi::xml_node library, pugi::xml_node fixtures, Imported& out, Budget& budget) {
    auto channels = libraryChannels(library);
    if (!channels) return false;
    std::string type = fixtureTypeDisplayString(*channels);
    bool seen = false;
    // Libraries are kept once per type string, so two patches that both read as "RGBW" add one
    // entry. The entry is added even when the patch has no fixtures.
    for (const auto& [t, known] : out.libraries) seen = seen || t == type;
    if (!seen) out.libraries.emplace_back(type, *channels);
    bool ok = true;
    eachElement(fixtures, [&](pugi::xml_node e) {
        // Both counts are taken before the fixture is stored, and after the first refusal the
        // remaining elements are passed over.
        ok = ok && budget.take(budget.fixtures, 1, Limits::fixtures, "fixtures") &&
             budget.take(budget.channels, channels->size(), Limits::fixtureChannels,
                         "fixture channels");
        if (ok) out.fixtures.push_back(readFixture(e, *channels));
    });
    return ok;
}

bool readCurrentPatches(pugi::xml_node patches, Imported& out, Budget& budget) {
    bool ok = true;
    // An entry needs both parts. Without a library its fixtures are reported as left out and
    // reading goes on; without a FIXTURES element the entry is skipped in silence.
    eachElement(patches, [&](pugi::xml_node entry) {
        pugi::xml_node library = entry.child("FYXLIBRARY"), fixtures = entry.child("FIXTURES");
        if (ok && library && fixtures)
            ok = readPatch(library, fixtures, out, budget);
        else if (ok && fixtures)
            omitFixtures(fixtures, "its patch has no fixture library", out, budget);
    });
    return ok;
}

// This layout has no wrapping entries: children alternate between a library and its fixtures. Five
// children make the pairs 0 with 1 and 2 with 3, and the fifth is reported.
bool readOlderPatch(pugi::xml_node patch, Imported& out, Budget& budget) {
    std::vector<pugi::xml_node> children;
    eachElement(patch, [&](pugi::xml_node e) { children.push_back(e); });
    // An odd last child has no partner and is left aside.
    for (size_t i = 0; i + 1 < children.size(); i += 2)
        if (!readPatch(children[i], children[i + 1], out, budget)) return false;
    if (children.size() % 2)
        omit(out, "patch entry", children.back().name(), "it has no partner to pair with");
    return true;
}

// Finds the fixtures of an identifier, in list order.
class FixtureIndex {
public:
    // The index stores positions in the vector, so the fixture list must be complete before this
    // runs and must not be reordered afterwards. Fixtures that share an identifier are all kept,
    // in list order.
    explicit FixtureIndex(const std::vector<Imported::Fixture>& fixtures) {
        for (size_t i = 0; i < fixtures.size(); ++i) {
            if (fixtures[i].uid)
                m_byUid[*fixtures[i].uid].push_back(i);
            else
                m_none.push_back(i);
        }
    }
    const std::vector<size_t>& matching(const Uid& uid) const {
        static const std::vector<size_t> empty;
        // A reference without an identifier matches the fixtures that have none themselves.
        if (!uid) return m_none;
        auto it = m_byUid.find(*uid);
        return it == m_byUid.end() ? empty : it->second;
    }
    // Layers and groups use this, so when several fixtures share an identifier they get the
    // earliest one.
    std::optional<size_t> first(const Uid& uid) const {
        const auto& all = matching(uid);
        if (all.empty()) return std::nullopt;
        return all.front();
    }

private:
    std::unordered_map<std::string, std::vector<size_t>> m_byUid;
    std::vector<size_t> m_none;
};

struct Reader {
    Imported& out;
    FixtureIndex index;
    Budget& budget;
    bool failed = false;

    // Counts what the document makes; past a limit the document is refused.
    bool take(size_t& used, size_t count, size_t limit, const char* what) {
        // The result reflects the shared flag, not just this count: after a failure found
        // elsewhere it is false even if the budget had room.
        if (!budget.take(used, count, limit, what)) failed = true;
        return !failed;
    }

    std::optional<int64_t> dayField(pugi::xml_node e, const char* name) {
        pugi::xml_attribute a = e.attribute(name);
        if (!a) return std::nullopt;
        // The stored value is one less than the document's: "1" becomes 0. Text that gives no
        // number counts as 0 and becomes -1, while "-32768" would need -32769 and refuses the
        // document.
        int64_t v = decimalInteger(a.value(), 16).value_or(0) - 1;
        if (v < std::numeric_limits<int16_t>::min()) failed = true;  // no 16-bit value for it
        return v;
    }
    std::optional<int64_t> wideField(pugi::xml_node e, const char* name) {
        pugi::xml_attribute a = e.attribute(name);
        if (!a) return std::nullopt;
        auto v = decimalInteger(a.value(), 64);
        if (!v) failed = true;  // present but not a number: nothing to keep
        return v;
    }

    Imported::Trigger trigger(pugi::xml_node e) {
        Imported::Trigger t;
        t.uid = text(e, "ORBTLUID");
        t.timeType = int16(e, "ORBTLTYPE");
        t.time = integer(e, "ORBTLTIME", 64);
        t.dayType = int16(e, "ORBTLDATETYPE");
        t.dayParam1 = dayField(e, "ORBTLDATEPARAM1");
        t.dayParam2 = dayField(e, "ORBTLDATEPARAM2");
        t.startDay = dayField(e, "ORBTLSTARTDAY");
        t.startMonth = dayField(e, "ORBTLSTARTMONTH");
        t.endDay = dayField(e, "ORBTLENDDAY");
        t.endMonth = dayField(e, "ORBTLENDMONTH");
        t.repeatingInterval = wideField(e, "ORBTLREPEATINGINTERVAL");
        t.repeatingStop = wideField(e, "ORBTLREPEATINGSTOP");
        // Interval and stop are kept as a pair: if the document gives one, the other becomes 0,
        // and if it gives neither, both stay unset.
        if (t.repeatingInterval && !t.repeatingStop) t.repeatingStop = 0;
        if (t.repeatingStop && !t.repeatingInterval) t.repeatingInterval = 0;
        return t;
    }

    // A reference to a fixture the document does not hold; one left out with its patch was told.
    void missing(const char* kind, const Uid& uid, const std::string& where) {
        if (!budget.dropped.count(uid))
            omit(out, kind, label(uid), "no such fixture (" + where + ")");
    }

    // Lays the listed fixtures' cells end to end. A 2 by 3 fixture followed by a 1 by 4 one gives
    // the first cells 0 to 5 and the second cells 6 to 9.
    void beams(pugi::xml_node list, Imported::Layer& layer, std::set<Uid>& inLayer,
               const std::string& where) {
        int64_t next = 0;
        eachElement(list, [&](pugi::xml_node beam) {
            Uid uid = text(beam, "ORBTLUID");
            // A fixture already in this layer is skipped, so its cells are not counted or numbered
            // twice.
            if (failed || inLayer.count(uid)) return;
            auto f = index.first(uid);
            if (!f) return missing("layer fixture", uid, where);
            const auto& fixture = out.fixtures[*f];
            int64_t cells = int64_t(fixture.rows) * fixture.columns;
            // Rows and columns are tested separately because two negative values would multiply to
            // a positive count. The sum may reach 32768, since the last cell number is one less,
            // 32767.
            if (fixture.rows < 0 || fixture.columns < 0 || next + cells > kMaxCount + 1) {
                failed = true;  // cell numbers are 16-bit
                return;
            }
            if (!take(budget.cells, size_t(cells), Limits::fixtureCells, "fixture cells")) return;
            layer.cells.push_back({*f, int16_t(next), int32_t(cells)});
            next += cells;
            inLayer.insert(uid);
        });
    }

    void layers(pugi::xml_node list, Imported::Scene& scene) {
        const std::string where = "scene " + label(scene.name, scene.uid);
        int64_t count = int64_t(elementCount(list));
        // Checked before reading starts, because the count becomes the first layer's position and
        // must fit 16 bits.
        if (count > kMaxCount) {
            failed = true;
            return;
        }
        // Positions run downwards in document order: three layers get 3, 2 and 1. A layer element
        // without an effect does not use up a number.
        int64_t priority = count;
        eachElement(list, [&](pugi::xml_node e) {
            if (failed || !take(budget.layers, 1, Limits::layers, "layers")) return;
            Imported::Layer layer;
            std::set<Uid> inLayer;
            eachElement(e, [&](pugi::xml_node part) {
                std::string_view name = part.name();
                if (name == "ORBTLBEAMS") {
                    beams(part, layer, inLayer, where);
                } else if (name == "ORBTLEFFECT") {
                    auto effect = readEffect(part, false);
                    if (!effect) {
                        failed = true;
                        return;
                    }
                    if (!take(budget.colors, effect->colors.size(), Limits::colorSteps,
                              "colour steps"))
                        return;
                    // readEffect returns a fresh layer without cells. The cells gathered so far
                    // move into it before it replaces the old one; otherwise beams that stand
                    // ahead of the effect would be lost.
                    effect->cells = std::move(layer.cells);
                    layer = std::move(*effect);
                    layer.position = int16_t(priority--);
                }
            });
            scene.layers.push_back(std::move(layer));
        });
    }

    Imported::Scene scene(pugi::xml_node e) {
        Imported::Scene s;
        s.loop = int16(e, "ORBTLLOOP");
        s.name = text(e, "ORBTLNAME");
        s.port = static_cast<int32_t>(integer(e, "ORBTLPORT", 32));
        // Just the exact text "true" switches this on; an absent attribute reads as empty text and
        // gives false.
        s.writeToStandAlone =
            std::string_view(e.attribute("ORBTLWRITETOSTANDALONE").value()) == "true";
        s.uid = text(e, "ORBTLUID");
        // A child that is not a trigger list is read as a list of layers, whatever its name.
        eachElement(e, [&](pugi::xml_node child) {
            if (std::string_view(child.name()) == "ORBTLCALTRIGGERS")
                eachElement(child, [&](pugi::xml_node t) {
                    if (take(budget.triggers, 1, Limits::triggers, "calendar triggers"))
                        s.triggers.push_back(trigger(t));
                });
            else
                layers(child, s);
        });
        return s;
    }

    void scenes(pugi::xml_node list, Imported::Area& area) {
        // Jump targets count from the start of their own scene list, so the number of scenes
        // already in the area is the offset. With 2 scenes there before, a target of "1" becomes
        // index 3.
        size_t first = area.scenes.size();
        std::vector<pugi::xml_node> elements;
        eachElement(list, [&](pugi::xml_node e) {
            if (!take(budget.scenes, 1, Limits::scenes, "scenes")) return;
            elements.push_back(e);
            area.scenes.push_back(scene(e));
        });
        size_t count = elements.size();
        // Jumps are resolved in a second pass, because a scene may point to one further down the
        // list. A negative target leaves the scene without a jump and is not reported.
        for (size_t i = 0; i < count; ++i) {
            auto n = decimalInteger(elements[i].attribute("ORBTLJUMPTO").value(), 64);
            if (n && *n >= 0 && size_t(*n) < count)
                area.scenes[first + i].jumpTo = first + size_t(*n);
            else if (n && *n >= 0)
                omit(out, "scene jump",
                     label(area.scenes[first + i].name, area.scenes[first + i].uid),
                     "it names a scene the area does not hold");
        }
    }

    void groups(pugi::xml_node list, Imported::Area& area) {
        eachElement(list, [&](pugi::xml_node e) {
            if (!take(budget.groups, 1, Limits::groups, "groups")) return;
            Imported::Group g;
            g.name = text(e, "ORBTLNAME");
            const std::string where = "group " + label(g.name);
            eachElement(e, [&](pugi::xml_node member) {
                if (!member.attribute("ORBTLUID"))
                    return omit(out, "group member", where, "it names no fixture");
                auto f = index.first(text(member, "ORBTLUID"));
                if (!f) return missing("group member", text(member, "ORBTLUID"), where);
                // A fixture named twice in a group becomes two members, each counted and with its
                // own place.
                if (take(budget.members, 1, Limits::groupMembers, "group members"))
                    g.members.push_back(*f);
            });
            // buildProject numbers the places from 1 in an int16_t, so a larger group could not be
            // stored.
            if (g.members.size() > size_t(kMaxCount)) failed = true;
            area.groups.push_back(std::move(g));
        });
    }

    // Assigns one fixture for each reference. A later zone takes the first match even if it
    // already has an area; the first zone passes over taken ones, so with two fixtures of the same
    // identifier it can still get the second.
    void zoneFixtures(pugi::xml_node list, size_t zone, bool firstOfMany) {
        const auto& area = out.areas[zone];
        const std::string where = "area " + label(area.name, area.uid);
        eachElement(list, [&](pugi::xml_node e) {
            const auto& matching = index.matching(text(e, "ORBTLUID"));
            if (matching.empty()) missing("area fixture", text(e, "ORBTLUID"), where);
            for (size_t f : matching) {
                // The first zone keeps only what no other zone took.
                if (firstOfMany && out.fixtureArea[f]) continue;
                out.fixtureArea[f] = zone;
                break;
            }
        });
    }

    void areas(pugi::xml_node list) {
        std::vector<pugi::xml_node> zones;
        eachElement(list, [&](pugi::xml_node zone) {
            if (!take(budget.areas, 1, Limits::areas, "areas")) return;
            zones.push_back(zone);
            Imported::Area area;
            area.name = text(zone, "ORBTLNAME");
            area.uid = text(zone, "ORBTLUID");
            // The areas are all created before their contents are read, because the loop below
            // holds references into this vector, which growth would invalidate.
            out.areas.push_back(std::move(area));
        });
        out.fixtureArea.assign(out.fixtures.size(), std::nullopt);
        // Zones run from last to first, and an assignment by a lower zone replaces a higher one's.
        // A fixture named by zones 0, 1 and 2 goes to 2, then to 1, and zone 0 leaves it there.
        for (size_t z = zones.size(); z-- > 0;) {
            auto& area = out.areas[z];
            area.color = int64_t(z);
            eachElement(zones[z], [&](pugi::xml_node child) {
                std::string_view name = child.name();
                if (name == "FIXTURES")
                    zoneFixtures(child, z, z == 0 && zones.size() >= 2);
                else if (name == "ORBTLSCENES")
                    scenes(child, area);
                else if (name == "ORBTLGROUPS")
                    groups(child, area);
            });
        }
        // Built all the same, but no area shows it.
        for (size_t f = 0; f < out.fixtures.size(); ++f)
            if (!out.fixtureArea[f])
                omit(out, "fixture", label(out.fixtures[f].name, out.fixtures[f].uid),
                     "it is in no area");
    }
};

std::optional<Imported> withAreas(Imported out, pugi::xml_node zones, Budget& budget) {
    // The patch must be read by now: the index is a snapshot of the fixtures, and the reader keeps
    // a reference to out and fills it in place.
    Reader reader{out, FixtureIndex(out.fixtures), budget};
    reader.areas(zones);
    if (reader.failed) return std::nullopt;
    return out;
}

// Tries PATCHES with ORBTLZONES first, then PATCH with ORBTLAREAS. Once patches and zones of the
// first layout are there, the outcome of withAreas is final, even when it refuses.
std::optional<Imported> readEitherForm(pugi::xml_node root, Budget& budget) {
    if (pugi::xml_node patches = root.child("PATCHES")) {
        Imported out;
        pugi::xml_node zones = root.child("ORBTLZONES");
        if (readCurrentPatches(patches, out, budget) && zones)
            return withAreas(std::move(out), zones, budget);
        // A document too large in one form is not read again in the other.
        if (!budget.why.empty()) return std::nullopt;
        // A fresh budget keeps the counts and dropped identifiers of the abandoned attempt out of
        // the second one.
        budget = Budget{};
    }
    pugi::xml_node patch = root.child("PATCH"), zones = root.child("ORBTLAREAS");
    Imported out;
    if (!patch || !readOlderPatch(patch, out, budget) || !zones) return std::nullopt;
    return withAreas(std::move(out), zones, budget);
}

}  // namespace

// No attribute value of the document is longer than its limit: one would otherwise
// become a stored name of any size.
struct AttributeCheck : pugi::xml_tree_walker {
    bool within = true;
    bool check(pugi::xml_node node) {
        for (pugi::xml_attribute a : node.attributes())
            if (std::strlen(a.value()) > Limits::attributeBytes) within = false;
        return within;
    }
    // Returning false ends the walk at the first element with an attribute that is too long.
    bool for_each(pugi::xml_node& node) override { return check(node); }
};

std::string projectTooLarge(const std::string& over) { return "The project is too large: " + over; }

std::string omissionNotice(const std::vector<ImportedProject::Omission>& omitted) {
    if (omitted.empty()) return {};
    // A document broken throughout would otherwise give a notice no window can show.
    constexpr size_t kShown = 20;
    std::string text = "Imported without: ";
    for (size_t i = 0; i < omitted.size() && i < kShown; ++i) {
        const auto& o = omitted[i];
        text += (i ? "; " : "") + o.kind + " " + o.name + ": " + o.reason;
    }
    // With 25 omissions the first 20 are spelled out and the text ends in "; and 5 more".
    if (omitted.size() > kShown)
        text += "; and " + std::to_string(omitted.size() - kShown) + " more";
    return text;
}

std::optional<ImportedProject> readProjectDocument(pugi::xml_node root, std::string* why) {
    Budget budget;
    AttributeCheck attributes;
    // The traversal visits the descendants but not the node it starts from, so the root's own
    // attributes are checked separately.
    if (!attributes.check(root) || !root.traverse(attributes) || !attributes.within) {
        if (why)
            *why = projectTooLarge("more than " + std::to_string(Limits::attributeBytes) +
                                   " bytes in one attribute");
        return std::nullopt;
    }
    auto imported = readEitherForm(root, budget);
    // Written on success as well, as empty text. A null result with an empty why means the
    // document was refused for its structure or values, not for its size.
    if (why) *why = budget.why;
    return imported;
}

// With required set, six attributes must be present, though their values may still fall back to 0.
// Scene layers pass false and accept an effect without them.
std::optional<ImportedProject::Layer> readEffect(pugi::xml_node e, bool required) {
    if (required) {
        for (const char* name : {"ORBTLTYPE", "ORBTLDURATION", "ORBTLSTARTTIME", "ORBTLFADEIN",
                                 "ORBTLFADEOUT", "ORBTLSPEED"})
            if (!e.attribute(name)) return std::nullopt;
    }
    Imported::Layer layer;
    layer.name = text(e, "ORBTLNAME");
    layer.type = int16(e, "ORBTLTYPE");
    layer.duration = real32(e, "ORBTLDURATION");
    // Integer division drops the last digit and cuts towards zero: 1239 becomes 123. The two fades
    // are scaled alike.
    layer.startTime = integer(e, "ORBTLSTARTTIME", 64) / 10;
    layer.fadeIn = integer(e, "ORBTLFADEIN", 64) / 10;
    layer.fadeOut = integer(e, "ORBTLFADEOUT", 64) / 10;
    layer.speed = int16(e, "ORBTLSPEED");
    // The end from the text itself: its single-precision copy may have lost a hundredth.
    const double length = layer.duration == 0 || !std::isfinite(layer.duration)
                              ? double(layer.duration)
                              : real64(e, "ORBTLDURATION");
    // For "16777219" the double divides and truncates to 1677721, while single precision would
    // hold 16777220 and give 1677722. A zero or non-finite single-precision duration is taken as
    // it is, so the end agrees with the stored duration.
    double tenth = std::trunc(length / 10);
    // The bound lies just under the largest 64-bit integer, because converting a larger double
    // would be undefined. Infinity and NaN are refused here too.
    if (!std::isfinite(tenth) || std::fabs(tenth) >= 9.2e18) return std::nullopt;
    // Start and length may each fit while their sum does not; such an effect is refused rather
    // than wrapped round.
    if (__builtin_add_overflow(layer.startTime, int64_t(tenth), &layer.endTime))
        return std::nullopt;

    const auto& table = projectEffectParameters();
    // Parameters are read from the first element child alone, whatever its name.
    eachElement(firstElement(e), [&](pugi::xml_node p) {
        // A parameter of type "4" holds colour steps instead of a value. Its steps get the
        // positions 0, 1, 2 in document order, and it returns before the name lookup.
        if (std::string_view(p.attribute("ORBTLTYPE").value()) == "4") {
            double position = 0;
            eachElement(p, [&](pugi::xml_node d) {
                layer.colors.push_back(
                    {real64(d, "ORBTLRED"), real64(d, "ORBTLGREEN"), real64(d, "ORBTLBLUE"),
                     real64(d, "ORBTLWHITE"), real64(d, "ORBTLCOLDWHITE"),
                     real64(d, "ORBTLWARMWHITE"), real64(d, "ORBTLCOLOURTEMPERATURE"),
                     real64(d, "ORBTLAMBER"), real64(d, "ORBTLDIMMER"), position++});
            });
            return;
        }
        // Names missing from the table are ignored. The pointer difference is the position in the
        // table, from which applyLayer fetches the setter; a table entry the effect kind does not
        // use is kept as well.
        if (const auto* parameter = projectEffectParameter(p.attribute("ORBTLNAME").value()))
            layer.parameters.emplace_back(size_t(parameter - table.data()), int16(p, "ORBTLVALUE"));
    });
    return layer;
}

// Copies an imported effect onto a layer object. It leaves the cells aside, which the caller must
// link to fixtures itself, and needs makeColorMix to return a usable object, since the result is
// dereferenced at once.
void applyLayer(const ImportedProject::Layer& v, TessaroLayer& layer,
                const std::function<TessaroColorMix*()>& makeColorMix) {
    layer.setName(v.name);
    layer.setType(v.type);
    layer.setDuration(v.duration);
    layer.setStartTime(v.startTime);
    layer.setEndTime(v.endTime);
    layer.setFadeIn(v.fadeIn);
    layer.setFadeOut(v.fadeOut);
    layer.setSpeedPercent(v.speed);
    layer.setPosition(v.position);
    const auto& table = projectEffectParameters();
    // Setters run in document order, so when a parameter appears twice the later value stays.
    for (const auto& [at, value] : v.parameters) (layer.*table[at].set)(value);
    for (const auto& c : v.colors) {
        TessaroColorMix* mix = makeColorMix();
        mix->setRed(c.red);
        mix->setGreen(c.green);
        mix->setBlue(c.blue);
        mix->setWhite(c.white);
        mix->setColdWhite(c.coldWhite);
        mix->setWarmWhite(c.warmWhite);
        mix->setColorTemperature(c.colorTemperature);
        mix->setAmber(c.amber);
        mix->setDimmer(c.dimmer);
        mix->setIndex(0);
        mix->setPosition(c.position);
        layer.addColorMixesObject(mix);
    }
}

namespace {

// The channel maker of each channel type, in case order; RGB and MC get red.
Channel* makeChannel(ObjectContext& context, CHANNEL_TYPE type, int16_t number) {
    using Maker = Channel* (*)(ObjectContext&, int16_t);
    // The type's value indexes this array directly, so its order and length must follow
    // CHANNEL_TYPE, as the letter code table's do.
    static constexpr Maker makers[] = {&RedChannel::make,       &GreenChannel::make,
                                       &BlueChannel::make,      &DimmerChannel::make,
                                       &OtherChannel::make,     &ColdWhiteChannel::make,
                                       &WarmWhiteChannel::make, &WhiteChannel::make,
                                       &AmberChannel::make,     &ColorTemperatureChannel::make,
                                       &RedChannel::make,       &RedChannel::make};
    return makers[static_cast<size_t>(type)](context, number);
}

}  // namespace

// Expects a result of readProjectDocument: indices are used without range checks, and fixtureArea
// must have one entry per fixture. Fixtures and areas are created first, because groups, scenes
// and layers link to them by position.
TessaroProject* buildProject(const ImportedProject& imp, ProjectManager& manager,
                             const std::string& name, double date,
                             const std::optional<std::string>& uid) {
    ObjectContext& context = manager.context();
    auto* project = context.insert<TessaroProject>();
    project->setName(name);
    project->setDate(date);
    project->setOrbuid(uid);

    std::vector<TessaroFixture*> fixtures;
    fixtures.reserve(imp.fixtures.size());
    for (const auto& v : imp.fixtures) {
        auto* f = context.insert<TessaroFixture>();
        f->setOrbuid(v.uid);
        f->setName(v.name);
        f->setType(v.type);
        f->setPatching(true);
        f->setSize(v.size);
        f->setShape(v.shape);
        f->setRows(v.rows);
        f->setColumns(v.columns);
        f->setRotationDegrees(v.rotation);
        f->setArrangement(v.arrangement);
        f->setUniverse(v.universe);
        f->setAddress(v.address);
        f->setXPosition(v.x);
        f->setYPosition(v.y);
        // Channel numbers start at 1, so an "RGBW" fixture gets 1 to 4 in the order of its type
        // string.
        int16_t number = 0;
        for (CHANNEL_TYPE type : v.channels)
            f->addChannelObject(makeChannel(context, type, ++number));
        fixtures.push_back(f);
    }

    std::vector<TessaroArea*> areas;
    for (const auto& v : imp.areas) {
        auto* area = context.insert<TessaroArea>();
        project->addAreasObject(area);
        area->setName(v.name);
        area->setOrbuid(v.uid);
        area->setDateCreated(manager.now());
        areas.push_back(area);
    }
    // A fixture without an area is still created, but no area gets it.
    for (size_t f = 0; f < fixtures.size(); ++f)
        if (imp.fixtureArea[f]) areas[*imp.fixtureArea[f]]->addFixturesObject(fixtures[f]);

    // Zones are placed last to first; what each holds keeps document order.
    for (size_t z = imp.areas.size(); z-- > 0;) {
        const auto& v = imp.areas[z];
        auto* area = areas[z];
        area->setColor(v.color);
        for (const auto& g : v.groups) {
            auto* group = context.insert<TessaroGroup>();
            group->setName(g.name);
            group->setDateCreated(manager.now());
            area->addAreaGroupsObject(group);
            // Places within a group count from 1, in the order the members were read.
            int16_t place = 0;
            for (size_t member : g.members) {
                auto* position = context.insert<TessaroGroupPosition>();
                position->setFixture(fixtures[member]);
                position->setGroup(group);
                position->setPosition(++place);
            }
        }
        std::vector<TessaroScene*> scenes;
        for (const auto& s : v.scenes) {
            auto* scene = context.insert<TessaroScene>();
            scene->setDateCreated(manager.now());
            scene->setLoop(s.loop);
            scene->setName(s.name);
            scene->setPort(s.port);
            scene->setWriteToStandAlone(s.writeToStandAlone);
            scene->setOrbuid(s.uid);
            area->addScenesObject(scene);
            for (const auto& t : s.triggers) {
                auto* trigger = context.insert<TessaroCalendarTrigger>();
                trigger->setOrbuid(t.uid);
                trigger->setTriggerTimeType(t.timeType);
                trigger->setTriggerTime(t.time);
                trigger->setDayType(t.dayType);
                trigger->setDayParam1(t.dayParam1);
                trigger->setDayParam2(t.dayParam2);
                trigger->setStartDayOfMonth(t.startDay);
                trigger->setStartMonth(t.startMonth);
                trigger->setEndDayOfMonth(t.endDay);
                trigger->setEndMonth(t.endMonth);
                trigger->setRepeatingTimeInterval(t.repeatingInterval);
                trigger->setRepeatingStopTime(t.repeatingStop);
                scene->addCalendarTriggersObject(trigger);
            }
            for (const auto& l : s.layers) {
                auto* layer = context.insert<TessaroLayer>();
                // A layer is linked twice, to its area and to its scene.
                area->addLayersObject(layer);
                scene->addLayersObject(layer);
                applyLayer(l, *layer, [&] { return context.insert<TessaroColorMix>(); });
                layer->setDateCreated(manager.now());
                for (const auto& cells : l.cells) {
                    auto* fixture = fixtures[cells.fixture];
                    // One position object is made per cell and linked to both fixture and layer. A
                    // first cell of 6 with a count of 4 gives the numbers 6 to 9; the check in
                    // Reader::beams keeps them within 16 bits.
                    for (int32_t k = 0; k < cells.count; ++k) {
                        auto* position = context.insert<TessaroFixturePosition>();
                        position->setFixturePosition(int16_t(cells.first + k));
                        fixture->addFixturePositionObject(position);
                        layer->addFixturePositionsObject(position);
                    }
                    // The fixture is linked to the layer once, outside the cell loop, so one with
                    // zero rows or columns is still part of the layer.
                    layer->addFixtureObject(fixture);
                }
            }
            scenes.push_back(scene);
        }
        // Jumps are linked after the area's scenes all exist, since a target may come later in the
        // list. The indices count within this area.
        for (size_t i = 0; i < v.scenes.size(); ++i)
            if (v.scenes[i].jumpTo) scenes[i]->setJumpToScene(scenes[*v.scenes[i].jumpTo]);
    }
    return project;
}

}  // namespace Plendra
