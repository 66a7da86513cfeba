/*
 * Feeds small project documents to the import and checks the store objects that come out. The
 * first tests fix how attributes, links, timings and cells are read and which fallback a bad value
 * gets. The later ones cover documents that must be refused whole, the size limits and their
 * messages, an older layout, entities and numbers that are not numbers. The tests share a fixture
 * that sets up an RGB library file beforehand, so a test expects library loads just for other
 * channel types. Where a refusal is checked, the context is saved first, so a leftover change can
 * be told from an earlier one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ReaderTestSupport.h"
#include "Store/Channel.h"
#include "Writers/ProjectImport.h"
#include "Writers/XMLGenerator.h"

using namespace Plendra;
using namespace WritersTest;

namespace {

class ProjectXmlReader : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        // The RGB library is there already, so RGB imports write no file.
        files->createDirectoryIfNeeded(files->fyxLibraryPath);
        // The text inside does not matter to these tests, which rely on a file of this name being
        // found and left as it is.
        writeFile(files->libraryFilePath("RGB"), "x");
    }
    // One zone of one fixture of the given attributes.
    TessaroFixture* oneFixture(const std::string& attributes) {
        auto* p = import(
            document(patch(rgbLibrary(), fixture("u", attributes)), zone(zoneFixtures({"u"}))));
        // Returns null when the import is refused or leaves no area or fixture, so callers assert
        // on the result before reading it. Each call adds one more project to the store.
        if (!p || p->areas().empty() || p->areas()[0]->fixtures().empty()) return nullptr;
        return p->areas()[0]->fixtures()[0];
    }
};

TEST_F(ProjectXmlReader, LibraryChannelNamesGiveTheFixturesChannels) {
    // Two documents are imported but one load is expected, because both name the same four
    // channels and so share one library file.
    expectedLoads = 1;
    for (const char* ct : {"Colour Temperature", "Temperature"}) {
        auto* p = import(document(patch(library({"Red", "Green", "Blue", ct}), fixture("u")),
                                  zone(zoneFixtures({"u"}))));
        ASSERT_TRUE(p) << ct;
        auto* f = p->areas()[0]->fixtures()[0];
        EXPECT_EQ(f->type(), "RGBCt");
        EXPECT_TRUE(f->patching());
        std::vector<std::pair<int16_t, double>> channels;
        for (auto* c : f->channel()) channels.emplace_back(c->channelNumber(), c->type());
        // Sorted by channel number, so the test does not depend on the order in which the fixture
        // returns its channels. Both spellings of the temperature channel must come out as type
        // 10.
        std::sort(channels.begin(), channels.end());
        EXPECT_EQ(channels,
                  (std::vector<std::pair<int16_t, double>>{{1, 1}, {2, 2}, {3, 3}, {4, 10}}))
            << ct;
        // The first import writes the type's file; the second finds it there.
        ASSERT_TRUE(waitForLoads(1));
    }
    EXPECT_EQ(loaded(), std::vector<std::string>{"RGBCt.fyx2"});
}

TEST_F(ProjectXmlReader, FixtureAttributesAndTheirDefaults) {
    // After the attributes come the expected shape, rows, columns, size, universe, arrangement and
    // x, in that order.
    struct Case {
        const char* attributes;
        int16_t shape, rows, columns, size, universe, arrangement;
        float x;
    };
    // TYPE 1 gives shape 4 and TYPE 2 shape 3; with TYPE 0 or an unreadable one, SHAPE 1 gives 5
    // and no SHAPE gives 1. Numbers are read strictly: a space before or after makes POSX fall
    // back to 0, though a plus sign is accepted. "big" gives the default size 2, and a height of
    // 99999 does not fit 16 bits and gives 1. The arrangement counts from 0 in the document and
    // from 1 in the store, so 2 becomes 3.
    for (const auto& c : std::vector<Case>{
             {R"(TYPE="1" WIDTH="5" HEIGHT="1")", 4, 1, 5, 2, 1, 1, 0},
             {R"(TYPE="2" WIDTH="4" HEIGHT="3")", 3, 3, 4, 2, 1, 1, 0},
             {R"(TYPE="0" SHAPE="1")", 5, 1, 1, 2, 1, 1, 0},
             {R"(TYPE="0")", 1, 1, 1, 2, 1, 1, 0},
             {R"(TYPE="x" SHAPE="1")", 5, 1, 1, 2, 1, 1, 0},
             {R"(SIZE="big" UNIVERS="3" MATRIXARRANGEMENT="0")", 1, 1, 1, 2, 3, 1, 0},
             {R"(SIZE="4" MATRIXARRANGEMENT="2" POSX="42.5")", 1, 1, 1, 4, 1, 3, 42.5f},
             {R"(POSX=" 5")", 1, 1, 1, 2, 1, 1, 0},
             {R"(POSX="5 ")", 1, 1, 1, 2, 1, 1, 0},
             {R"(POSX="+2.5" HEIGHT="99999")", 1, 1, 1, 2, 1, 1, 2.5f},
         }) {
        auto* f = oneFixture(c.attributes);
        ASSERT_TRUE(f) << c.attributes;
        EXPECT_EQ(f->shape(), c.shape) << c.attributes;
        EXPECT_EQ(f->rows(), c.rows) << c.attributes;
        EXPECT_EQ(f->columns(), c.columns) << c.attributes;
        EXPECT_EQ(f->size(), c.size) << c.attributes;
        EXPECT_EQ(f->universe(), c.universe) << c.attributes;
        EXPECT_EQ(f->arrangement(), c.arrangement) << c.attributes;
        EXPECT_EQ(f->xPosition(), c.x) << c.attributes;
    }
}

TEST_F(ProjectXmlReader, TwoLibrariesTwoZonesAndWhoKeepsWhichFixture) {
    expectedLoads = 1;
    // Fixture "u" is listed in both zones and ends up in the second alone, so the later zone wins.
    // "zz" is in no patch and is passed over.
    auto patches = patch(rgbLibrary(), fixture("a") + fixture("u")) +
                   patch(library({"Red", "Green", "Blue", "White"}), fixture("b"));
    auto* p = import(
        document(patches, zone(zoneFixtures({"a", "u", "b"})) + zone(zoneFixtures({"u", "zz"}))));
    ASSERT_TRUE(p);
    auto areas = areasOf(p);
    ASSERT_EQ(areas.size(), 2u);
    std::vector<std::string> first, second;
    for (auto* f : areas[0]->fixtures()) first.push_back(*f->orbuid() + ":" + *f->type());
    for (auto* f : areas[1]->fixtures()) second.push_back(*f->orbuid());
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"a:RGB", "b:RGBW"}));
    EXPECT_EQ(second, std::vector<std::string>{"u"});
    // The document gives the zones no colour here; each takes its place in the document, counted
    // from 0.
    EXPECT_EQ(areas[0]->color(), 0);
    EXPECT_EQ(areas[1]->color(), 1);
    ASSERT_TRUE(waitForLoads(1));
    EXPECT_EQ(loaded(), std::vector<std::string>{"RGBW.fyx2"});  // RGB was there
    // The file is made afresh from the channels, not copied from the document.
    std::string tool = std::string(QOR_BUILD_DIR) + "/tools/fyx-encipher/fyx-encipher";
    std::string plain = dir.file("RGBW.xml");
    // The library file is enciphered, so the tool turns it into plain XML before the comparison.
    // The exit code is checked first, since a failed run would leave nothing useful to compare.
    ASSERT_EQ(shell(tool + " --key writers-reader-key '" + files->libraryFilePath("RGBW") + "' '" +
                    plain + "'"),
              0);
    EXPECT_EQ(
        Tarnwick::File(plain).readContent(),
        xmlDocumentText(XMLGenerator::makeFixtureDocument(
            {CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN, CHANNEL_TYPE::BLUE, CHANNEL_TYPE::WHITE})));

    // With a single zone, every listed fixture goes to it, the first match each.
    auto* single = import(
        document(patch(rgbLibrary(), fixture("u") + fixture("u")), zone(zoneFixtures({"u", "u"}))));
    // Two fixtures carry the identifier "u" and the zone lists it twice. Both entries find the
    // first one, so the area ends with one fixture and not two.
    ASSERT_TRUE(single);
    EXPECT_EQ(single->areas()[0]->fixtures().size(), 1u);
}

TEST_F(ProjectXmlReader, ScenesTriggersAndJumps) {
    auto* p = import(document("", zone(R"(<ORBTLSCENES>
        <S ORBTLNAME="one" ORBTLJUMPTO="2" ORBTLLOOP="3" ORBTLPORT="70000" ORBTLWRITETOSTANDALONE="true">
          <ORBTLCALTRIGGERS>
            <T ORBTLUID="t1" ORBTLSTARTMONTH="1" ORBTLSTARTDAY="x" ORBTLREPEATINGINTERVAL="60" ORBTLTIME="99"/>
            <T ORBTLUID="t2" ORBTLENDMONTH="12" ORBTLREPEATINGSTOP="5"/>
          </ORBTLCALTRIGGERS>
        </S>
        <S ORBTLNAME="two" ORBTLJUMPTO="-1" ORBTLWRITETOSTANDALONE="True"/>
        <S ORBTLNAME="three" ORBTLJUMPTO="3"/>
      </ORBTLSCENES>)")));
    ASSERT_TRUE(p);
    // Scenes are put in order by date, which the reader must therefore give out in document order.
    auto scenes = byDate(p->areas()[0]->scenes());
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0]->name(), "one");
    // Jump targets count from 0 among the scenes of the zone: 2 is the third scene. -1 means no
    // jump, and 3 is past the end of three scenes, so it gives none either. The link leads
    // forward, to a scene that comes later in the document.
    EXPECT_EQ(scenes[0]->jumpToScene(), scenes[2]);
    EXPECT_EQ(scenes[1]->jumpToScene(), nullptr);
    EXPECT_EQ(scenes[2]->jumpToScene(), nullptr);
    EXPECT_EQ(scenes[0]->loop(), 3);
    EXPECT_EQ(scenes[0]->port(), 70000);
    EXPECT_TRUE(scenes[0]->writeToStandAlone());
    // The flag is matched by exact case: "true" sets it and "True" does not.
    EXPECT_FALSE(scenes[1]->writeToStandAlone());
    auto triggers = scenes[0]->calendarTriggers();
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_EQ(triggers[0]->orbuid(), "t1");
    // The document counts months and days from 1, so 1 becomes 0 and 12 becomes 11. An unreadable
    // day reads as 0 before one is taken off and ends as -1, while a missing month stays without a
    // value.
    EXPECT_EQ(triggers[0]->startMonth(), 0);
    EXPECT_EQ(triggers[0]->startDayOfMonth(), -1);
    EXPECT_EQ(triggers[0]->endMonth(), std::nullopt);
    EXPECT_EQ(triggers[0]->repeatingTimeInterval(), 60);
    // The first trigger gives just the interval and the second just the stop time; the one left
    // out reads as 0 in both.
    EXPECT_EQ(triggers[0]->repeatingStopTime(), 0);
    EXPECT_EQ(triggers[0]->triggerTime(), 99);
    EXPECT_EQ(triggers[1]->endMonth(), 11);
    EXPECT_EQ(triggers[1]->repeatingTimeInterval(), 0);
}

TEST_F(ProjectXmlReader, LayersTimingParametersColoursAndCells) {
    auto patches = patch(rgbLibrary(), fixture("m", R"(WIDTH="3" HEIGHT="2")") + fixture("s"));
    auto* p =
        import(document(patches, zone(zoneFixtures({"m", "s"}) + R"(<ORBTLSCENES><S><ORBTLTIMELINES>
      <L><ORBTLBEAMS><B ORBTLUID="m"/><B ORBTLUID="s"/><B ORBTLUID="m"/><B ORBTLUID="nobody"/></ORBTLBEAMS>
         <ORBTLEFFECT ORBTLNAME="first" ORBTLTYPE="2" ORBTLSTARTTIME="1234" ORBTLDURATION="1000" ORBTLFADEIN="-15" ORBTLSPEED="80" ORBTLPRIORITY="77">
           <ORBTLPARAMS>
             <P ORBTLNAME="Size" ORBTLVALUE="12" ORBTLTYPE="0"/>
             <P ORBTLNAME="Speed" ORBTLVALUE="99"/>
             <P ORBTLNAME="Scale" ORBTLVALUE="40000"/>
             <P ORBTLNAME="anything" ORBTLTYPE="4"><D ORBTLRED="254" ORBTLDIMMER="12.5"/><D ORBTLGREEN=" 3"/></P>
           </ORBTLPARAMS>
         </ORBTLEFFECT></L>
      <L><ORBTLEFFECT ORBTLDURATION="2500.75"/></L>
      <L/>
    </ORBTLTIMELINES></S></ORBTLSCENES>)")));
    ASSERT_TRUE(p);
    auto* area = p->areas()[0];
    auto layers = area->scenes()[0]->layers();
    ASSERT_EQ(layers.size(), 3u);
    // Object identifiers stand in for document order here, as the layers are inserted in the order
    // they are read.
    std::sort(layers.begin(), layers.end(),
              [](auto* a, auto* b) { return a->objectID() < b->objectID(); });
    auto* l = layers[0];
    EXPECT_EQ(l->name(), "first");
    // Start and fades are kept in tenths of the document's unit, cut towards zero: 1234 gives 123,
    // and -15 gives -1 where rounding down would give -2.
    EXPECT_EQ(l->startTime(), 123);
    EXPECT_EQ(l->fadeIn(), -1);
    // The end is not read but worked out: the start, 123, plus a tenth of the duration, 1000 / 10
    // = 100.
    EXPECT_EQ(l->endTime(), 223);
    EXPECT_EQ(l->speedPercent(), 80);
    EXPECT_EQ(l->type(), 2);
    EXPECT_EQ(l->size(), 12);
    EXPECT_EQ(l->speedPercent(), 80);  // "Speed" is not a layer parameter here
    EXPECT_EQ(l->scale(), 0);          // out of 16 bits: the fallback
    // Positions count down from the number of layers, so the first of three gets 3 and the second
    // 2. The document's own priority, 77, has no say.
    EXPECT_EQ(layers[0]->position(), 3);
    EXPECT_EQ(layers[1]->position(), 2);
    EXPECT_EQ(layers[2]->position(), 0);  // no effect element, no place in the count
    EXPECT_EQ(layers[1]->duration(), 2500.75f);
    // The duration keeps its fraction while the end is whole: 2500.75 / 10 is cut to 250.
    EXPECT_EQ(layers[1]->endTime(), 250);
    EXPECT_EQ(l->area(), area);

    // The colour steps are found by the parameter's type, 4, whatever its name is; here it is
    // called "anything".
    auto mixes = l->colorMixes();
    ASSERT_EQ(mixes.size(), 2u);
    std::sort(mixes.begin(), mixes.end(),
              [](auto* a, auto* b) { return a->position() < b->position(); });
    EXPECT_EQ(mixes[0]->red(), 254);
    EXPECT_EQ(mixes[0]->dimmer(), 12.5);
    // The value " 3" starts with a space, so it is no number to the reader and the level stays 0.
    // The step itself is still made and takes the next position.
    EXPECT_EQ(mixes[1]->green(), 0);
    EXPECT_EQ(mixes[1]->position(), 1);

    // 2 x 3 cells for m, then 1 for s; the second run of m adds nothing.
    std::map<std::string, std::vector<int16_t>> cells;
    for (auto* c : l->fixturePositions())
        cells[*c->fixture()->orbuid()].push_back(c->fixturePosition());
    for (auto& [k, v] : cells) std::sort(v.begin(), v.end());
    EXPECT_EQ(cells["m"], (std::vector<int16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(cells["s"], std::vector<int16_t>{6});
    // Four beams name two known fixtures: the repeated one is linked once and "nobody" not at all.
    EXPECT_EQ(l->fixture().size(), 2u);
}

// A fixture may fill every 16-bit cell number (0 to 32767) of a layer: 32768 cells, a count
// that itself no longer fits 16 signed bits.
TEST_F(ProjectXmlReader, AFixtureMayFillEveryCellNumberOfALayer) {
    auto* p =
        import(document(patch(rgbLibrary(), fixture("u", R"(WIDTH="256" HEIGHT="128")")),
                        zone(zoneFixtures({"u"}) +
                             "<ORBTLSCENES><S><ORBTLTIMELINES><L><ORBTLBEAMS><B ORBTLUID=\"u\"/>"
                             "</ORBTLBEAMS></L></ORBTLTIMELINES></S></ORBTLSCENES>")));
    ASSERT_TRUE(p);
    auto* l = p->areas()[0]->scenes()[0]->layers()[0];
    std::vector<int16_t> cells;
    for (auto* c : l->fixturePositions()) cells.push_back(c->fixturePosition());
    std::sort(cells.begin(), cells.end());
    ASSERT_EQ(cells.size(), 32768u);
    EXPECT_EQ(cells.front(), 0);
    EXPECT_EQ(cells.back(), 32767);
    // With 32768 numbers between 0 and 32767 and no two neighbours equal after sorting, each cell
    // number is there exactly once.
    EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end());
    EXPECT_EQ(l->fixture().size(), 1u);
}

TEST_F(ProjectXmlReader, GroupsPlaceTheirMembersInDocumentOrder) {
    auto* p = import(document(
        patch(rgbLibrary(), fixture("a") + fixture("b")),
        zone(
            zoneFixtures({"a", "b"}) +
            R"(<ORBTLGROUPS><G ORBTLNAME="g"><F ORBTLUID="b"/><F/><F ORBTLUID="x"/><F ORBTLUID="a"/></G><G/></ORBTLGROUPS>)")));
    ASSERT_TRUE(p);
    auto groups = byDate(p->areas()[0]->areaGroups());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->name(), "g");
    EXPECT_EQ(groups[1]->name(), std::nullopt);
    // Members without an identifier or with an unknown one take no place, so "a" comes second
    // although it is the fourth entry. The empty group is still made, without a name.
    std::vector<std::pair<int16_t, std::string>> members;
    for (auto* m : groups[0]->groupPositions())
        members.emplace_back(m->position(), *m->fixture()->orbuid());
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::pair<int16_t, std::string>>{{1, "b"}, {2, "a"}}));
}

// Documents the reader cannot keep whole: refused, and nothing reaches the store.
TEST_F(ProjectXmlReader, RefusedDocumentsLeaveTheStoreAlone) {
    // 200 x 200 makes 40000 cells, more than the 32768 numbers a layer has.
    std::string rgb = patch(rgbLibrary(), fixture("u", R"(WIDTH="200" HEIGHT="200")"));
    auto layerOf = [](const std::string& inside) {
        return "<ORBTLSCENES><S><ORBTLTIMELINES><L>" + inside +
               "</L></ORBTLTIMELINES></S></ORBTLSCENES>";
    };
    std::string manyLayers = "<ORBTLSCENES><S><ORBTLTIMELINES>";
    // Positions count down from the number of layers, so the first of 32768 would need 32768, one
    // more than 16 signed bits hold.
    for (int i = 0; i < 32768; ++i) manyLayers += "<L/>";
    manyLayers += "</ORBTLTIMELINES></S></ORBTLSCENES>";
    struct Case {
        const char* what;
        std::string text;
    };
    // Several rows fail in arithmetic, not in reading. A duration of 3e38 has a tenth far beyond
    // 64 bits. A duration of 9e19 alone would give 9e18, which fits, but a tenth of the start adds
    // about 0.92e18 and passes the limit of about 9.22e18. Day -32768 becomes -32769 when one is
    // taken off. An unreadable repeat time refuses the document, unlike an unreadable month or
    // day, which has a fallback.
    for (
        const auto& c : std::vector<Case>{
            {"unknown channel", document(patch(library({"Red", "Laser"}), fixture("u")), zone(""))},
            {"no channel", document(patch(library({}), fixture("u")), zone(""))},
            {"no zones", "<TOVFILE VERSION=\"2\"><PATCHES>" + rgb + "</PATCHES></TOVFILE>"},
            {"nothing", "<TOVFILE VERSION=\"2\"/>"},
            {"cells beyond 16 bits",
             document(rgb, zone(zoneFixtures({"u"}) +
                                layerOf(R"(<ORBTLBEAMS><B ORBTLUID="u"/></ORBTLBEAMS>)")))},
            {"negative cells",
             document(patch(rgbLibrary(), fixture("n", R"(WIDTH="-2" HEIGHT="3")")),
                      zone(layerOf(R"(<ORBTLBEAMS><B ORBTLUID="n"/></ORBTLBEAMS>)")))},
            {"layers beyond 16 bits", document("", zone(manyLayers))},
            {"endless duration",
             document("", zone(layerOf(R"(<ORBTLEFFECT ORBTLDURATION="3e38"/>)")))},
            {"end beyond 64 bits",
             document(
                 "",
                 zone(layerOf(
                     R"(<ORBTLEFFECT ORBTLDURATION="9e19" ORBTLSTARTTIME="9223372036854775807"/>)")))},
            {"repeat not a number",
             document(
                 "",
                 zone(
                     R"(<ORBTLSCENES><S><ORBTLCALTRIGGERS><T ORBTLREPEATINGSTOP="soon"/></ORBTLCALTRIGGERS></S></ORBTLSCENES>)"))},
            {"day below 16 bits",
             document(
                 "",
                 zone(
                     R"(<ORBTLSCENES><S><ORBTLCALTRIGGERS><T ORBTLSTARTDAY="-32768"/></ORBTLCALTRIGGERS></S></ORBTLSCENES>)"))},
        }) {
        // Saved before the import, so any change found afterwards was left by the refused
        // document.
        ASSERT_TRUE(pm.saveContext());
        EXPECT_FALSE(import(c.text)) << c.what;
        EXPECT_FALSE(pm.context().hasChanges()) << c.what;
    }
    EXPECT_EQ(pm.context().fetchAll<TessaroProject>()->size(), 0u);
    EXPECT_EQ(pm.context().fetchAll<TessaroFixture>()->size(), 0u);
}

TEST_F(ProjectXmlReader, ADocumentMakesNoMoreThanItsLimitsAndSaysWhichItPassed) {
    using Limits = ProjectDocumentLimits;
    auto repeat = [](const std::string& part, size_t n) {
        std::string text;
        // Some of these texts run to many thousands of parts, so the space is taken once instead
        // of growing step by step.
        text.reserve(part.size() * n);
        for (size_t i = 0; i < n; ++i) text += part;
        return text;
    };
    auto fixtures = [](size_t n) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text += fixture("f" + std::to_string(i));
        return text;
    };
    auto scenesOf = [](const std::string& inside) {
        return "<ORBTLSCENES>" + inside + "</ORBTLSCENES>";
    };
    // A 181 x 181 matrix, 32761 cells, in every layer: a few hundred bytes a layer.
    const std::string big = patch(rgbLibrary(), fixture("m", R"(WIDTH="181" HEIGHT="181")"));
    const std::string beamed = "<L><ORBTLBEAMS><B ORBTLUID=\"m\"/></ORBTLBEAMS></L>";
    // Rounding down and adding one always passes the limit. Were it 100000, the division would
    // give 3 and the 4 layers would hold 131044 cells. 181 is the largest side whose square stays
    // within the 32768 cells of a layer, so each layer is fine alone and the total is what gets
    // refused.
    const size_t layersOfBig = Limits::fixtureCells / 32761 + 1;
    // The limit and its name are the parts of the expected message, so a row also fails when the
    // document is refused for a different reason.
    struct Case {
        const char* what;
        std::string text;
        size_t limit;
        const char* named;
    };
    // Each document has to pass its own limit without passing one that is reported earlier. The
    // channel row reaches 40 x 3300 = 132000 channels, the layer row has 8193 in each of two
    // scenes, 16386 in all, and the group row repeats one fixture so that just the members add up.
    const std::vector<Case> cases{
        {"fixture cells",
         document(big, zone(scenesOf("<S><ORBTLTIMELINES>" + repeat(beamed, layersOfBig) +
                                     "</ORBTLTIMELINES></S>"))),
         Limits::fixtureCells, "fixture cells"},
        {"fixtures", document(patch(rgbLibrary(), fixtures(Limits::fixtures + 1)), zone("")),
         Limits::fixtures, "fixtures"},
        {"channels",
         document(patch(library(std::vector<std::string>(40, "Red")), fixtures(3300)), zone("")),
         Limits::fixtureChannels, "fixture channels"},
        {"layers",
         document("",
                  zone(scenesOf(repeat(
                      "<S><ORBTLTIMELINES>" + repeat("<L/>", 8193) + "</ORBTLTIMELINES></S>", 2)))),
         Limits::layers, "layers"},
        {"colour steps",
         document("", zone(scenesOf("<S><ORBTLTIMELINES><L><ORBTLEFFECT><P><C ORBTLTYPE=\"4\">" +
                                    repeat("<D/>", Limits::colorSteps + 1) +
                                    "</C></P></ORBTLEFFECT></L></ORBTLTIMELINES></S>"))),
         Limits::colorSteps, "colour steps"},
        {"scenes", document("", zone(scenesOf(repeat("<S/>", Limits::scenes + 1)))), Limits::scenes,
         "scenes"},
        {"triggers",
         document("", zone(scenesOf("<S><ORBTLCALTRIGGERS>" + repeat("<T/>", Limits::triggers + 1) +
                                    "</ORBTLCALTRIGGERS></S>"))),
         Limits::triggers, "calendar triggers"},
        {"areas", document("", repeat(zone(""), Limits::areas + 1)), Limits::areas, "areas"},
        {"group members",
         document(patch(rgbLibrary(), fixture("g")),
                  zone("<ORBTLGROUPS>" +
                       repeat("<G>" + repeat(R"(<M ORBTLUID="g"/>)", 1024) + "</G>",
                              Limits::groupMembers / 1024 + 1) +
                       "</ORBTLGROUPS>")),
         Limits::groupMembers, "group members"},
        {"a fixture name",
         document(
             patch(rgbLibrary(),
                   fixture("u", "NAME=\"" + std::string(Limits::attributeBytes + 1, 'n') + "\"")),
             zone(zoneFixtures({"u"}))),
         Limits::attributeBytes, "bytes in one attribute"},
        {"an attribute of the root",
         "<TOVFILE VERSION=\"2" + std::string(Limits::attributeBytes, ' ') + "\"/>",
         Limits::attributeBytes, "bytes in one attribute"},
    };
    for (const auto& c : cases) {
        const std::string refusal =
            "The project is too large: more than " + std::to_string(c.limit) + " " + c.named;
        // An attribute over its bound is refused before the text is parsed, and
        // again on a tree parsed without the bound.
        std::string early;
        bool unparsed = !Tarnwick::XMLParserExecutor::parse(c.text, Limits::text(), &early);
        // Of these rows, just the ones with an overlong attribute may fail in the bounded parser;
        // the counts of scenes, layers and the like need the parsed tree.
        EXPECT_EQ(unparsed, std::string_view(c.named) == "bytes in one attribute") << c.what;
        if (unparsed) {
            EXPECT_EQ(projectTooLarge(early), refusal) << c.what;
        }
        // Parsed again without bounds, so the reader is shown to refuse the document by itself,
        // with the same message as the early check.
        auto parsed = Tarnwick::XMLParserExecutor::parse(c.text);
        ASSERT_TRUE(parsed) << c.what;
        std::string why;
        EXPECT_FALSE(readProjectDocument(parsed->document_element(), &why)) << c.what;
        EXPECT_EQ(why, refusal) << c.what;
        // Each row ends with the full import, after a save that clears the way for the check on
        // changes.
        ASSERT_TRUE(pm.saveContext());
        EXPECT_FALSE(import(c.text)) << c.what;
        EXPECT_FALSE(pm.context().hasChanges()) << c.what;
    }
    // Up to the limit is a project like any other.
    auto parsed = Tarnwick::XMLParserExecutor::parse(
        document(patch(rgbLibrary(), fixtures(Limits::fixtures)), zone(zoneFixtures({"f0"}))));
    std::string why;
    auto whole = readProjectDocument(parsed->document_element(), &why);
    ASSERT_TRUE(whole);
    // The limit itself is still accepted. All fixtures of the patch count, although the zone lists
    // just one of them.
    EXPECT_EQ(whole->fixtures.size(), Limits::fixtures);
    EXPECT_EQ(why, "");
    const std::string longest(Limits::attributeBytes, 'n');
    auto* named = oneFixture("NAME=\"" + longest + "\"");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name(), longest);
    EXPECT_TRUE(Tarnwick::XMLParserExecutor::parse(
        document(patch(rgbLibrary(), fixture("u", "NAME=\"" + longest + "\"")), zone("")),
        Limits::text()));
    // The whole text has its bound too, checked before anything else.
    const std::string padded =
        "<TOVFILE VERSION=\"2\">" + std::string(Limits::documentBytes - 31, ' ') + "</TOVFILE>";
    // The two tags take 21 and 10 bytes, the 31 taken off the padding, so this text is exactly as
    // long as allowed and no limit is reported. The next parse adds a single space and must be
    // refused.
    EXPECT_EQ(Tarnwick::xmlTextOverLimits(padded, Limits::text()), std::nullopt);
    std::string early;
    EXPECT_FALSE(Tarnwick::XMLParserExecutor::parse(padded + " ", Limits::text(), &early));
    EXPECT_EQ(projectTooLarge(early), "The project is too large: more than " +
                                          std::to_string(Limits::documentBytes) + " bytes");
}

TEST_F(ProjectXmlReader, TheOlderFormIsReadInPairs) {
    // The children of PATCH are taken two at a time, a library and then its fixtures. LONELY has
    // no partner and is passed over without spoiling the pair before it.
    auto* p = import("<TOVFILE VERSION=\"2\"><PATCH>" + rgbLibrary() + "<FIXTURES>" + fixture("a") +
                     "</FIXTURES><LONELY/></PATCH><ORBTLAREAS>" + zone(zoneFixtures({"a"})) +
                     "</ORBTLAREAS></TOVFILE>");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->areas()[0]->fixtures().size(), 1u);
    // A current form whose library is unreadable falls back to the older one.
    auto* q = import("<TOVFILE VERSION=\"2\"><PATCHES>" + patch(library({"Laser"}), "") +
                     "</PATCHES><PATCH>" + rgbLibrary() + "<FIXTURES>" + fixture("b") +
                     "</FIXTURES></PATCH><ORBTLAREAS>" + zone(zoneFixtures({"b"})) +
                     "</ORBTLAREAS></TOVFILE>");
    // "Laser" is not a known channel. In the current form alone that refuses the document, but
    // here an older PATCH stands beside it and its fixture is used.
    ASSERT_TRUE(q);
    EXPECT_EQ(*q->areas()[0]->fixtures()[0]->orbuid(), "b");
}

TEST_F(ProjectXmlReader, EntitiesStayInert) {
    std::string laughs = R"(<!DOCTYPE TOVFILE [
      <!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
      <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
      <!ENTITY lol9 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">
      <!ENTITY secret SYSTEM "file:///etc/passwd">]>)";
    auto* p =
        import(laughs + document(patch(rgbLibrary(), fixture("u", R"(NAME="&lol9;&secret;")")),
                                 zone(zoneFixtures({"u"}), R"(ORBTLNAME="&amp;&#x41;")")));
    ASSERT_TRUE(p);
    auto* area = p->areas()[0];
    // The built-in entity and the character reference are still decoded, so ordinary escaped names
    // keep working.
    EXPECT_EQ(area->name(), "&A");
    auto name = area->fixtures()[0]->name().value_or("");
    // Each level repeats the one below ten times, so lol9 in full would be 3000 characters. A name
    // under 64 shows that it was not expanded.
    EXPECT_LT(name.size(), 64u);
    // The other entity names a system file whose text would normally contain "root", so finding
    // that word would mean the file had been read into the name.
    EXPECT_EQ(name.find("root"), std::string::npos);
}

// The store keeps no NaN (its columns of numbers are NOT NULL, and SQLite stores a NaN as
// NULL): one read in would fail every later save. Such a number reads as no number does.
TEST_F(ProjectXmlReader, NotANumberReadsAsZeroAndTheStoreStillSaves) {
    // The same document is imported once for each spelling, into one store, and saved each time.
    // The bad number stands in places of both float and double fields: position, duration and two
    // colour levels.
    for (const char* nan : {"nan", "-nan", "NaN", "nan(7)"}) {
        const std::string n = nan;
        const std::string layer =
            R"(<ORBTLSCENES><S><ORBTLTIMELINES><L><ORBTLEFFECT ORBTLSTARTTIME="30" ORBTLDURATION=")" +
            n + R"("><ORBTLPARAMS><P ORBTLTYPE="4"><ORBTLDATA ORBTLRED=")" + n +
            R"(" ORBTLDIMMER=")" + n +
            R"(" ORBTLGREEN="7"/></P></ORBTLPARAMS></ORBTLEFFECT></L></ORBTLTIMELINES></S></ORBTLSCENES>)";
        auto* p = import(
            document(patch(rgbLibrary(), fixture("u", "POSX=\"" + n + "\" POSY=\"" + n + "\"")),
                     zone(zoneFixtures({"u"}) + layer)));
        ASSERT_TRUE(p) << nan;
        auto* area = p->areas()[0];
        auto* f = area->fixtures()[0];
        EXPECT_EQ(f->xPosition(), 0.0f) << nan;
        EXPECT_EQ(f->yPosition(), 0.0f) << nan;
        ASSERT_EQ(area->layers().size(), 1u) << nan;
        auto* l = area->layers()[0];
        EXPECT_EQ(l->duration(), 0.0f) << nan;
        // The start of 30 is kept as 3, and a duration read as 0 adds nothing to it.
        EXPECT_EQ(l->endTime(), 3) << nan;
        ASSERT_EQ(l->colorMixes().size(), 1u) << nan;
        EXPECT_EQ(l->colorMixes()[0]->red(), 0.0) << nan;
        EXPECT_EQ(l->colorMixes()[0]->dimmer(), 0.0) << nan;
        // A good level beside the bad ones is still read, so the fallback touches single numbers
        // and not the whole step.
        EXPECT_EQ(l->colorMixes()[0]->green(), 7.0) << nan;
        EXPECT_TRUE(pm.saveContext()) << nan;
    }
    auto reopened = StoreTest::openStore(pm.storePath());
    ASSERT_TRUE(reopened);
    // One project for each of the four spellings, read by a separate context, so the saves really
    // reached the file.
    EXPECT_EQ(reopened->fetchAll<TessaroProject>()->size(), 4u);
}

}  // namespace
