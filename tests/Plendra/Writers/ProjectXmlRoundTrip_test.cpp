/*
 * Checks that a project keeps its content when it is written as an XML document, read back, or
 * copied by the manager. Documents are compared through a canonical string, while live projects
 * are compared in two ways: by object address, to show that a copy shares nothing, and by a text
 * picture of names and values, which can also be taken from a reopened store. Most tests build a
 * sample project, put it in the manager's project list and then act on it by index. The last two
 * test how long layer times come back and which document versions are read or reported as newer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ProjectSamples.h"
#include "ReaderTestSupport.h"
#include "Writers/ProjectImport.h"
#include "Writers/ProjectXMLDocuments.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/XMLGenerator.h"

using namespace Plendra;
using namespace WritersTest;

namespace {

// The document with attribute order, unordered lists and the layers' fresh
// identifiers taken out.
std::string canonical(pugi::xml_node node) {
    std::string name = node.name();
    std::vector<std::string> attributes;
    for (pugi::xml_attribute a : node.attributes()) {
        // Only this attribute of this element is dropped, so an ORBTLUID on another element still
        // has to match.
        if (name == "ORBTLTIMELINE" && std::string_view(a.name()) == "ORBTLUID") continue;
        attributes.push_back(std::string(a.name()) + "=" + a.value());
    }
    // Attributes become "name=value" strings first, so two elements with the same pairs in another
    // order give the same text.
    std::sort(attributes.begin(), attributes.end());
    std::vector<std::string> children;
    for (pugi::xml_node c : node.children()) children.push_back(canonical(c));
    // The children are already canonical strings here, so sorting them orders them by their whole
    // content. Under other elements the document order stays, and a change in it makes the
    // comparison fail.
    if (name == "PATCHES" || name == "FIXTURES" || name == "ORBTLGROUP")
        std::sort(children.begin(), children.end());
    std::string out = "<" + name;
    for (const auto& a : attributes) out += " " + a;
    out += ">";
    for (const auto& c : children) out += c;
    return out + "</" + name + ">";
}

class ProjectXmlRoundTrip : public ReaderTest {};

TEST_F(ProjectXmlRoundTrip, WriteReadWriteGivesTheSameDocument) {
    // The same count is waited for at the end of the test, so the two numbers change together.
    expectedLoads = 3;  // RGB, RGBW, RGBCt
    ProjectBuilder build{pm};
    auto* original = build.roundTripProject();
    std::string first = ProjectXMLGenerator::generateProjectText(*original, pm);
    auto* copy = import(first);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(pm.saveContext());
    std::string second = ProjectXMLGenerator::generateProjectText(*copy, pm);
    auto a = Tarnwick::XMLParserExecutor::parse(first),
         b = Tarnwick::XMLParserExecutor::parse(second);
    // Both parses are checked before either result is dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(canonical(a->document_element()), canonical(b->document_element()));
    // The app's own document leaves nothing out, so its import tells nothing.
    auto read = readProjectDocument(a->document_element());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->omitted.empty()) << omissionNotice(read->omitted);
    // Guards the comparison above: if the identifiers were carried over, the two texts could be
    // equal and the copy's layers would not be new ones.
    EXPECT_NE(first, second);  // the layers' identifiers are new
    EXPECT_EQ(copy->name(), "Imported");
    EXPECT_EQ(copy->date(), 1234.5);
    EXPECT_EQ(copy->orbuid(), "PUID");
    EXPECT_TRUE(waitForLoads(3));
}

TEST_F(ProjectXmlRoundTrip, DuplicationThroughTheManager) {
    expectedLoads = 3;
    ProjectXMLDocuments documents{pm, files};
    ProjectBuilder build{pm};
    auto* original = build.roundTripProject();
    ASSERT_TRUE(pm.saveContext());
    pm.tessaroProjects.push_back(original);
    // The argument is an index, and the original is the only entry pushed here. The copy is
    // expected to be appended, hence entry 1 below.
    pm.copyProject(0);
    ASSERT_EQ(pm.tessaroProjects.size(), 2u);
    auto* copy = pm.tessaroProjects[1];
    EXPECT_EQ(copy->name(), "Round.1");
    // Unlike the import in the test above, which ends up with an identifier, a copy made through
    // the manager has none.
    EXPECT_EQ(copy->orbuid(), std::nullopt);
    // The copy must already be saved when copyProject returns, since the test makes no save of its
    // own after it.
    EXPECT_FALSE(pm.context().hasChanges());
    // Takes a pointer to a member function, so one lambda can total fixtures, scenes, layers or
    // groups over all areas of a project.
    auto count = [](TessaroProject* p, auto member) {
        size_t n = 0;
        for (auto* area : p->areas()) n += (area->*member)().size();
        return n;
    };
    EXPECT_EQ(copy->areas().size(), 3u);
    EXPECT_EQ(count(copy, &TessaroArea::fixtures), 4u);
    EXPECT_EQ(count(copy, &TessaroArea::scenes), 3u);
    EXPECT_EQ(count(copy, &TessaroArea::layers), 4u);
    EXPECT_EQ(count(copy, &TessaroArea::areaGroups), 2u);
    auto a = ProjectXMLGenerator::generateProjectXML(*original, pm);
    auto b = ProjectXMLGenerator::generateProjectXML(*copy, pm);
    EXPECT_EQ(canonical(a.node), canonical(b.node));
    EXPECT_TRUE(waitForLoads(3));
    // A document the reader refuses says why, for the list to tell.
    std::string why;
    // The same string receives the reason of each refusal in turn. Every call must overwrite it,
    // or the next comparison would still see the earlier text.
    EXPECT_FALSE(documents.createProjectFromXML("<broken", "B", 1, &why));
    EXPECT_EQ(why, "its document cannot be read back");
    // One byte over the limit, the shortest name that has to be refused.
    const std::string name(ProjectDocumentLimits::attributeBytes + 1, 'n');
    EXPECT_FALSE(documents.createProjectFromXML(
        "<TOVFILE VERSION=\"2\"><PATCHES/><ORBTLZONES NAME=\"" + name + "\"/></TOVFILE>", "B", 1,
        &why));
    EXPECT_EQ(why, projectTooLarge("more than 131072 bytes in one attribute"));
    std::string many;
    // The loop includes the limit itself, so it makes one fixture too many: with a limit of 4096
    // it runs from f0 to f4096, which is 4097 fixtures.
    for (size_t i = 0; i <= ProjectDocumentLimits::fixtures; ++i)
        many += fixture(std::string("f").append(std::to_string(i)));
    EXPECT_FALSE(documents.createProjectFromXML(document(patch(rgbLibrary(), many), zone("")), "B",
                                                1, &why));
    EXPECT_EQ(why, projectTooLarge("more than 4096 fixtures"));
}

// Every object a project holds, each with what it points at: a copy must hold none of the
// original's, and point only at its own.
struct Parts {
    // Objects are identified by address, so the sets of two projects can be compared only while
    // both projects are still alive.
    std::set<const StoreObject*> all;
    std::vector<std::pair<const StoreObject*, const StoreObject*>> links;
    void add(const StoreObject* o) { all.insert(o); }
    void link(const StoreObject* from, const StoreObject* to) { links.emplace_back(from, to); }
};
// Objects the project holds go through add, and references between them through link. A link may
// be recorded before its target is added, because targets are looked up only once the whole
// project has been walked.
Parts partsOf(TessaroProject* p) {
    Parts parts;
    for (auto* a : p->areas()) {
        parts.add(a);
        for (auto* f : a->fixtures()) {
            parts.add(f);
            for (auto* c : f->channel()) parts.add(c);
        }
        for (auto* g : a->areaGroups()) {
            parts.add(g);
            for (auto* gp : g->groupPositions()) {
                parts.add(gp);
                // Linked without a null check, so a group position that lost its fixture is caught
                // later by the assertion on the link's target.
                parts.link(gp, gp->fixture());
            }
        }
        for (auto* s : a->scenes()) {
            parts.add(s);
            // A scene need not jump anywhere, so a null here is no fault and is left out of the
            // links.
            if (s->jumpToScene()) parts.link(s, s->jumpToScene());
            for (auto* t : s->calendarTriggers()) parts.add(t);
            // Only linked, not added: the layers are added from the area's own list below. A scene
            // pointing at a layer outside its project's areas therefore shows up as a foreign
            // link.
            for (auto* l : s->layers()) parts.link(s, l);
        }
        for (auto* l : a->layers()) {
            parts.add(l);
            for (auto* f : l->fixture()) parts.link(l, f);
            for (auto* fp : l->fixturePositions()) {
                parts.add(fp);
                parts.link(fp, fp->fixture());
            }
            for (auto* m : l->colorMixes()) parts.add(m);
        }
    }
    return parts;
}

// A structural picture of a project by names and values, which survives a reopen.
std::string pictureOf(TessaroProject* p) {
    std::vector<std::string> areas;
    // A null object gives "null" and an object without a name gives "-", so a lost link does not
    // look like a link to an unnamed object.
    auto name = [](const auto* o) { return o ? o->name().value_or("-") : std::string("null"); };
    for (auto* a : p->areas()) {
        std::vector<std::string> lines;
        for (auto* f : a->fixtures())
            lines.push_back("F " + name(f) + " " + f->type().value_or("") + " " +
                            std::to_string(f->address()));
        for (auto* g : a->areaGroups()) {
            std::vector<std::string> members;
            for (auto* gp : g->groupPositions())
                members.push_back(std::to_string(gp->position()) + name(gp->fixture()));
            // Sorted so that the order in which the store returns the members does not count; the
            // position written in front of each name still does.
            std::sort(members.begin(), members.end());
            std::string line = "G " + name(g);
            for (const auto& m : members) line += " " + m;
            lines.push_back(line);
        }
        for (auto* s : a->scenes()) {
            std::string line = "S " + name(s) + " jump " + name(s->jumpToScene()) + " triggers";
            for (auto* t : s->calendarTriggers())
                line.append(" ").append(std::to_string(t->triggerTime()));
            std::vector<std::string> layers;
            // Layers are reached through their scenes, so the picture also shows which scene each
            // layer belongs to.
            for (auto* l : s->layers()) {
                std::vector<std::string> cells;
                for (auto* fp : l->fixturePositions())
                    cells.push_back(std::to_string(fp->fixturePosition()) + name(fp->fixture()));
                std::sort(cells.begin(), cells.end());
                std::vector<std::string> mixes;
                for (auto* m : l->colorMixes())
                    mixes.push_back(std::to_string(m->position()) + ":" + std::to_string(m->red()));
                std::sort(mixes.begin(), mixes.end());
                // A layer at position 1 of type 2 with three fixtures and one cell, at position 0
                // for fixture "a", reads "L1 t2 f3 0a". Its fixtures appear only as a count; names
                // come from the cells.
                std::string layer = std::string("L")
                                        .append(std::to_string(l->position()))
                                        .append(" t")
                                        .append(std::to_string(l->type()))
                                        .append(" f")
                                        .append(std::to_string(l->fixture().size()));
                for (const auto& c : cells) layer += " " + c;
                for (const auto& m : mixes) layer += " " + m;
                layers.push_back(layer);
            }
            std::sort(layers.begin(), layers.end());
            for (const auto& l : layers) line += " [" + l + "]";
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        std::string area = "A " + name(a) + "\n";
        for (const auto& l : lines) area += "  " + l + "\n";
        areas.push_back(area);
    }
    // Each entry is the full text of one area, so areas are ordered by name first and then by
    // content.
    std::sort(areas.begin(), areas.end());
    std::string out;
    for (const auto& a : areas) out += a;
    return out;
}

TEST_F(ProjectXmlRoundTrip, ACopyOwnsEveryPartAndOutlivesItsOriginal) {
    expectedLoads = 3;
    ProjectXMLDocuments documents{pm, files};
    ProjectBuilder build{pm};
    auto* original = build.roundTripProject();
    original->setDate(10);
    ASSERT_TRUE(pm.saveContext());
    pm.tessaroProjects.push_back(original);
    // An edit not yet saved is in the copy too.
    auto* edited = areasOf(original)[0]->fixtures()[0];
    edited->setName(std::string("renamed"));
    // Taken after the rename and before the copy. It is the yardstick for the copy, the untouched
    // original and the reopened store.
    const std::string before = pictureOf(original);
    ASSERT_TRUE(pm.copyProject(0));
    ASSERT_EQ(pm.tessaroProjects.size(), 2u);
    auto* copy = pm.tessaroProjects[1];
    EXPECT_EQ(pictureOf(copy), before);

    // Both walks must happen before the original is deleted further down, as the addresses are
    // compared here.
    const Parts mine = partsOf(copy), theirs = partsOf(original);
    for (const auto* o : mine.all) EXPECT_FALSE(theirs.all.count(o)) << "shared part";
    for (const auto& [from, to] : mine.links) {
        ASSERT_TRUE(to);
        EXPECT_TRUE(mine.all.count(to)) << "the copy points at a part not its own";
    }

    // Editing the copy leaves the original as it was, and deleting the original leaves the
    // copy whole, also in the file.
    areasOf(copy)[0]->fixtures()[0]->setAddress(300);
    // The new address is now in the copy only; if the two shared the fixture, this picture would
    // change.
    EXPECT_EQ(pictureOf(original), before);
    // Puts the copy back in line with the earlier picture. It reads the address from the original,
    // so it has to come before the deletion.
    areasOf(copy)[0]->fixtures()[0]->setAddress(areasOf(original)[0]->fixtures()[0]->address());
    auto order = pm.projectsInOrder();
    // The index for deleteProject is looked up in projectsInOrder, not in tessaroProjects, whose
    // order may differ.
    const auto at = std::find(order.begin(), order.end(), original) - order.begin();
    pm.deleteProject(size_t(at));
    ASSERT_EQ(pm.tessaroProjects, std::vector<TessaroProject*>{copy});
    EXPECT_EQ(pictureOf(copy), before);
    // A second store opened on the same file shows what was really written, not what the manager
    // holds in memory. No save is called here after the deletion, so finding one project means
    // deleteProject saved it.
    auto reopened = StoreTest::openStore(dir.file("Tessaro.sqlite"));
    ASSERT_TRUE(reopened);
    auto projects = reopened->fetchAll<TessaroProject>();
    ASSERT_TRUE(projects);
    ASSERT_EQ(projects->size(), 1u);
    EXPECT_EQ(projects->front()->name(), "Round.1");
    EXPECT_EQ(pictureOf(projects->front()), before);
    EXPECT_TRUE(waitForLoads(3));
}

// The document has no patch flag, and its reader colours each area by its place: a copy
// made here still keeps the fixtures the designer left unpatched, or a show from the copy
// would drive their channels, and the colours of the original's areas (an area added after
// a delete has a later one).
TEST_F(ProjectXmlRoundTrip, ACopyKeepsPatchFlagsAndAreaColours) {
    expectedLoads = 3;
    ProjectXMLDocuments documents{pm, files};
    ProjectBuilder build{pm};
    auto* original = build.roundTripProject();
    pm.tessaroProjects.push_back(original);
    // Both maps are keyed by name, so the sample's areas and fixtures need distinct names. A
    // duplicate would leave a map smaller than the number of objects, and the size checks below
    // would fail.
    std::map<std::string, bool> patched;
    std::map<std::string, int64_t> colors;
    bool next = false;
    int64_t color = 7;
    for (auto* a : original->areas()) {
        a->setColor(color);
        colors[a->name().value_or("")] = color;
        // Gives 7, 12, 4 for three areas: all different and not rising with the area's place, so
        // colours assigned by place could not pass by chance.
        color = (color + 5) % 13;
        for (auto* f : a->fixtures()) {
            // The flag alternates across area borders, so both values occur and a reader that set
            // one fixed value would fail.
            f->setPatching(next);
            patched[f->name().value_or("")] = next;
            next = !next;
        }
    }
    ASSERT_TRUE(pm.copyProject(0));
    ASSERT_TRUE(pm.copyProject(0));  // and a copy of the copy
    ASSERT_EQ(pm.tessaroProjects.size(), 3u);
    for (auto* copy : {pm.tessaroProjects[1], pm.tessaroProjects[2]}) {
        size_t seen = 0;
        ASSERT_EQ(copy->areas().size(), colors.size());
        for (auto* a : copy->areas()) {
            EXPECT_EQ(a->color(), colors.at(a->name().value_or(""))) << a->name().value_or("");
            for (auto* f : a->fixtures()) {
                ++seen;
                EXPECT_EQ(f->patching(), patched.at(f->name().value_or(""))) << *f->name();
            }
        }
        // Without this count, a copy that had lost fixtures would pass, since the loop checks only
        // those it finds.
        EXPECT_EQ(seen, patched.size());
    }
    EXPECT_TRUE(waitForLoads(3));
}

// The document gives a layer's length only as its duration, which the store keeps in single
// precision: past nine hours a float of milliseconds no longer holds every hundredth, yet the end
// comes back where the designer put it.
TEST_F(ProjectXmlRoundTrip, LongLayersKeepTheirEndToTheHundredth) {
    ProjectBuilder build{pm};
    auto* project = build.project("Night");
    auto* area = build.area(project, "Global", 0);
    auto* scene = build.scene(area, "All night");
    // Start and end are in hundredths of a second. The lengths 3'600'001 and 3'355'445 are rounded
    // down as floats of milliseconds, 8'639'999 and 6'000'003 are rounded up, and 500 is exact.
    // The span starting at 150 shows that the end is counted from the start.
    const std::vector<std::pair<int64_t, int64_t>> spans = {
        {0, 3'600'001}, {0, 3'355'445}, {0, 8'639'999}, {150, 150 + 6'000'003}, {0, 500}};
    for (const auto& [start, end] : spans) {
        auto* l = build.layer(area, scene, 2, int16_t(area->layers().size()));
        l->setStartTime(start);
        l->setEndTime(end);
        // As the time editors leave it.
        l->setDuration(float((end - start) * 10));
    }
    auto* copy = import(ProjectXMLGenerator::generateProjectText(*project, pm));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->areas().size(), 1u);
    std::vector<std::pair<int64_t, int64_t>> read;
    for (auto* l : copy->areas()[0]->layers()) read.emplace_back(l->startTime(), l->endTime());
    // Both lists are sorted by start and then end, so the order in which the area returns its
    // layers does not matter.
    std::sort(read.begin(), read.end());
    auto wanted = spans;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(read, wanted);
}

// Only numbers joined by full stops above this reader's version make a newer format; anything
// else it does not read is no format it knows of, and tells nothing newer.
TEST_F(ProjectXmlRoundTrip, DocumentFormats) {
    ProjectXMLDocuments documents{pm, files};
    struct Case {
        const char* text;
        bool read;
        // The version reported as newer, or an empty string when there is none to report.
        const char* newer;
    };
    // Versions compare number by number, not as text: "10" is newer than "2", and "2.10" counts as
    // newer too. "2.0" and "02" are neither read nor newer, as only the exact "2" is read. A
    // version above 2 is also not reported when the root element is another one or the document is
    // not closed.
    const std::vector<Case> cases = {
        {"<TOVFILE VERSION=\"2\"/>", true, ""},
        {"<?xml version=\"1.0\"?><!-- a note --><TOVFILE TYPE=\"Tessaro\" VERSION=\"2\"/>", true,
         ""},
        {"<TOVFILE VERSION=\"3\"/>", false, "3"},
        {"<TOVFILE VERSION=\"2.1\"/>", false, "2.1"},
        {"<TOVFILE VERSION=\"10\"/>", false, "10"},
        {"<TOVFILE VERSION=\"2.0.1\"/>", false, "2.0.1"},
        {"<TOVFILE VERSION=\"3.0.1\"/>", false, "3.0.1"},
        {"<TOVFILE VERSION=\"2.10\"/>", false, "2.10"},
        {"<TOVFILE VERSION=\"2.0\"/>", false, ""},
        {"<TOVFILE VERSION=\"1.9.9\"/>", false, ""},
        {"<TOVFILE VERSION=\"3..1\"/>", false, ""},
        {"<TOVFILE VERSION=\"1\"/>", false, ""},
        {"<TOVFILE VERSION=\"02\"/>", false, ""},
        {"<TOVFILE VERSION=\"3a\"/>", false, ""},
        {"<TOVFILE VERSION=\"-3\"/>", false, ""},
        {"<TOVFILE VERSION=\"3.\"/>", false, ""},
        {"<TOVFILE VERSION=\"\"/>", false, ""},
        {"<TOVFILE/>", false, ""},
        {"<ORBTLEFFECTS VERSION=\"3\"/>", false, ""},
        {"<TOVFILE VERSION=\"3\">", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        const auto format = documents.formatOf(c.text);
        // Expectations rather than assertions, so one failing row does not hide the rest; the
        // printed text tells which row it was.
        EXPECT_EQ(format.read, c.read) << c.text;
        EXPECT_EQ(format.newer, c.newer) << c.text;
    }
}

}  // namespace
