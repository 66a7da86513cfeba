/*
 * Sends a small project through three paths and checks that each copy shows the same text as the
 * original. The paths are the document text written and imported again, the project list's
 * duplicate, and the store file read by a second context. One fixture class changes the fields of
 * a project with one of each part, case by case; the other builds many parts in shuffled orders
 * and compares what they list. Both get their copies from the same helper, which must save before
 * it reopens the store. The cases share one store, so each ends by emptying it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>

#include "ProjectSamples.h"
#include "ReaderTestSupport.h"
#include "Store/ChannelKinds.h"
#include "Store/SortedQueries.h"
#include "Writers/ProjectEffectParameters.h"
#include "Writers/ProjectXMLDocuments.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/ProjectXmlNumbers.h"

using namespace Plendra;
using namespace WritersTest;

namespace {

// One of each thing a designer makes in a project, found again in a copy by its place.
struct Parts {
    TessaroProject* project = nullptr;
    TessaroArea* area = nullptr;
    TessaroFixture* fixture = nullptr;
    TessaroScene* scene = nullptr;
    TessaroCalendarTrigger* trigger = nullptr;
    TessaroLayer* layer = nullptr;
    TessaroColorMix* mix = nullptr;

    // Walks down from the project and stops at the first level that does not hold exactly one
    // part, leaving the rest null. A copy that gained a second scene therefore has no scene,
    // trigger, layer or mix here, and its picture reads "parts missing" instead of describing
    // whichever scene came first.
    static Parts of(TessaroProject* p) {
        Parts parts{p};
        if (p->areas().size() != 1) return parts;
        parts.area = p->areas()[0];
        if (parts.area->fixtures().size() == 1) parts.fixture = parts.area->fixtures()[0];
        if (parts.area->scenes().size() == 1) parts.scene = parts.area->scenes()[0];
        if (!parts.scene) return parts;
        if (parts.scene->calendarTriggers().size() == 1)
            parts.trigger = parts.scene->calendarTriggers()[0];
        if (parts.scene->layers().size() == 1) parts.layer = parts.scene->layers()[0];
        if (parts.layer && parts.layer->colorMixes().size() == 1)
            parts.mix = parts.layer->colorMixes()[0];
        return parts;
    }
};

// Every field the paths below carry, by name; what a path may rebuild (identifiers, dates,
// the area's colour, the layer's priority among others) is left out.
std::string picture(const Parts& p) {
    // Three checks cover the rest: a fixture implies its area, a trigger implies its scene, and a
    // mix implies its layer, because the parts are found or built through those parents.
    if (!p.fixture || !p.trigger || !p.mix) return "parts missing";
    using Texts = std::initializer_list<std::pair<const char*, std::optional<std::string>>>;
    const auto& f = *p.fixture;
    const auto& s = *p.scene;
    const auto& t = *p.trigger;
    const auto& l = *p.layer;
    std::string out;
    // An absent text prints as "-" and an empty one as nothing, so "area=-" and "area=" are
    // different lines and a path may not turn one into the other.
    for (const auto& [name, value] : Texts{{"area", p.area->name()},
                                           {"fixture", f.name()},
                                           {"type", f.type()},
                                           {"x", floatText(f.xPosition())},
                                           {"y", floatText(f.yPosition())},
                                           {"scene", s.name()},
                                           {"layer", l.name()},
                                           {"duration", floatText(l.duration())}})
        out += std::string(name) + "=" + value.value_or("-") + "\n";
    // All whole numbers and flags go through one optional type, so an unset field prints "-" and
    // cannot pass for 0. The jump is recorded as whether the scene points at itself within its own
    // copy, since the pointers of two copies are never equal.
    std::vector<std::pair<std::string, std::optional<int64_t>>> numbers = {
        {"channels", f.channel().size()},
        {"shape", f.shape()},
        {"rows", f.rows()},
        {"columns", f.columns()},
        {"size", f.size()},
        {"rotation", f.rotationDegrees()},
        {"arrangement", f.arrangement()},
        {"universe", f.universe()},
        {"address", f.address()},
        {"patching", f.patching()},
        {"loop", s.loop()},
        {"port", s.port()},
        {"standAlone", s.writeToStandAlone()},
        {"jumpsToItself", s.jumpToScene() == p.scene},
        {"timeType", t.triggerTimeType()},
        {"time", t.triggerTime()},
        {"dayType", t.dayType()},
        {"dayParam1", t.dayParam1()},
        {"dayParam2", t.dayParam2()},
        {"startMonth", t.startMonth()},
        {"endMonth", t.endMonth()},
        {"startDay", t.startDayOfMonth()},
        {"endDay", t.endDayOfMonth()},
        {"interval", t.repeatingTimeInterval()},
        {"stop", t.repeatingStopTime()},
        {"effect", l.type()},
        {"start", l.startTime()},
        {"end", l.endTime()},
        {"fadeIn", l.fadeIn()},
        {"fadeOut", l.fadeOut()},
        {"speed", l.speedPercent()}};
    // The parameters depend on the effect kind, so just those named for this layer's type are
    // listed, each read through its member getter. A copy with the wrong type would differ here as
    // well as in the "effect" line.
    for (auto name : effectParameterNames(l.type()))
        numbers.emplace_back(name, (l.*projectEffectParameter(name)->get)());
    const auto& m = *p.mix;
    // Levels are fractional, so they are compared in thousandths: 12.5 becomes 12500. Anything
    // smaller than a thousandth is cut off and does not count as a difference.
    for (double v : {m.red(), m.green(), m.blue(), m.white(), m.coldWhite(), m.warmWhite(),
                     m.amber(), m.colorTemperature(), m.dimmer()})
        numbers.emplace_back("level", int64_t(v * 1000));
    for (const auto& [name, value] : numbers)
        out += name + "=" + (value ? std::to_string(*value) : std::string("-")) + "\n";
    // Each cell is its number with "f" when it belongs to the fixture of the same copy and "?"
    // otherwise, as in "0f 1f 2f". A duplicate whose cells still pointed at the original's fixture
    // would show question marks.
    out += "cells=";
    for (auto* c : fixturePositionsInOrder(l))
        out += std::to_string(c->fixturePosition()) + (c->fixture() == p.fixture ? "f " : "? ");
    return out + "\n";
}

// The lines of `got` that differ from `wanted`, each beside what it should be.
std::string differences(const std::string& got, const std::string& wanted) {
    // The two texts are read in step, line against line, with no attempt to realign them. One
    // extra line near the top therefore makes the lines after it differ too, and the first
    // reported line is the one to look at.
    std::istringstream a(got), b(wanted);
    std::string x, y, out;
    while (true) {
        bool more = bool(std::getline(a, x)), other = bool(std::getline(b, y));
        if (!more && !other) return out;
        // Lines are cut to 80 bytes for the message after being compared whole, so a long name is
        // checked to its end without flooding the output.
        if (x != y)
            out += (more ? x.substr(0, 80) : "(none)") + " instead of " + y.substr(0, 80) + "\n";
    }
}

// One row of a table: a label for the failure trace and a change made to a freshly built project.
// The change runs before the cells are laid, so it may alter the fixture's rows and columns.
struct Case {
    const char* what;
    std::function<void(Parts&)> set;
};

// The piece is 25 bytes in UTF-8, so 40 of them make exactly 1000 bytes, counted in bytes and not
// in characters. It mixes letters of two and three bytes with the characters that XML must escape,
// and it ends in a space that has to survive as well.
const std::string kLong = [] {
    std::string text;
    while (text.size() < 1000) text += "Bühne ✓ 舞台 & <\"'> ";
    return text;
}();

// Each row sets fields away from the builder's values, at the edges a designer can reach.
constexpr int16_t low = std::numeric_limits<int16_t>::min();
constexpr int16_t high = std::numeric_limits<int16_t>::max();

// Rows do not build on each other: each is applied to a new project, so a field a row leaves alone
// has the value given in make().
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"as built", [](Parts&) {}},
        {"empty names",
         [](Parts& p) {
             // The names are set to an empty string, not cleared, so the copies must hold an empty
             // name and not a missing one.
             p.area->setName(std::string());
             p.fixture->setName(std::string());
             p.scene->setName(std::string());
             p.layer->setName(std::string());
         }},
        {"long non-ASCII names",
         [](Parts& p) {
             p.area->setName(kLong);
             p.fixture->setName(kLong);
             // The suffixes keep the scene's and the layer's name apart from each other and from
             // the area's, so a path that swapped them would be noticed.
             p.scene->setName(kLong + "s");
             p.layer->setName(kLong + "l");
         }},
        {"fixture at its largest",
         [](Parts& p) {
             p.fixture->setRotationDegrees(359);
             p.fixture->setSize(high);
             p.fixture->setArrangement(8);
             p.fixture->setUniverse(high);
             p.fixture->setAddress(512);
             p.fixture->setXPosition(std::numeric_limits<float>::max());
             // A float cannot hold this number exactly; the nearest is 123456.7890625. The
             // document needs enough digits to lead back to that same float, or the two texts
             // differ.
             p.fixture->setYPosition(123456.789f);
         }},
        {"fixture at its smallest",
         [](Parts& p) {
             p.fixture->setRotationDegrees(low);
             p.fixture->setSize(0);
             // One above the lowest 16-bit value, because the document counts arrangements from 0
             // and the store from 1. Here -32767 becomes -32768 in the document, which still fits;
             // the lowest value itself would need -32769.
             p.fixture->setArrangement(low + 1);
             p.fixture->setUniverse(0);
             p.fixture->setAddress(0);
             p.fixture->setXPosition(-std::numeric_limits<float>::max());
             p.fixture->setYPosition(-1.0e-3f);
         }},
        {"matrix fixture",
         [](Parts& p) {
             p.fixture->setShape(3);
             // Cells are laid after this row is applied, one for each row and column, so this
             // fixture gets 16 x 32 = 512 cells, numbered 0 to 511.
             p.fixture->setRows(16);
             p.fixture->setColumns(32);
             p.fixture->setArrangement(4);
         }},
        {"square fixture", [](Parts& p) { p.fixture->setShape(5); }},
        {"unpatched fixture", [](Parts& p) { p.fixture->setPatching(false); }},
        {"scene at its edges",
         [](Parts& p) {
             p.scene->setLoop(high);
             // The port has 32 bits where the loop has 16, so each is pushed to its own end. The
             // next row takes the opposite ends.
             p.scene->setPort(std::numeric_limits<int32_t>::min());
             p.scene->setWriteToStandAlone(false);
             // A jump must lead to the scene of the same copy. Pointing the scene at itself makes
             // that visible as jumpsToItself=1, while a link left on the original gives 0.
             p.scene->setJumpToScene(p.scene);
         }},
        {"scene the other way",
         [](Parts& p) {
             p.scene->setLoop(low);
             p.scene->setPort(std::numeric_limits<int32_t>::max());
         }},
        {"trigger with every field",
         [](Parts& p) {
             p.trigger->setTriggerTimeType(2);
             p.trigger->setTriggerTime(-86'399'999);
             p.trigger->setDayType(1);
             p.trigger->setDayParam1(11);
             p.trigger->setDayParam2(30);
             // Months and days of the month count from 0 in the store and from 1 in the document,
             // so 0 and 11 are written as 1 and 12, and days 0 and 30 as 1 and 31.
             p.trigger->setStartMonth(0);
             p.trigger->setEndMonth(11);
             p.trigger->setStartDayOfMonth(0);
             p.trigger->setEndDayOfMonth(30);
             p.trigger->setRepeatingTimeInterval(std::numeric_limits<int64_t>::max());
             p.trigger->setRepeatingStopTime(86'399'999);
         }},
        {"trigger with none set",
         [](Parts& p) {
             // The months, days and repeat fields are left as the builder leaves them. A path that
             // filled in 0 for a field without a value would change its line from "-" to "0".
             p.trigger->setTriggerTimeType(0);
             p.trigger->setTriggerTime(std::numeric_limits<int64_t>::max());
             p.trigger->setDayType(0);
         }},
        {"layer times",
         [](Parts& p) {
             p.layer->setStartTime(8'639'999);
             p.layer->setFadeIn(100'000);
             p.layer->setFadeOut(1);
             p.layer->setDuration(86'400'000.0f);
             // The reader works out the end from the start and a tenth of the duration, so the row
             // has to set an end that agrees: 8639999 + 86400000 / 10 = 17279999. Any other end
             // would come back changed.
             p.layer->setEndTime(8'639'999 + 8'640'000);
             p.layer->setSpeedPercent(high);
         }},
        {"layer of no time",
         [](Parts& p) {
             p.layer->setStartTime(0);
             p.layer->setDuration(0);
             p.layer->setEndTime(0);
             p.layer->setSpeedPercent(low);
         }},
        {"colour step at full",
         [](Parts& p) {
             p.mix->setRed(255);
             p.mix->setGreen(255);
             p.mix->setBlue(255);
             p.mix->setWhite(255);
             p.mix->setColdWhite(255);
             p.mix->setWarmWhite(255);
             p.mix->setAmber(255);
             p.mix->setColorTemperature(10000);
             p.mix->setDimmer(255);
         }},
    };
    return table;
}

// Every effect kind with each of its parameters at one end, the next at the other.
std::vector<Case> effectCases() {
    std::vector<Case> table;
    for (int16_t type = 0; type <= 14; ++type) {
        table.push_back({effectKindName(type).data(), [type](Parts& p) {
                             // The type comes first in meaning too: the names in the loop below
                             // belong to this type, and the picture later asks for the parameters
                             // of whatever type the layer has.
                             p.layer->setType(type);
                             int16_t value = std::numeric_limits<int16_t>::max();
                             for (auto name : effectParameterNames(type)) {
                                 (p.layer->*projectEffectParameter(name)->set)(value);
                                 // Flips between the two ends of 16 bits: 32767 gives -32768,
                                 // which gives 32767 again. The sum is done in int, so negating
                                 // -32768 does not overflow. Neighbouring parameters get different
                                 // values, and a path that mixed them up would show.
                                 value = int16_t(-value - 1);
                             }
                         }});
    }
    return table;
}

// The copies of a project each path makes: read back from its document, duplicated by the
// project list, and every project of the file as a new process reads it.
struct Copies {
    // None of these pointers owns its project. The first two belong to the manager's context and
    // the stored ones to the reopened context, so all are dead once the store has been emptied.
    TessaroProject* imported = nullptr;
    TessaroProject* duplicate = nullptr;
    std::vector<TessaroProject*> stored;
};

class DocumentPaths : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        documents = std::make_unique<ProjectXMLDocuments>(pm, files);
    }
    void TearDown() override {
        // Taken down in reverse: the second context and the documents go before the base class
        // tears down what they were made from.
        reopened.reset();
        documents.reset();
        ReaderTest::TearDown();
    }
    // Makes the copies in a fixed order: import, duplicate, save, reopen. The store then holds the
    // original and both copies, three projects in all. If a step fails, the later members stay
    // null or empty, and callers must check them before use. The imported fixtures are matched to
    // the originals by identifier to restore their patch flag.
    Copies copiesOf(TessaroProject& original) {
        Copies copies;
        copies.imported = import(ProjectXMLGenerator::generateProjectText(original, pm));
        if (!copies.imported) return copies;
        // The document has no patch flag: its reader patches every fixture.
        for (auto* a : original.areas())
            for (auto* f : a->fixtures())
                for (auto* b : copies.imported->areas())
                    for (auto* g : b->fixtures())
                        if (g->orbuid() == f->orbuid()) g->setPatching(f->patching());
        // The list is cut down to the original, so index 0 below is certain to be it and the last
        // entry afterwards is the new copy.
        pm.tessaroProjects = {&original};
        if (pm.copyProject(0)) copies.duplicate = pm.tessaroProjects.back();
        if (!pm.saveContext()) return copies;
        // A second context on the same file has none of the manager's objects in memory, so what
        // it returns was really written. Opening it before the save would miss the copies.
        reopened = StoreTest::openStore(dir.file("Tessaro.sqlite"));
        if (auto all = reopened ? reopened->fetchAll<TessaroProject>() : std::nullopt)
            copies.stored = *all;
        return copies;
    }
    // Every project and fixture gone, for a next case.
    void emptyStore() {
        // The reopened context reads the same file, so it is let go before the projects it loaded
        // are deleted there.
        reopened.reset();
        auto& context = pm.context();
        for (auto* p : context.fetchAll<TessaroProject>().value_or(std::vector<TessaroProject*>{}))
            context.deleteObject(p);
        for (auto* f : context.fetchAll<TessaroFixture>().value_or(std::vector<TessaroFixture*>{}))
            context.deleteObject(f);
        // The list holds plain pointers to the projects just deleted, so it is cleared before
        // anything can walk it.
        pm.tessaroProjects.clear();
        ASSERT_TRUE(pm.saveContext());
    }

    std::unique_ptr<ProjectXMLDocuments> documents;
    std::unique_ptr<ObjectContext> reopened;
};

class ProjectFields : public DocumentPaths {
protected:
    // A project of one of each part, the case applied, its cells laid over the fixture.
    Parts make(const Case& c) {
        ProjectBuilder build{pm};
        Parts p;
        p.project = build.project("Fields");
        p.area = build.area(p.project, "Stage", 0);
        p.fixture = build.fixture(p.area, "Spot", "RGB", 1, 1, 1, 12.5f, -4.25f);
        p.fixture->setPatching(true);
        // The picture records how many channels there are and not their kind, so three of one kind
        // are enough to check the count.
        for (int16_t n = 1; n <= 3; ++n)
            p.fixture->addChannelObject(RedChannel::make(pm.context(), n));
        p.scene = build.scene(p.area, "Evening");
        p.trigger = build.trigger(p.scene, 64'800'000);
        p.layer = build.layer(p.area, p.scene, 2, 1);
        p.layer->setName(std::string("Chase"));
        p.layer->setStartTime(150);
        p.layer->setFadeIn(50);
        p.layer->setFadeOut(70);
        p.layer->setDuration(2500);
        // Agrees with what the reader works out: 150 + 2500 / 10 = 400.
        p.layer->setEndTime(400);
        p.mix = build.color(p.layer, 0, 200);
        p.mix->setGreen(10);  // levels are whole in the document
        p.mix->setAmber(17);
        // The case has to run before the cells are laid, because the next line takes their number
        // from the fixture's rows and columns as the case left them.
        c.set(p);
        build.cells(p.layer, p.fixture, 0, int16_t(p.fixture->rows() * p.fixture->columns()));
        return p;
    }
    void expectAllPathsKeep(const Case& c) {
        SCOPED_TRACE(c.what);
        Parts original = make(c);
        // Taken before any copy is made. The original is also among the stored projects compared
        // below, so a path that altered its source would be caught too.
        const std::string wanted = picture(original);
        const Copies copies = copiesOf(*original.project);
        // A failed assertion leaves this method before the store is emptied, so later cases may
        // then count more than three stored projects. The first failure reported is the one to
        // start from.
        ASSERT_TRUE(copies.imported && copies.duplicate);
        EXPECT_EQ(differences(picture(Parts::of(copies.imported)), wanted), "") << "import";
        EXPECT_EQ(differences(picture(Parts::of(copies.duplicate)), wanted), "") << "duplicate";
        ASSERT_EQ(copies.stored.size(), 3u);
        for (auto* p : copies.stored)
            EXPECT_EQ(differences(picture(Parts::of(p)), wanted), "") << "reopened " << *p->name();
        emptyStore();
    }
};

TEST_F(ProjectFields, EveryFieldComesBackFromEachPath) {
    for (const auto& c : cases()) expectAllPathsKeep(c);
}

TEST_F(ProjectFields, EveryEffectParameterComesBackFromEachPath) {
    for (const auto& c : effectCases()) expectAllPathsKeep(c);
}

// The orders and links among many parts, by names: what the screens list and play in turn.
std::string arrangement(TessaroProject* p) {
    std::string out;
    // A missing object reads "none" and an object without a name "-", so a lost link is not
    // mistaken for an unnamed target.
    auto name = [](const auto* o) { return o ? o->name().value_or("-") : std::string("none"); };
    for (auto* a : areasInOrder(*p)) {
        out += "area " + name(a) + "\n";
        for (auto* g : groupsInOrder(*a)) {
            out += " group " + name(g) + ":";
            for (auto* m : groupPositionsInOrder(*g)) out.append(" ").append(name(m->fixture()));
            out += "\n";
        }
        for (auto* s : scenesInOrder(*a)) {
            out += " scene " + name(s) + " jumps to " + name(s->jumpToScene()) + " at";
            // Triggers are listed in the order the scene returns them, with no sorting helper, so
            // the paths must keep the order in which they were added.
            for (auto* t : s->calendarTriggers())
                out.append(" ").append(std::to_string(t->triggerTime()));
            out += "\n";
            for (auto* l : layersInOrder(s->layers())) {
                out += "  layer " + name(l) + ":";
                for (auto* c : fixturePositionsInOrder(*l))
                    out.append(" ").append(name(c->fixture()));
                out += " |";
                // Steps are named by their red level, which the test chooses so that it tells the
                // steps of one layer apart.
                for (auto* m : colorMixesInOrder(*l))
                    out.append(" ").append(std::to_string(int(m->red())));
                out += "\n";
            }
        }
    }
    return out;
}

using ProjectArrangement = DocumentPaths;

// Each order is made against the order the parts were made in, so that no path keeps it by
// chance.
TEST_F(ProjectArrangement, OrdersAndLinksComeBackFromEachPath) {
    ProjectBuilder build{pm};
    auto* p = build.project("Orders");
    auto* later = build.area(p, "Later", 4);
    auto* first = build.area(p, "First", 9);
    // "Later" was made first and had date 1000 from the builder's clock, with "First" at 1001.
    // Moving it to 5000 puts "First" ahead by date, the reverse of the order of making.
    later->setDateCreated(5000);
    auto* c = build.fixture(first, "c", "RGB", 1, 1, 1);
    auto* a = build.fixture(first, "a", "RGB", 3, 2, 2);
    auto* b = build.fixture(first, "b", "RGBW", 4, 1, 3);
    auto* d = build.fixture(later, "d", "RGB", 1, 1, 1);
    build.group(first, "picked", {b, c, a});
    build.group(first, "one", {a});
    build.group(later, "other", {d});
    auto* third = build.scene(first, "third");
    auto* second = build.scene(first, "second");
    auto* one = build.scene(first, "one");
    // With 900 here, 1 for "one" below and the clock's 1006 for "second", the order by date is
    // one, third, second, while they were made as third, second, one.
    third->setDateCreated(900);
    one->setDateCreated(1);
    // "one" and "third" jump to each other, so whichever scene a path copies first points at one
    // that has no copy yet. "second" jumps to itself.
    one->setJumpToScene(third);
    third->setJumpToScene(one);
    second->setJumpToScene(second);
    for (int64_t time : {300, 100, 200}) build.trigger(one, time);
    build.trigger(build.scene(later, "lone"), 7);
    auto* low = build.layer(first, one, 0, 1);
    auto* high = build.layer(first, one, 2, 3);
    auto* mid = build.layer(first, one, 4, 2);
    low->setName(std::string("low"));
    high->setName(std::string("high"));
    mid->setName(std::string("mid"));
    // The fixtures have 3, 1 and 4 cells, so they fill 0 to 2, 3, and 4 to 7. The layer's line
    // then reads b b b c a a a a, which is neither alphabetical nor the order the fixtures were
    // made in.
    build.cells(high, b, 0, 3);
    build.cells(high, c, 3, 1);
    build.cells(high, a, 4, 4);
    build.cells(mid, a, 0, 4);
    // Position and red are the same number here, so the steps made as 30, 10, 20 must be listed as
    // 10 20 30. In the next loop red is a hundred times the position, giving 0 100 200.
    for (double red : {30, 10, 20}) build.color(high, red, red);
    for (double position : {2, 0, 1}) build.color(mid, position, position * 100);
    build.color(low, 0, 5);
    build.cells(low, d, 0, 1);  // a fixture of another area, as the scene wizard lays them
    const std::string wanted = arrangement(p);
    // Checks the expected text itself first. If the listing lost the group order, the original and
    // the copies would agree on the wrong text and the comparisons below would prove nothing.
    ASSERT_NE(wanted.find("group picked: b c a"), std::string::npos) << wanted;

    const Copies copies = copiesOf(*p);
    ASSERT_TRUE(copies.imported && copies.duplicate);
    EXPECT_EQ(arrangement(copies.imported), wanted) << "import";
    EXPECT_EQ(arrangement(copies.duplicate), wanted) << "duplicate";
    ASSERT_EQ(copies.stored.size(), 3u);
    for (auto* stored : copies.stored) EXPECT_EQ(arrangement(stored), wanted) << "reopened";
    expectedLoads = 2;  // RGB, RGBW
}

}  // namespace
