/*
 * Builds small projects in a temporary store, writes them as project XML and checks the result.
 * Short checks read the tree through pugixml; larger ones save the text to a file, let xmllint
 * confirm that it is well-formed and hand the path to a python script, so that a second XML parser
 * judges the output. A test builds its objects first, then calls written() for the path and passes
 * that to python(). The scripts collect their mismatches and print "ok" when there are none, which
 * leaves one string to compare here.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ProjectSamples.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/XMLGenerator.h"
#include "WritersTestSupport.h"

using namespace Plendra;

namespace {

class ProjectXmlWriter : public ::testing::Test {
protected:
    // Declaration order matters: the store's file lies in dir and the builder refers to pm, so
    // each must exist before the next. Destruction runs the other way and removes the folder last.
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    WritersTest::ProjectBuilder build{pm};

    // The document as text in a file, checked by xmllint first.
    std::string written(TessaroProject* project) {
        // Generating is not a pure read: identifiers that objects lack are made and saved through
        // pm, so a second call can find a changed store.
        std::string text = ProjectXMLGenerator::generateProjectText(*project, pm);
        std::string path = dir.file("project.xml");
        WritersTest::writeFile(path, text);
        // EXPECT, since googletest's ASSERT macros need a function returning void. A malformed
        // document is recorded as a failure and the path is still returned.
        EXPECT_EQ(WritersTest::shell("xmllint --noout '" + path + "'"), 0);
        return path;
    }
    // Runs a python3 check over the document; it prints what failed.
    void python(const std::string& path, const std::string& script) {
        std::string file = dir.file("check.py");
        WritersTest::writeFile(file, script);
        // Error output is folded into the result, so a script that raises an exception shows its
        // traceback in the failure message instead of just an empty string.
        std::string out =
            StoreTest::run(WritersTest::python() + " '" + file + "' '" + path + "' 2>&1");
        EXPECT_EQ(out, "ok\n");
    }
};

TEST_F(ProjectXmlWriter, AProjectWithoutAreasAndAnAreaWithNothing) {
    auto* project = build.project("P");
    std::string text = ProjectXMLGenerator::generateProjectText(*project, pm);
    // The literal fixes attribute order, self-closing tags and the absence of whitespace between
    // elements. Both containers are written with a count of 0 instead of being left out.
    EXPECT_EQ(text, std::string(kXmlDeclaration) +
                        R"(<TOVFILE VERSION="2" TYPE="Tessaro" ORBBUILD=""><PATCHES ORBTLNB="0"/>)"
                        R"(<ORBTLZONES ORBTLNB="0"/></TOVFILE>)");
    // A declaration for version 1.0 and UTF-8 is 38 characters long, indices 0 to 37. The root's
    // opening bracket at index 38 means that no line break separates the two.
    EXPECT_EQ(text[38], '<');

    // A null name must lead to a missing ORBTLNAME attribute, not an empty one; pugixml returns an
    // attribute that converts to false when it is absent. The last argument picks the colour, here
    // index 0 for #555555.
    auto* area = build.area(project, nullptr, 0);
    auto root = ProjectXMLGenerator::generateProjectXML(*project, pm);
    pugi::xml_node zone = root.node.child("ORBTLZONES").child("ORBTLZONE");
    EXPECT_FALSE(zone.attribute("ORBTLNAME"));
    // Read after generating, because the write may be what gave the area its identifier.
    EXPECT_EQ(zone.attribute("ORBTLUID").value(), area->orbuid().value_or(""));
    EXPECT_STREQ(zone.attribute("ORBTLCOLOR").value(), "#555555");
    std::vector<std::string> children;
    for (pugi::xml_node c : zone.children()) {
        children.push_back(c.name());
        EXPECT_STREQ(c.attribute("ORBTLNB").value(), "0");
        EXPECT_FALSE(c.first_child());
    }
    EXPECT_EQ(children, (std::vector<std::string>{"FIXTURES", "ORBTLGROUPS", "ORBTLSCENES"}));
}

// One project holds many special cases, and a single script checks them. Objects are inserted out
// of their expected order on purpose, so that a writer keeping insertion order would fail.
TEST_F(ProjectXmlWriter, EdgeCasesAsPythonReadsThem) {
    auto* p = build.project("Edges");
    // Inserted first but expected last: an area without a date counts as created now, which puts
    // it behind A with date 1 and B with date 2.
    auto* undated = build.area(p, "Undated", 3);
    undated->setDateCreated(std::nullopt);
    auto* a = build.area(p, "A", 14);
    auto* b = build.area(p, "B", 0);
    a->setDateCreated(1);
    b->setDateCreated(2);
    // The numbers are shape, rows, columns and then the canvas position. Shape 2 with 2 rows and 3
    // columns is written as WIDTH 3 and HEIGHT 2, without TYPE or SHAPE.
    auto* circle = build.fixture(a, "circle", "RGB", 1, 1, 1, 100, 42.5f);
    build.fixture(a, "plain", "RGB", 2, 2, 3);
    auto* matrix = build.fixture(a, "matrix", "RGBW", 3, 3, 4);
    // Shape 4 is written lying down whichever way its cells run: 5 rows by 1 column gives WIDTH 5
    // and HEIGHT 1, and 1 by 8 gives WIDTH 8 and HEIGHT 1.
    build.fixture(a, "bar5", "RGBCt", 4, 5, 1);
    build.fixture(a, "bar8", "RGB", 4, 1, 8);
    auto* square = build.fixture(a, "square", "RGB", 5, 1, 1);
    // A shape number without a mapping of its own: TYPE and SHAPE are left out, while the size is
    // still written.
    build.fixture(a, "odd", "RGB", 9, 2, 2);
    // Sits in the other area, yet shares the RGB patch. That patch therefore counts 6 fixtures,
    // and with one RGBW and one RGBCt the ORBTLNB of PATCHES is 8, the number of fixtures and not
    // of the three patches.
    build.fixture(b, "far", "RGB", 1, 1, 1);
    auto* late = build.group(a, "late", {circle});
    late->setDateCreated(500);
    auto* early = build.group(a, "early", {circle, square});
    early->setDateCreated(400);
    // The group "early" then has three members. The third is still written, with an identifier
    // that matches no named fixture in the document.
    auto* orphan = build.context().insert<TessaroGroupPosition>();
    orphan->setGroup(early);  // a member whose fixture is gone
    // Inserted as third, first, second; the dates 10, 11 and 12 below give the written order.
    auto* s3 = build.scene(a, "third");
    auto* s1 = build.scene(a, "first");
    auto* s2 = build.scene(a, "second");
    s1->setDateCreated(10);
    s2->setDateCreated(11);
    s3->setDateCreated(12);
    // A jump is written as the target's index in the sorted scenes, not in insertion order. Third
    // to first gives 0, first to second gives 1, and second, which has no target, gives -1.
    s3->setJumpToScene(s1);
    s1->setJumpToScene(s2);
    // Month and day parameter are stored from zero and written one higher: 0 becomes "1" and 6
    // becomes "7". The time 3600 passes unchanged, and the unset end month yields no attribute.
    auto* t = build.trigger(s1, 3600);
    t->setStartMonth(0);
    t->setDayParam1(6);
    // The last two arguments are effect type and priority. Layers are written from the highest
    // priority down, so types 5, 8, 14 with priorities 1, 3, 2 come out as 8, 14, 5.
    auto* sweep = build.layer(a, s1, 5, 1);
    auto* knight = build.layer(a, s1, 8, 3);
    auto* matrixFx = build.layer(a, s1, 14, 2);
    // The numbers are first index and cell count. Consecutive cells of one fixture form a run, and
    // a beam is written at the start of each: four cells of circle and four of square give INDEX 0
    // and 4, while the 12 cells of matrix give one beam at 0.
    build.cells(sweep, circle, 0, 4);
    build.cells(sweep, square, 4, 4);
    build.cells(knight, matrix, 0, 12);
    // Start and fade-in are written ten times larger, 150 as 1500 and 50 as 500. The duration
    // keeps its scale and loses its fraction, 2500.75 as 2500.
    knight->setStartTime(150);
    knight->setFadeIn(50);
    knight->setDuration(2500.75f);
    knight->setFeather(9);
    // Added in reverse to show that the palette follows the index. Values are cut towards zero and
    // not clamped to a byte range: 254.9 gives 254 and -3.7 gives -3.
    build.color(knight, 1, 254.9);
    build.color(knight, 0, -3.7);
    // Circle comes back after square, so this makes three runs with INDEX 0, 1 and 2; runs of the
    // same fixture are not merged across another one.
    build.cells(matrixFx, circle, 0, 1);
    build.cells(matrixFx, square, 1, 1);
    build.cells(matrixFx, circle, 2, 1);
    auto* s4 = build.scene(b, "empty layer");
    // With no cells the layer is written with its effect alone, without an empty ORBTLBEAMS
    // element.
    build.layer(b, s4, 0, 1);

    // ElementTree returns attributes as text, or None when absent, so the expected numbers are
    // strings and None stands for an attribute that must not be written.
    python(written(p), R"PY(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
bad = []
def eq(what, got, want):
    if got != want: bad.append(f"{what}: {got!r} != {want!r}")
eq("root", (root.tag, root.get("VERSION"), root.get("TYPE"), root.get("ORBBUILD")), ("TOVFILE", "2", "Tessaro", ""))
eq("root children", [c.tag for c in root], ["PATCHES", "ORBTLZONES"])
patches = root.find("PATCHES")
eq("patch count", patches.get("ORBTLNB"), "8")
bytype = {p.find("FYXLIBRARY").get("FYXNAME"): p for p in patches}
eq("types", sorted(bytype), ["RGB", "RGBCt", "RGBW"])
eq("RGB fixtures", bytype["RGB"].find("FIXTURES").get("ORBTLNB"), "6")
for p in patches: eq("patch order", [c.tag for c in p], ["FYXLIBRARY", "FIXTURES"])
names = [c.get("FYXCHANNELNAME") for c in bytype["RGBCt"].iter("FYXCHANNEL")]
eq("Ct names", names, ["Red", "Green", "Blue", "Colour Temperature"])
zones = root.find("ORBTLZONES")
eq("zone order", [z.get("ORBTLNAME") for z in zones], ["A", "B", "Undated"])
A = zones[0]
eq("zone colour 14", A.get("ORBTLCOLOR"), "#00FFFF")
eq("zone colour 3", zones[2].get("ORBTLCOLOR"), "#FFFF00")
eq("zone children", [c.tag for c in A], ["FIXTURES", "ORBTLGROUPS", "ORBTLSCENES"])
fx = {f.get("NAME"): f for f in A.find("FIXTURES")}
def shape(n): f = fx[n]; return (f.get("TYPE"), f.get("SHAPE"), f.get("WIDTH"), f.get("HEIGHT"))
eq("shape 1", shape("circle"), ("0", "0", "1", "1"))
eq("shape 2", shape("plain"), (None, None, "3", "2"))
eq("shape 3", shape("matrix"), ("2", None, "4", "3"))
eq("shape 4 rows", shape("bar5"), ("1", None, "5", "1"))
eq("shape 4 columns", shape("bar8"), ("1", None, "8", "1"))
eq("shape 5", shape("square"), ("0", "1", "1", "1"))
eq("shape other", shape("odd"), (None, None, "2", "2"))
eq("position", (fx["circle"].get("POSX"), fx["circle"].get("POSY")), ("100.0", "42.5"))
eq("arrangement", fx["circle"].get("MATRIXARRANGEMENT"), "0")
patched = [f for f in bytype["RGB"].find("FIXTURES") if f.get("NAME") == "circle"][0]
eq("written twice alike", patched.attrib, fx["circle"].attrib)
groups = A.find("ORBTLGROUPS")
eq("group order", [g.get("ORBTLNAME") for g in groups], ["early", "late"])
uids = {f.get("ORBTLUID") for f in root.iter("FIXTURE") if f.get("NAME")}
members = [m.get("ORBTLUID") for m in groups[0]]
eq("members", len(members), 3)
eq("gone member names nothing", sum(m not in uids for m in members), 1)
scenes = A.find("ORBTLSCENES")
eq("scene order", [s.get("ORBTLNAME") for s in scenes], ["first", "second", "third"])
eq("jumps", [s.get("ORBTLJUMPTO") for s in scenes], ["1", "-1", "0"])
first, second = scenes[0], scenes[1]
eq("scene children", [c.tag for c in first], ["ORBTLCALTRIGGERS", "ORBTLTIMELINES"])
eq("bare scene", list(second), [])
eq("stand-alone", first.get("ORBTLWRITETOSTANDALONE"), "true")
trig = first.find("ORBTLCALTRIGGERS")[0]
eq("trigger", (trig.get("ORBTLSTARTMONTH"), trig.get("ORBTLENDMONTH"), trig.get("ORBTLDATEPARAM1"), trig.get("ORBTLTIME")), ("1", None, "7", "3600"))
layers = list(first.find("ORBTLTIMELINES"))
eff = [l.find("ORBTLEFFECT") for l in layers]
eq("layer order", [e.get("ORBTLTYPE") for e in eff], ["8", "14", "5"])
eq("priorities", [e.get("ORBTLPRIORITY") for e in eff], ["3", "2", "1"])
k = layers[0]
beams = k.find("ORBTLBEAMS")
eq("matrix beams", (beams.get("ORBTLNB"), [b.get("INDEX") for b in beams]), ("12", ["0"]))
eq("times", (eff[0].get("ORBTLSTARTTIME"), eff[0].get("ORBTLFADEIN"), eff[0].get("ORBTLDURATION")), ("1500", "500", "2500"))
params = eff[0].find("ORBTLPARAMS")
eq("knightrider params", [(p.get("ORBTLNAME"), p.get("ORBTLTYPE")) for p in params],
   [("Size", "0"), ("Feather", "2"), ("One way", "2"), ("Go outside", "2"), ("Color Palette", "4")])
eq("params count", params.get("ORBTLNB"), "5")
eq("feather value", params[1].get("ORBTLVALUE"), "9")
palette = params[4]
eq("palette", (palette.get("ORBTLNB"), [d.get("ORBTLRED") for d in palette]), ("2", ["-3", "254"]))
eq("colour step attributes", sorted(palette[0].attrib), sorted(["ORBTLRED", "ORBTLGREEN", "ORBTLBLUE", "ORBTLWHITE", "ORBTLCOLDWHITE", "ORBTLWARMWHITE", "ORBTLCOLOURTEMPERATURE", "ORBTLAMBER", "ORBTLDIMMER"]))
m = eff[1].find("ORBTLPARAMS")
eq("matrix params", (m.get("ORBTLNB"), [p.get("ORBTLNAME") for p in m]), ("1", ["Color Palette"]))
eq("three runs", [b.get("INDEX") for b in layers[1].find("ORBTLBEAMS")], ["0", "1", "2"])
eq("two runs", [b.get("INDEX") for b in layers[2].find("ORBTLBEAMS")], ["0", "4"])
eq("sweep direction", [(p.get("ORBTLNAME"), p.get("ORBTLTYPE")) for p in eff[2].find("ORBTLPARAMS")][0], ("Direction", "0"))
bare = zones[1].find("ORBTLSCENES")[0].find("ORBTLTIMELINES")[0]
eq("layer without cells", [c.tag for c in bare], ["ORBTLEFFECT"])
print("\n".join(bad) if bad else "ok")
)PY");
}

TEST_F(ProjectXmlWriter, MissingIdentifiersAreMadeStoredAndRepeated) {
    auto* p = build.roundTripProject();
    // Saved beforehand, so that a clean context after generating can be credited to the generator
    // and not to a save that was still due.
    ASSERT_TRUE(pm.saveContext());
    auto first = ProjectXMLGenerator::generateProjectText(*p, pm);
    EXPECT_FALSE(pm.context().hasChanges());  // the new identifiers are saved
    // Queried from the store file itself, not from the objects in memory, to show that the new
    // identifiers reached the disk. The 4 fixtures, 3 areas, 3 scenes and 2 triggers make 12 rows,
    // one per line.
    auto stored = StoreTest::sql(pm.storePath(),
                                 "SELECT orbuid FROM TessaroFixture UNION ALL SELECT orbuid FROM "
                                 "TessaroArea UNION ALL SELECT orbuid FROM TessaroScene UNION ALL "
                                 "SELECT orbuid FROM TessaroCalendarTrigger");
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 4 + 3 + 3 + 2);
    std::istringstream lines(stored);
    for (std::string uid; std::getline(lines, uid);) EXPECT_NE(first.find(uid), std::string::npos);
    // Nothing lacks an identifier any more, so this write has nothing to store.
    auto second = ProjectXMLGenerator::generateProjectText(*p, pm);
    EXPECT_FALSE(pm.context().hasChanges());

    // Every identifier is an upper-case RFC 4122 version 4 UUID; only the
    // layers' are new on every write.
    WritersTest::writeFile(dir.file("second.xml"), second);
    // written() generates yet another document, project.xml; the script finds second.xml beside it
    // by swapping the file name. Layer identifiers must differ between the two, and the remaining
    // ones must match.
    python(written(p), R"PY(
import sys, uuid, xml.etree.ElementTree as ET
a = ET.parse(sys.argv[1]).getroot()
b = ET.parse(sys.argv[1].replace("project.xml", "second.xml")).getroot()
bad = []
def ids(root, layer):
    return sorted(e.get("ORBTLUID") for e in root.iter() if e.get("ORBTLUID") and (e.tag == "ORBTLTIMELINE") == layer)
for u in ids(a, False) + ids(a, True):
    x = uuid.UUID(u)
    if x.version != 4 or x.variant != uuid.RFC_4122 or u != str(x).upper(): bad.append(u)
if ids(a, False) != ids(b, False): bad.append("stored identifiers changed")
if set(ids(a, True)) & set(ids(b, True)): bad.append("a layer identifier came again")
if len(ids(a, True)) != 4: bad.append("layers")
print("\n".join(bad) if bad else "ok")
)PY");
}

TEST_F(ProjectXmlWriter, CanvasPositionsAreNumpysFloat32Texts) {
    auto* p = build.project("Floats");
    auto* a = build.area(p, "A", 0);
    // The list covers large and tiny magnitudes where the text may change to exponent form, the
    // smallest normal float, a subnormal, and 16777217, which a float can hold only as 16777216.
    for (float v : {100.0f, 42.5f, 0.1f, -3.25f, 1e-4f, 1e-5f, 123456789.0f, 1e15f, 1e16f, 3.4e38f,
                    1.17549435e-38f, 1e-45f, 16777217.0f, 0.0f, 9999.999f, 5e-4f, 1.5f}) {
        uint32_t bits;
        // Copying the bytes reads the float's bits without breaking the aliasing rules, as a
        // pointer cast would.
        std::memcpy(&bits, &v, 4);
        // The name carries the exact bits as a decimal number, 1069547520 for 1.5, so python
        // rebuilds the value without trusting the text under test. The negated y covers the other
        // sign.
        build.fixture(a, std::to_string(bits), "RGB", 1, 1, 1, v, -v);
    }
    // Two conditions per coordinate: the text equals numpy's repr, and parsing it gives back the
    // same four bytes.
    python(written(p), R"PY(
import sys, numpy as np, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
bad = []
for f in root.find("ORBTLZONES").iter("FIXTURE"):
    want = np.array([int(f.get("NAME"))], dtype=np.uint32).view(np.float32)[0]
    for attr, value in (("POSX", want), ("POSY", -want if want else want)):  # the store keeps no -0
        text = f.get(attr)
        if text != repr(np.float32(value)) or np.float32(text).tobytes() != np.float32(value).tobytes():
            bad.append(f"{attr} {text} for {value!r}")
print("\n".join(bad) if bad else "ok")
)PY");
}

}  // namespace
